#pragma once
// The menu bar from the keyboard, as desktop programs have it. Qt's menu bar
// answers a tap of Alt itself: the focus goes to the bar with its first item
// highlighted, the arrows, Enter and the items' underlined letters work
// there, and Esc closes an open drop-down menu, then leaves the bar and gives
// the focus back to the control that had it. F10, the other key desktops take
// to the menu bar, is added here and does the same as Alt.

class QMenuBar;

namespace velmora {

void TakeMenuKeys(QMenuBar* bar);

}  // namespace velmora
