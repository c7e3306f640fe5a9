#pragma once
// The menu bar from the keyboard, as desktop programs have it: a tap of Alt,
// or F10, takes the focus to the bar with its first item highlighted; the
// arrows, Enter and the items' underlined letters work there; Esc closes an
// open drop-down menu, and then leaves the bar and gives the focus back to
// the control that had it. Alt (or F10) again leaves the bar too.

class QMenuBar;

namespace velmora {

// For the bar and its drop-down menus, once they are filled.
void TakeMenuKeys(QMenuBar* bar);

}  // namespace velmora
