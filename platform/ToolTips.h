#pragma once
// One tooltip control for a window: tools attached to controls and rectangle
// tools in window coordinates whose texts can be replaced by their number. It
// watches every mouse movement over the window, so it also sees movements over
// labels and disabled controls.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QWidget;

namespace velmora {

class ToolTips : public QObject {
 public:
  // `window` is the widget whose coordinates rectangle tools use.
  explicit ToolTips(QWidget* window);
  ~ToolTips() override;

  void SetDelays(int initialMs, int reshowMs, int autoPopMs);
  void SetMaxWidth(int pixels) { maxWidth_ = pixels; }
  void SetBackground(const QColor& color) { background_ = color; }

  // Texts are Windows-1251; "\n" breaks a line.
  void AddTool(QWidget* control, std::string_view text);
  void AddRectTool(int id, const QRect& rect, std::string_view text);
  void SetToolText(int id, std::string_view text);
  std::string ToolText(int id) const;

  // The text of the tool at a point of the window, if any: a control's tool
  // first, else a rectangle tool. The control at the point puts its own
  // tooltip first, which then shows in no tip of its own.
  std::optional<std::string> TextAt(const QPoint& windowPos) const;

  // The tip window while it is shown, else nullptr.
  QLabel* Shown() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Tool {
    int id = -1;                // rectangle tools
    QPointer<QWidget> control;  // control tools
    QRect rect;
    std::string text;
  };

  int ToolAt(const QPoint& windowPos) const;
  QString TipText(int tool, const QPoint& windowPos) const;
  void MouseAt(const QPoint& windowPos);
  void ShowTip();
  // Hides the tip and drops the one waiting to show.
  void Hide();

  QWidget* window_;
  std::vector<Tool> tools_;
  int pending_ = -1;  // index into tools_
  int shown_ = -1;
  int popped_ = -1;  // the tool whose tip timed out
  QLabel* tip_ = nullptr;
  QTimer showTimer_, hideTimer_;
  QPoint lastGlobal_;
  int initialMs_ = 500, reshowMs_ = 100, autoPopMs_ = 5000;
  int maxWidth_ = 250;
  QColor background_{255, 255, 225};
};

}  // namespace velmora
