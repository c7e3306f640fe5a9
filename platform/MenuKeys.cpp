#include "MenuKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QShortcut>

namespace velmora {

namespace {

// F10 taps Alt: the bar watches its window for the press of Alt (as the
// shortcut check sends it first) and for its release. A press of Alt counts
// Alt among its modifiers, which QKeyEvent adds for the key itself.
void TapAlt(QMenuBar* bar) {
  QWidget* window = bar->window();
  QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &release);
}

}  // namespace

void TakeMenuKeys(QMenuBar* bar) {
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar->window());
  QObject::connect(f10, &QShortcut::activated, bar, [bar] { TapAlt(bar); });
}

}  // namespace velmora
