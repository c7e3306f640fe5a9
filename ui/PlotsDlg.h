#pragma once
// "Графики": the figures of one calculated design and, on a tab of its own,
// the drawing of its winding; "Сохранить..." saves the tab shown as an SVG or
// PNG file laid out as shown.

#include <QSize>
#include <cstddef>
#include <optional>
#include <string>

#include "DesignReport.h"
#include "Dialog.h"
#include "Figure.h"

class QTabWidget;
class QWidget;

namespace velmora {

class CPlotsDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 140;
  static constexpr int kFigureArea = 1001;
  static constexpr int kSave = 1002;

  // proposedName: Windows-1251, without an extension. No winding, no
  // drawing: the run did not complete.
  CPlotsDlg(Figure figure, std::optional<WindingInstructions> winding, std::string proposedName,
            QWidget* parent = nullptr);

  const Figure& Shown() const { return figure_; }
  // The tabs in the template's figure area: the figures, then the drawing.
  QTabWidget* Tabs() const { return tabs_; }
  // The widget the figure is painted in, and the one the drawing is.
  QWidget* View() const { return view_; }
  QWidget* Drawing() const { return drawing_; }

  void OnSaveCommand();

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Keeps the buttons at the bottom right and lets the figure take the rest.
  void FollowClientSize();
  bool DrawingShown() const;
  // The file's bytes: SVG or PNG of the tab shown, laid out for its present
  // size.
  std::string FileBytes(std::size_t type) const;

  Figure figure_;
  std::optional<WindingInstructions> winding_;
  std::string proposedName_;
  QTabWidget* tabs_ = nullptr;
  QWidget* view_ = nullptr;
  QWidget* drawing_ = nullptr;
  QSize templateSize_;
};

}  // namespace velmora
