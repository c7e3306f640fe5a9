#include "MenuKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleFactory>

namespace velmora {

namespace {

// Qt's menu bar and menus do all of this themselves, but only under a style
// that asks for it (the Windows style does); the application's style does
// not. Looks and sizes stay the application style's.
class MenuKeyStyle final : public QProxyStyle {
 public:
  explicit MenuKeyStyle(QStyle* base) : QProxyStyle(base) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_MenuBar_AltKeyNavigation) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

QStyle* TheMenuKeyStyle() {
  static QPointer<MenuKeyStyle> style;
  if (style == nullptr) {
    style = new MenuKeyStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(QApplication::instance());  // lives as long as the application
  }
  return style;
}

// F10 is a tap of Alt: the bar watches its window for the press of Alt (as
// the shortcut check sends it first) and for its release. A press of Alt
// counts Alt among its modifiers, which QKeyEvent adds for the key itself.
void TapAlt(QMenuBar* bar) {
  QWidget* window = bar->window();
  QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &release);
}

}  // namespace

void TakeMenuKeys(QMenuBar* bar) {
  QStyle* style = TheMenuKeyStyle();
  bar->setStyle(style);
  // A drop-down menu closes on Alt as the bar leaves.
  for (QAction* action : bar->actions())
    if (QMenu* menu = action->menu()) menu->setStyle(style);
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar->window());
  QObject::connect(f10, &QShortcut::activated, bar, [bar] { TapAlt(bar); });
}

}  // namespace velmora
