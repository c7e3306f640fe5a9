// The group "Магнитопровод": core and material selection, add mode, and
// adding cores to and deleting them from the database, read back and merged
// by CoreDatabase just before each rewrite, as on the desktop.

#include <string>
#include <utility>
#include <vector>

#include "Encoding.h"
#include "MainWindow.h"
#include "WindowIds.h"
#include "WindowMessages.h"

namespace velmora::web {

// Shows at most one warning, led by notDone, for a change that did not go through. Saved,
// NotListed, NameTaken and Gone show nothing here, because OnAddCore and OnDeleteCore word
// NameTaken and Gone themselves. Failed without an error, and NotLocked without a lock, also stay
// silent.
void MainWindow::ShowChangeFailure(const CoreDatabase::Change& change, std::string_view notDone) {
  using Result = CoreDatabase::Change::Result;
  switch (change.result) {
    case Result::Refused:
      Show(kAttentionCaption, DatabaseGuardText(change.guard, notDone));
      return;
    case Result::Failed:
      if (change.error)
        Show(kAttentionCaption,
             WriteFailureText(CoreDatabase::kFileName, change.error->kind, Cp1251FromUtf8Lossy(change.error->reason)));
      return;
    case Result::NotLocked:
      if (const auto& lock = change.lock)
        Show(kAttentionCaption,
             std::string(notDone) + ": " +
                 LockFileProblemText(lock->problem, Cp1251FromUtf8Lossy(lock->lockFile.filename().string()),
                                     lock->system, Cp1251FromUtf8Lossy(lock->reason)));
      return;
    case Result::BeingWritten:
      Show(kAttentionCaption, std::string(notDone) + ": " + BeingWrittenText(CoreDatabase::kFileName));
      return;
    case Result::Saved:
    case Result::NotListed:
    case Result::NameTaken:
    case Result::Gone:
      return;
  }
}

// Loaded and ReadOnly warn only when the load was not steady. The read failures reach
// ShowReadFailure as a ReadError carrying the load's reason and system code.
void MainWindow::LoadCoreDatabase() {
  const auto loaded = database_.Load();
  switch (loaded.status) {
    case CoreDatabase::LoadStatus::Loaded:
    case CoreDatabase::LoadStatus::ReadOnly:
      if (!loaded.steady) Show(kAttentionCaption, IncompleteDatabaseText(CoreDatabase::kFileName));
      return;
    case CoreDatabase::LoadStatus::Missing:
      Show(kAttentionCaption, kMissingDatabaseText);
      return;
    case CoreDatabase::LoadStatus::NotRegular:
      ShowReadFailure(CoreDatabase::kFileName, {ReadError::Kind::NotRegular, loaded.reason});
      return;
    case CoreDatabase::LoadStatus::Unreadable:
      // The 0 fills the size-limit slot, which ShowReadFailure reads only for TooLarge.
      ShowReadFailure(CoreDatabase::kFileName, {ReadError::Kind::Unreadable, loaded.reason, 0, loaded.system});
      return;
    case CoreDatabase::LoadStatus::TooLarge:
      ShowReadFailure(CoreDatabase::kFileName, {ReadError::Kind::TooLarge, {}, CoreDatabase::kSizeLimit});
      return;
    case CoreDatabase::LoadStatus::NotCp1251: {
      const Message message = NotCp1251DatabaseMessage(CoreDatabase::kFileName, loaded.form);
      Show(message.caption, message.text);
      return;
    }
  }
}

// Controls are read into the data first, so pending edits survive the rebuild. With an empty
// database the list is emptied and inputs_.core keeps its old value.
void MainWindow::FillCoreList() {
  UpdateData(true);
  SetAdviceUndo(std::nullopt);
  ResetContent(wnd::kCoreList);
  std::vector<std::string> names = database_.EntryNames();
  // back() is read before the vector is moved into the list.
  if (!names.empty()) inputs_.core = names.back();  // each name in turn was the current one
  AddItems(wnd::kCoreList, std::move(names));
}

// FillCoreList overwrites inputs_.core with the last name, so the current core is restored
// afterwards. The remembered item is found again by its exact text, since a reload may have moved
// it or removed it, giving -1.
void MainWindow::RefillCoreListInAddMode(std::string_view typedName) {
  const std::string remembered = ItemText(wnd::kCoreList, coreIndex_);
  const std::string current = inputs_.core;
  FillCoreList();
  inputs_.core = current;
  coreIndex_ = remembered.empty() ? -1 : CoreItemNamed(remembered);
  SetText(wnd::kCoreList, typedName);
}

// An exact match, unlike FindPrefix: with "T106" and "T106A" listed, "T106" finds only the first.
int MainWindow::CoreItemNamed(std::string_view name) const {
  for (int i = 0, count = ItemCount(wnd::kCoreList); i < count; ++i)
    if (ItemText(wnd::kCoreList, i) == name) return i;
  return -1;
}

void MainWindow::SelectCoreByName() {
  const int found = FindPrefix(wnd::kCoreList, coreToSelect_);
  // FindPrefix gives a negative index when nothing matches.
  coreIndex_ = found >= 0 ? found : 6;  // the seventh core when no name begins with it
  Select(wnd::kCoreList, coreIndex_);
  // OnCoreSelected then loads that core's ring and recalculates.
  OnCoreSelected();
  UpdateData(false);
}

void MainWindow::EnableCoreFields(bool typing) {
  // kAn and kVe stay disabled in both modes, and delete is possible only while not typing.
  for (int id : wnd::kCoreFields) Enable(id, typing && id != ctl::kAn && id != ctl::kVe);
  Enable(wnd::kDeleteCore, !typing);
}

void MainWindow::OnCoreSelected() {
  // In add mode a selection must not overwrite the fields being typed.
  if (addMode_ != 0) return;
  UpdateData(true);
  coreIndex_ = Selection(wnd::kCoreList);
  if (coreIndex_ < 0) return;
  inputs_.core = ItemText(wnd::kCoreList, coreIndex_);
  SetText(wnd::kCoreList, inputs_.core);
  // ReadRing fills both the texts shown and the geometry the calculation uses.
  database_.ReadRing(inputs_.core, texts_, geometry_);
  UpdateData(false);
  Calculate();
}

void MainWindow::OnCoreEdited() {
  if (addMode_ != 0) return;  // the typed text names the core to add
  // Outside add mode, typing in the box snaps the choice back to the remembered core.
  Select(wnd::kCoreList, coreIndex_);
  UpdateData(false);
}

void MainWindow::OnMaterialSelected() {
  UpdateData(true);
  const int index = Selection(wnd::kMaterialList);
  if (index >= 0) inputs_.mater = ItemText(wnd::kMaterialList, index);
  Calculate();
}

// addMode_ is tested after UpdateData(true), so it reflects the switch as it now stands.
void MainWindow::OnAddModeSwitched() {
  UpdateData(true);
  if (addMode_ != 0) {
    EnableCoreFields(true);
    for (int id : wnd::kCoreFields) texts_[id].clear();
    Select(wnd::kCoreList, -1);  // the remembered index stays, to come back to
  } else {
    EnableCoreFields(false);
    Select(wnd::kCoreList, coreIndex_);
    // Leaving add mode reloads the remembered core's values over whatever was typed.
    OnCoreSelected();
  }
  UpdateData(false);
}

// The steps run in a fixed order: database guard, field checks, then the write. Any refusal leaves
// add mode and the typed fields as they were.
void MainWindow::OnAddCore() {
  if (addMode_ == 0) return;
  UpdateData(true);
  if (const auto guard = database_.AdditionGuard(); guard != CoreDatabase::Guard::None) {
    Show(kAttentionCaption, DatabaseGuardText(guard, kCoreNotAdded));
    return;
  }
  // Each refusal also puts the caret in the field at fault.
  const auto refuse = [this](std::string_view text, int field) {
    Show(kAttentionCaption, text);
    FocusAndSelectText(field);
  };
  const std::string name = Text(wnd::kCoreList);
  const std::string &od = texts_[ctl::kOD], &id = texts_[ctl::kID], &h = texts_[ctl::kH], &ae = texts_[ctl::kAe],
                    &le = texts_[ctl::kLe];
  if (const auto refusal =
          RefuseCoreToAdd(name, texts_, CoreDatabase::CheckEntry(name, od, id, h, ae, le), wnd::kCoreList)) {
    refuse(refusal->first, refusal->second);
    return;
  }
  // Taken before AddEntry, which may reload the file. It tells a name already shown here apart
  // from one another writer added in the meantime.
  const bool listedHere = database_.ListedIgnoringCase(name).has_value();
  const CoreDatabase::Change change = database_.AddEntry(name, od, id, h, ae, le);
  if (change.result != CoreDatabase::Change::Result::Saved) {
    // After a reload the list shows the merged file, but the typed name is kept.
    if (change.reloaded) RefillCoreListInAddMode(name);
    if (change.result == CoreDatabase::Change::Result::NameTaken && listedHere)
      refuse(NameTakenText(change.taken), wnd::kCoreList);
    else if (change.result == CoreDatabase::Change::Result::NameTaken)
      refuse(NameTakenMeanwhileText(change.taken), wnd::kCoreList);
    else
      ShowChangeFailure(change, kCoreNotAdded);
    return;
  }
  coreToSelect_ = name;
  EnableCoreFields(false);
  FillCoreList();
  // The new core is found by prefix in the freshly rebuilt list.
  coreIndex_ = FindPrefix(wnd::kCoreList, name);
  Select(wnd::kCoreList, coreIndex_);
  // Cleared before OnCoreSelected, which otherwise returns at once.
  addMode_ = 0;
  UpdateData(false);
  OnCoreSelected();
}

// The first call, with no answer, only asks the question. The page calls again with the answer,
// and the guard is checked again then. An answer of 0 is OK; any other cancels.
void MainWindow::OnDeleteCore(std::optional<int> answer) {
  if (addMode_ != 0) return;
  if (const auto guard = database_.RemovalGuard(); guard != CoreDatabase::Guard::None) {
    Show(kAttentionCaption, DatabaseGuardText(guard, kCoreNotRemoved));
    return;
  }
  if (!answer) {
    outcome_.ask = Question::OkCancel(kAttentionCaption, kRemoveQuestion);
    return;
  }
  if (*answer != 0) return;
  coreIndex_ = Selection(wnd::kCoreList);
  if (coreIndex_ < 0) return;
  inputs_.core = ItemText(wnd::kCoreList, coreIndex_);
  const std::string name = inputs_.core;
  const int deleted = coreIndex_;
  const CoreDatabase::Change change = database_.RemoveEntry(name);
  // Rebuilt whatever the result, since RemoveEntry may have reloaded the file. A Saved change
  // passes through ShowChangeFailure silently.
  FillCoreList();
  if (change.result == CoreDatabase::Change::Result::Gone)
    Show(kAttentionCaption, AlreadyRemovedText(name));
  else
    ShowChangeFailure(change, kCoreNotRemoved);
  SelectCoreAfterDelete(name, deleted);
}

void MainWindow::SelectCoreAfterDelete(std::string_view name, int deletedIndex) {
  // The index is taken from the view's item list. A negative one leaves nothing selected.
  const int index = ItemAfterRemoval(view_.lists[wnd::kCoreList], name, deletedIndex);
  if (index < 0) return;
  Select(wnd::kCoreList, index);
  OnCoreSelected();
}

}  // namespace velmora::web
