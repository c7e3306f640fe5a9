#pragma once
// "Графики": the figures of one calculated design, and "Сохранить..." to save
// them as an SVG or PNG file laid out as shown.

#include <QSize>
#include <cstddef>
#include <string>

#include "Dialog.h"
#include "Figure.h"

class QWidget;

namespace velmora {

class CPlotsDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 140;
  static constexpr int kFigureArea = 1001;
  static constexpr int kSave = 1002;

  // proposedName: Windows-1251, without an extension.
  CPlotsDlg(Figure figure, std::string proposedName, QWidget* parent = nullptr);

  const Figure& Shown() const { return figure_; }
  // The widget the figure is painted in.
  QWidget* View() const { return view_; }

  void OnSaveCommand();

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Keeps the buttons at the bottom right and lets the figure take the rest.
  void FollowClientSize();
  // The file's bytes: SVG or PNG, laid out for the view's present size.
  std::string FileBytes(std::size_t type) const;

  Figure figure_;
  std::string proposedName_;
  QWidget* view_ = nullptr;
  QSize templateSize_;
};

}  // namespace velmora
