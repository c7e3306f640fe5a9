/*
 * Runs one tip window for a window's tools through an event filter on the whole application. A
 * mouse move over the window goes to MouseAt, which finds the tool under the pointer with ToolAt
 * and starts the show timer. ShowTip then creates or reuses the label, sizes it to its wrapped
 * text and places it below the pointer, and the hide timer ends it. pending_, shown_ and popped_
 * hold indexes into tools_, which is only ever appended to. Clicks, keys, the wheel, and the
 * window's own leave, hide or deactivation all call Hide.
 */
#include "ToolTips.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "QtText.h"

namespace velmora {

namespace {
constexpr int kMargin = 3;  // pixels between the tip's edge and its text
}

ToolTips::ToolTips(QWidget* window) : QObject(window), window_(window) {
  showTimer_.setSingleShot(true);
  hideTimer_.setSingleShot(true);
  connect(&showTimer_, &QTimer::timeout, this, [this] { ShowTip(); });
  connect(&hideTimer_, &QTimer::timeout, this, [this] {
    popped_ = shown_;  // stays hidden until the pointer leaves the tool
    Hide();
  });
  // On the application, the filter sees the events of every widget, including labels and disabled
  // controls.
  qApp->installEventFilter(this);
}

ToolTips::~ToolTips() {
  qApp->removeEventFilter(this);
  // tip_ has no parent, so nothing else deletes it.
  delete tip_;
}

void ToolTips::SetDelays(int initialMs, int reshowMs, int autoPopMs) {
  initialMs_ = initialMs;
  reshowMs_ = reshowMs;
  autoPopMs_ = autoPopMs;
}

void ToolTips::AddTool(QWidget* control, std::string_view text) {
  tools_.push_back({-1, control, {}, std::string(text)});
}

void ToolTips::AddRectTool(int id, const QRect& rect, std::string_view text) {
  tools_.push_back({id, nullptr, rect, std::string(text)});
}

void ToolTips::SetToolText(int id, std::string_view text) {
  for (std::size_t i = 0; i < tools_.size(); ++i) {
    if (tools_[i].id != id) continue;
    tools_[i].text = text;
    // If the tip on screen belongs to this tool, it takes the new text at once.
    if (shown_ == static_cast<int>(i) && tip_ != nullptr)
      tip_->setText(TipText(shown_, window_->mapFromGlobal(lastGlobal_)));
  }
}

// Returns the first tool with that id; every control tool has id -1.
std::string ToolTips::ToolText(int id) const {
  for (const auto& t : tools_)
    if (t.id == id) return t.text;
  return {};
}

int ToolTips::ToolAt(const QPoint& windowPos) const {
  // A tool without a text has nothing to say yet.
  for (std::size_t i = 0; i < tools_.size(); ++i) {
    // Control tools are searched first, so a control inside a rectangle tool wins. Its geometry is
    // compared with windowPos as given.
    const QWidget* c = tools_[i].control;
    if (c != nullptr && !tools_[i].text.empty() && c->isVisible() && c->geometry().contains(windowPos))
      return static_cast<int>(i);
  }
  for (std::size_t i = 0; i < tools_.size(); ++i)
    if (tools_[i].control == nullptr && !tools_[i].text.empty() && tools_[i].rect.contains(windowPos))
      return static_cast<int>(i);
  return -1;
}

std::optional<std::string> ToolTips::TextAt(const QPoint& windowPos) const {
  const int i = ToolAt(windowPos);
  if (i < 0) return std::nullopt;
  // The text goes back through FromQString, so a control tooltip's characters outside Windows-1251
  // become '?'.
  return FromQString(TipText(i, windowPos));
}

QString ToolTips::TipText(int tool, const QPoint& windowPos) const {
  QString text = ToQString(tools_[static_cast<std::size_t>(tool)].text);
  const QWidget* under = window_->childAt(windowPos);
  // For example, a label with tooltip "12345.678" under a tool whose text is "Power" gives
  // "12345.678\nPower".
  if (under != nullptr && !under->toolTip().isEmpty()) text = under->toolTip() + u'\n' + text;
  return text;
}

QLabel* ToolTips::Shown() const {
  return tip_ != nullptr && tip_->isVisible() ? tip_ : nullptr;
}

bool ToolTips::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove: {
      auto* widget = qobject_cast<QWidget*>(watched);
      // Moves over the tip itself and over other top-level windows are ignored.
      if (widget == nullptr || widget == tip_ || widget->window() != window_->window()) break;
      const auto* mouse = static_cast<QMouseEvent*>(event);
      lastGlobal_ = mouse->globalPosition().toPoint();
      MouseAt(window_->mapFromGlobal(lastGlobal_));
      break;
    }
    case QEvent::ToolTip: {
      // A control's own tip (the whole text of a value shown shortened) joins
      // the tip of a tool over it instead of showing as a second tip.
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget == nullptr || widget == tip_ || widget->window() != window_->window()) break;
      const QPoint at = window_->mapFromGlobal(static_cast<QHelpEvent*>(event)->globalPos());
      // Swallowing the event keeps Qt's own tip hidden; TipText already puts the control's text at
      // the top of ours.
      if (ToolAt(at) >= 0) return true;
      break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
      Hide();
      break;
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
      // A child's leave or hide is ignored; the next move decides.
      if (watched == window_->window()) Hide();
      break;
    default:
      break;
  }
  return false;
}

void ToolTips::MouseAt(const QPoint& windowPos) {
  const int tool = ToolAt(windowPos);
  // Staying on the shown tool keeps its tip. Staying on a tool whose tip timed out keeps it hidden
  // until the pointer reaches another tool or none.
  if (tool == shown_ && shown_ >= 0) return;
  if (tool == popped_ && tool >= 0) return;
  popped_ = -1;
  if (tool < 0) {
    Hide();
    return;
  }
  // A move inside the tool already waiting does not restart its delay.
  if (tool == pending_ && showTimer_.isActive()) return;
  // Moving from one tool to another while a tip shows uses the re-show delay.
  const bool reshow = shown_ >= 0;
  Hide();
  pending_ = tool;
  // For example, with the default delays a first tip shows after 500 ms, and one entered while a
  // tip is up shows after 100 ms.
  showTimer_.start(reshow ? reshowMs_ : initialMs_);
}

void ToolTips::ShowTip() {
  // The window may have been hidden while the timer ran.
  if (pending_ < 0 || !window_->isVisible()) return;
  shown_ = pending_;
  pending_ = -1;
  if (tip_ == nullptr) {
    // Created on first use as a parentless tooltip window, then reused for every tool.
    tip_ = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    tip_->setTextFormat(Qt::PlainText);
    tip_->setWordWrap(true);
    tip_->setMargin(kMargin);
    tip_->setFrameStyle(QFrame::Box | QFrame::Plain);
    tip_->setAutoFillBackground(true);
    tip_->setFont(window_->font());
  }
  QPalette palette = tip_->palette();
  palette.setColor(QPalette::Window, background_);
  palette.setColor(QPalette::WindowText, Qt::black);
  tip_->setPalette(palette);
  const QString text = TipText(shown_, window_->mapFromGlobal(lastGlobal_));
  tip_->setText(text);
  const int frame = tip_->frameWidth() + kMargin;
  // The bounding box of a very tall rectangle of the usable width gives the wrapped text's size.
  // For example, with a 250 px maximum and a 1 px frame, the text wraps at 250 - 2 × 4 = 242 px.
  const QRect textRect =
      QFontMetrics(tip_->font())
          .boundingRect(QRect(0, 0, maxWidth_ - 2 * frame, 100000), Qt::AlignLeft | Qt::TextWordWrap, text);
  tip_->setFixedSize(textRect.width() + 2 * frame + 1, textRect.height() + 2 * frame);
  // Below the pointer, as far as the screen allows.
  QPoint at = lastGlobal_ + QPoint(0, 20);
  if (const QScreen* screen = window_->screen()) {
    const QRect area = screen->availableGeometry();
    // Only the right and bottom edges of the available area are kept to.
    at.setX(std::min(at.x(), area.right() - tip_->width()));
    at.setY(std::min(at.y(), area.bottom() - tip_->height()));
  }
  tip_->move(at);
  tip_->show();
  hideTimer_.start(autoPopMs_);
}

void ToolTips::Hide() {
  shown_ = -1;
  pending_ = -1;
  showTimer_.stop();
  hideTimer_.stop();
  if (tip_ != nullptr) tip_->hide();
}

}  // namespace velmora
