#include "FocusMark.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <optional>

namespace velmora {

namespace {

// The rectangle the mark surrounds, for the controls that carry it.
std::optional<QStyle::SubElement> MarkedPart(QStyle::ControlElement element) {
  switch (element) {
    case QStyle::CE_PushButton:
      return QStyle::SE_PushButtonFocusRect;
    case QStyle::CE_CheckBox:
      return QStyle::SE_CheckBoxFocusRect;
    case QStyle::CE_RadioButton:
      return QStyle::SE_RadioButtonFocusRect;
    default:
      return std::nullopt;
  }
}

}  // namespace

void FocusMarkStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
  const auto part = MarkedPart(element);
  if (button == nullptr || !part || !(option->state & State_HasFocus)) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  // Drawn without the focus, so that a focused button keeps its own frame
  // and only the default button has the highlighted one.
  QStyleOptionButton unfocused = *button;
  unfocused.state &= ~State_HasFocus;
  QProxyStyle::drawControl(element, &unfocused, painter, widget);
  // Whether the focus came by keyboard or not: a window's first focus is the
  // program's, and the user must see it too.
  painter->save();
  painter->setPen(QPen(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine));
  painter->setBrush(Qt::NoBrush);
  QRect mark = subElementRect(*part, option, widget);
  if (element == CE_PushButton) {
    // Inside the button's frame, which stays whole.
    const int inset = pixelMetric(PM_DefaultFrameWidth, option, widget) + 3;
    mark = option->rect.adjusted(inset, inset, -inset, -inset);
  }
  painter->drawRect(mark.adjusted(0, 0, -1, -1));
  painter->restore();
}

void MarkFocus(QAbstractButton* button) {
  static QPointer<FocusMarkStyle> style;
  if (style == nullptr) {
    style = new FocusMarkStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(QApplication::instance());  // lives as long as the application
  }
  button->setStyle(style);
}

}  // namespace velmora
