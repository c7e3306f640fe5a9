#pragma once
// Where the keyboard focus is on a button, check box or radio button: a
// dotted rectangle round its caption. The application's style alone shows a
// focused push button with the same highlighted frame as the default button,
// so the focus on the default button could not be seen, and a focused button
// looked like the default one. With this style the frame means "default" and
// only the dotted rectangle means "focus". Sizes and layout are the
// application style's.

#include <QProxyStyle>

class QAbstractButton;

namespace velmora {

class FocusMarkStyle final : public QProxyStyle {
 public:
  // Draws as `base`, which it takes over.
  explicit FocusMarkStyle(QStyle* base) : QProxyStyle(base) {}

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
};

// Gives the button the focus mark: one style over the application's style,
// shared by every button of every dialog.
void MarkFocus(QAbstractButton* button);

}  // namespace velmora
