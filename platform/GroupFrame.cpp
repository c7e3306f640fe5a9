/*
 * Paints a widget that only draws and lets the pointer through to the controls under it; SetTitle
 * stores a new caption and repaints. paintEvent draws an etched rectangle that starts half a text
 * line down. When there is a title, it covers part of the top line with the window colour and
 * writes the caption there, at the left, centre or right.
 */
#include "GroupFrame.h"

#include <QPainter>
#include <algorithm>

namespace velmora {

GroupFrame::GroupFrame(const QString& title, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), title_(title), alignment_(alignment) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GroupFrame::SetTitle(const QString& title) {
  title_ = title;
  update();
}

void GroupFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics = fontMetrics();
  // Half the font height puts the top line through the caption's middle: for example, a 16 px font
  // puts the line at y = 8.
  const int top = metrics.height() / 2;
  // Etched: a dark line with a light one inside it.
  const QRect outer(0, top, width() - 2, height() - top - 2);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(outer);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawRect(outer.translated(1, 1));
  if (title_.isEmpty()) return;
  const int gap = metrics.horizontalAdvance(u' ') / 2 + 1;
  // The caption is clipped to leave 8 px plus a gap at each edge, and a further gap of background
  // on each side.
  const int textWidth = std::min(metrics.horizontalAdvance(title_), width() - 4 * gap - 16);
  int x = 8 + gap;
  if (alignment_ & Qt::AlignHCenter) x = (width() - textWidth) / 2;
  // Right is checked last, so it wins when both alignment bits are set.
  if (alignment_ & Qt::AlignRight) x = width() - 8 - gap - textWidth;
  const QRect textRect(x, 0, textWidth, metrics.height());
  // This strip is one gap wider than the text on each side, so the frame's top line stops short of
  // the caption.
  painter.fillRect(textRect.adjusted(-gap, 0, gap, 0), palette().color(QPalette::Window));
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title_);
}

}  // namespace velmora
