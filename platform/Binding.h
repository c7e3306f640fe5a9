#pragma once
// The one table that binds a window's controls to its owner's values; both
// whole-window transfers walk it, so no control is bound twice by mistake.

#include <set>
#include <span>
#include <string>

#include "Dialog.h"

namespace velmora {

template <class Owner>
struct Binding {
  int id = kNoId;
  // Exactly one of the two: a text (edit fields, labels) or a switch (check
  // boxes, radio pairs by their first button). Each gets the control number.
  std::string& (*text)(Owner&, int) = nullptr;
  int& (*value)(Owner&, int) = nullptr;
};

// Reads every bound control into its value (`save`), or shows every value.
template <class Owner>
void Transfer(Dialog& dialog, Owner& owner, std::span<const Binding<Owner>> table, bool save) {
  for (const Binding<Owner>& b : table) {
    if (b.text != nullptr) {
      std::string& text = b.text(owner, b.id);
      if (save)
        text = dialog.Text(b.id);
      else
        dialog.SetText(b.id, text);
      continue;
    }
    int& value = b.value(owner, b.id);
    const bool pair = dialog.KindOf(b.id) == ControlKind::Radio;
    if (save)
      value = pair ? dialog.RadioPair(b.id) : dialog.Check(b.id);
    else if (pair)
      dialog.SetRadioPair(b.id, value);
    else
      dialog.SetCheck(b.id, value);
  }
}

// True when every control number occurs once in the table.
template <class Owner>
bool BoundOnce(std::span<const Binding<Owner>> table) {
  std::set<int> seen;
  for (const Binding<Owner>& b : table)
    if (!seen.insert(b.id).second) return false;
  return true;
}

}  // namespace velmora
