// The controls by number: texts in Windows-1251, switches, lists and the
// selection, each through the adapter of its kind. The program's own changes
// send no notifications.

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QWidget>
#include <algorithm>
#include <stdexcept>
#include <string>

#include "ControlAdapters.h"
#include "Dialog.h"
#include "TextCompare.h"

namespace velmora {

// Every by-number accessor below resolves its control here, so an id with no adapter throws
// std::out_of_range naming the id rather than reaching a null widget.
ControlAdapter& Dialog::Adapter(int id) const {
  const auto it = controls_.find(id);
  if (it == controls_.end()) throw std::out_of_range("no control " + std::to_string(id));
  return *it->second;
}

QWidget* Dialog::Control(int id) const {
  return Adapter(id).Widget();
}

// Answers from the template, not from the adapters; an id missing from the template throws.
ControlKind Dialog::KindOf(int id) const {
  const ControlTemplate* c = template_.Find(id);
  if (c == nullptr) throw std::out_of_range("no control " + std::to_string(id));
  return c->kind;
}

std::string Dialog::Text(int id) const {
  return Adapter(id).Text();
}

void Dialog::SetText(int id, std::string_view cp1251) {
  // The adapter is found before quiet_ is raised, so an unknown id throws with the count
  // untouched. quiet_ is a count rather than a flag, so a quiet change nested in another, as
  // AddItems calling AddItem, ends still quiet.
  ControlAdapter& control = Adapter(id);
  ++quiet_;
  control.SetText(cp1251);
  --quiet_;
}

void Dialog::Enable(int id, bool enable) {
  Control(id)->setEnabled(enable);
}

bool Dialog::IsEnabled(int id) const {
  return Control(id)->isEnabled();
}

void Dialog::EnableCommand(int command, bool enable) {
  const auto it = commands_.find(command);
  if (it == commands_.end()) throw std::out_of_range("no command " + std::to_string(command));
  it->second->setEnabled(enable);
}

bool Dialog::IsCommandEnabled(int command) const {
  const auto it = commands_.find(command);
  if (it == commands_.end()) throw std::out_of_range("no command " + std::to_string(command));
  return it->second->isEnabled();
}

void Dialog::Focus(int id) {
  Control(id)->setFocus(Qt::OtherFocusReason);
}

bool Dialog::FocusAndSelectText(int id) {
  ControlAdapter& control = Adapter(id);
  // A disabled control keeps the focus where it is, and the call reports false.
  if (!control.Widget()->isEnabled()) return false;
  control.Widget()->setFocus(Qt::OtherFocusReason);
  control.SelectText();  // after the focus, which may move the cursor
  return true;
}

int Dialog::Check(int id) const {
  return Adapter(id).Checked() ? 1 : 0;
}

void Dialog::SetCheck(int id, int value) {
  Adapter(id).SetChecked(value != 0);
}

int Dialog::RadioPair(int firstId) const {
  // at throws std::out_of_range when firstId does not start a pair; the pair's buttons have ids 0
  // and 1 in the group.
  const QButtonGroup* group = pairs_.at(firstId);
  return group->checkedId();  // -1 when neither is selected
}

void Dialog::SetRadioPair(int firstId, int value) {
  QButtonGroup* group = pairs_.at(firstId);
  // An exclusive group cannot clear its last button; clear both outside it.
  group->setExclusive(false);
  // Any value but 0 or 1, such as -1, leaves both buttons clear.
  group->button(0)->setChecked(value == 0);
  group->button(1)->setChecked(value == 1);
  group->setExclusive(true);
}

void Dialog::ResetContent(int id) {
  ControlAdapter& control = Adapter(id);
  ++quiet_;
  control.Clear();
  --quiet_;
}

int Dialog::AddItem(int id, std::string_view cp1251) {
  ControlAdapter& control = Adapter(id);
  const ControlTemplate* c = template_.Find(id);
  // Unsorted lists append, so the new index is the old count.
  int index = control.Count();
  if (c != nullptr && c->Has(style::kSorted)) {
    // After every item that equals or precedes the new one.
    int low = 0, high = index;
    // Binary search for the first item that sorts after the new one. With a, B, c, adding b: mid 1
    // (B) compares equal, so low becomes 2; mid 2 (c) follows, so high becomes 2; b goes at index
    // 2, after B.
    while (low < high) {
      const int mid = (low + high) / 2;
      if (CompareIgnoringCase(control.ItemText(mid), cp1251) <= 0)
        low = mid + 1;
      else
        high = mid;
    }
    index = low;
  }
  ++quiet_;
  control.Insert(index, cp1251);
  --quiet_;
  return index;
}

void Dialog::AddItems(int id, std::vector<std::string> cp1251) {
  ControlAdapter& control = Adapter(id);
  const ControlTemplate* c = template_.Find(id);
  const bool sorted = c != nullptr && c->Has(style::kSorted);
  // A sorted list that already holds items places each new one by AddItem's search; an empty one
  // is sorted once and filled in a single insertion.
  if (sorted && control.Count() > 0) {
    for (const std::string& item : cp1251) AddItem(id, item);
    return;
  }
  // Stable: each item after those that equal or precede it, as AddItem places it.
  if (sorted) SortIgnoringCase(cp1251);
  ++quiet_;
  control.InsertAll(control.Count(), cp1251);
  --quiet_;
}

int Dialog::ItemCount(int id) const {
  return Adapter(id).Count();
}

std::string Dialog::ItemText(int id, int index) const {
  return Adapter(id).ItemText(index);
}

int Dialog::FindPrefix(int id, std::string_view prefix) const {
  const ControlAdapter& control = Adapter(id);
  const int count = control.Count();
  // Linear scan from the top: the first item whose start matches wins, and -1 means none does.
  for (int i = 0; i < count; ++i)
    if (StartsWithIgnoringCase(control.ItemText(i), prefix)) return i;
  return -1;
}

int Dialog::Selection(int id) const {
  return Adapter(id).Selection();
}

void Dialog::Select(int id, int index) {
  ControlAdapter& control = Adapter(id);
  // An index outside 0..count-1 becomes -1, so Select(id, 5) on three items clears the selection.
  if (index < 0 || index >= control.Count()) index = -1;
  ++quiet_;
  control.Select(index);
  --quiet_;
}

}  // namespace velmora
