// The group "Магнитопровод": core and material selection, add mode, and
// adding cores to and deleting them from the database.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Files.h"
#include "MessageBoxes.h"
#include "Messages.h"
#include "QtText.h"
#include "VelmoraDlg.h"
#include "WindowIds.h"
#include "WindowMessages.h"

namespace velmora {

namespace {

// Why an addition or removal was not made, when the file's guards or a
// failed write stopped it; nothing for the other results.
void ShowChangeFailure(CVelmoraDlg& window, const CoreDatabase::Change& change, std::string_view notDone) {
  switch (change.result) {
    case CoreDatabase::Change::Result::Refused:
      MessageBoxes::Show(&window, kAttentionCaption, DatabaseGuardText(change.guard, notDone));
      return;
    case CoreDatabase::Change::Result::Failed:
      if (change.error) window.ShowWriteFailure(CoreDatabase::kFileName, *change.error);
      return;
    case CoreDatabase::Change::Result::NotLocked:
      if (const auto& lock = change.lock)
        MessageBoxes::Show(
            &window, kAttentionCaption,
            std::string(notDone) + ": " +
                LockFileProblemText(lock->problem, Cp1251FromUtf8Lossy(lock->lockFile.filename().string()),
                                    lock->system, Cp1251FromUtf8Lossy(lock->reason)));
      return;
    case CoreDatabase::Change::Result::BeingWritten:
      MessageBoxes::Show(&window, kAttentionCaption,
                         std::string(notDone) + ": " + BeingWrittenText(CoreDatabase::kFileName));
      return;
    case CoreDatabase::Change::Result::Saved:
    case CoreDatabase::Change::Result::NotListed:
    case CoreDatabase::Change::Result::NameTaken:
    case CoreDatabase::Change::Result::Gone:
      return;
  }
}

}  // namespace

void CVelmoraDlg::LoadCoreDatabase() {
  const auto loaded = database_.Load();
  switch (loaded.status) {
    case CoreDatabase::LoadStatus::Loaded:
    case CoreDatabase::LoadStatus::ReadOnly:  // said when a change is refused
      if (!loaded.steady) MessageBoxes::Show(this, kAttentionCaption, IncompleteDatabaseText(CoreDatabase::kFileName));
      return;
    case CoreDatabase::LoadStatus::Missing:
      MessageBoxes::Show(this, kAttentionCaption, kMissingDatabaseText);
      return;
    case CoreDatabase::LoadStatus::NotRegular:
      ShowReadFailure(CoreDatabase::kFileName, {ReadError::Kind::NotRegular, loaded.reason});
      return;
    case CoreDatabase::LoadStatus::Unreadable:
      ShowReadFailure(CoreDatabase::kFileName, {ReadError::Kind::Unreadable, loaded.reason, 0, loaded.system});
      return;
    case CoreDatabase::LoadStatus::TooLarge:
      ShowReadFailure(CoreDatabase::kFileName, {ReadError::Kind::TooLarge, {}, CoreDatabase::kSizeLimit});
      return;
    case CoreDatabase::LoadStatus::NotCp1251: {
      const Message message = NotCp1251DatabaseMessage(CoreDatabase::kFileName, loaded.form);
      MessageBoxes::Show(this, message.caption, message.text);
      return;
    }
  }
}

void CVelmoraDlg::FillCoreList() {
  UpdateData(true);
  SetAdviceUndo(std::nullopt);  // the list it would select in has changed
  ResetContent(wnd::kCoreList);
  std::vector<std::string> names = database_.EntryNames();
  if (!names.empty()) inputs_.core = names.back();  // each name in turn was the current one
  AddItems(wnd::kCoreList, std::move(names));
}

void CVelmoraDlg::RefillCoreListInAddMode(std::string_view typedName) {
  // The remembered core and the current one stay the same cores, wherever
  // the new list has them.
  const std::string remembered = ItemText(wnd::kCoreList, coreIndex_);
  const std::string current = inputs_.core;
  FillCoreList();
  inputs_.core = current;
  coreIndex_ = remembered.empty() ? -1 : CoreItemNamed(remembered);
  SetText(wnd::kCoreList, typedName);
}

int CVelmoraDlg::CoreItemNamed(std::string_view name) const {
  for (int i = 0, count = ItemCount(wnd::kCoreList); i < count; ++i)
    if (ItemText(wnd::kCoreList, i) == name) return i;
  return -1;
}

void CVelmoraDlg::SelectCoreByName() {
  const int found = FindPrefix(wnd::kCoreList, coreToSelect_);
  coreIndex_ = found >= 0 ? found : 6;  // the seventh core when no name begins with it
  Select(wnd::kCoreList, coreIndex_);
  OnCoreSelected();
  UpdateData(false);
}

void CVelmoraDlg::EnableCoreFields(bool typing) {
  for (int id : wnd::kCoreFields) Enable(id, typing && id != ctl::kAn && id != ctl::kVe);
  // In add mode no core is selected, and the one to come back to must stay.
  Enable(wnd::kDeleteCore, !typing);
}

void CVelmoraDlg::LoadCoreData() {
  database_.ReadRing(inputs_.core, texts_, geometry_);
}

void CVelmoraDlg::OnCoreSelected() {
  if (addMode_ != 0) return;
  UpdateData(true);
  coreIndex_ = Selection(wnd::kCoreList);
  if (coreIndex_ < 0) return;
  inputs_.core = ItemText(wnd::kCoreList, coreIndex_);
  LoadCoreData();
  UpdateData(false);
  Calculate();
}

void CVelmoraDlg::OnCoreListEdited() {
  if (addMode_ != 0) return;  // the typed text names the core to add
  Select(wnd::kCoreList, coreIndex_);
  UpdateData(false);
}

void CVelmoraDlg::OnMaterialSelected() {
  UpdateData(true);
  const int index = Selection(wnd::kMaterialList);
  if (index >= 0) inputs_.mater = ItemText(wnd::kMaterialList, index);
  Calculate();
}

void CVelmoraDlg::OnAddModeSwitched() {
  UpdateData(true);
  if (addMode_ != 0) {
    EnableCoreFields(true);
    for (int id : wnd::kCoreFields) texts_[id].clear();
    Select(wnd::kCoreList, -1);  // the remembered index stays, to come back to
  } else {
    EnableCoreFields(false);
    Select(wnd::kCoreList, coreIndex_);
    OnCoreSelected();
  }
  UpdateData(false);
  update();
}

void CVelmoraDlg::OnAddCore() {
  if (addMode_ == 0) return;
  UpdateData(true);
  // Said before anything else: no typing makes the addition possible. Add
  // mode stays, with everything as typed.
  if (const auto guard = database_.AdditionGuard(); guard != CoreDatabase::Guard::None) {
    MessageBoxes::Show(this, kAttentionCaption, DatabaseGuardText(guard, kCoreNotAdded));
    return;
  }
  // Each refusal below leaves everything as typed and takes the user to the
  // field it is about: the name, or the first ring value at fault.
  const auto refuse = [this](std::string_view text, int field) {
    MessageBoxes::Show(this, kAttentionCaption, text);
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
  // The name is checked against the file as read back under the lock, not
  // against this window's text: another window may have deleted or added it.
  const bool listedHere = database_.ListedIgnoringCase(name).has_value();
  const CoreDatabase::Change change = database_.AddEntry(name, od, id, h, ae, le);
  if (change.result != CoreDatabase::Change::Result::Saved) {
    // Nothing added: add mode stays, with everything as typed, and the list
    // shows what the file holds now.
    if (change.reloaded) RefillCoreListInAddMode(name);
    if (change.result == CoreDatabase::Change::Result::NameTaken && listedHere)
      refuse(NameTakenText(change.taken), wnd::kCoreList);
    else if (change.result == CoreDatabase::Change::Result::NameTaken)
      refuse(NameTakenMeanwhileText(change.taken), wnd::kCoreList);
    else
      ShowChangeFailure(*this, change, kCoreNotAdded);
    return;
  }
  coreToSelect_ = name;
  EnableCoreFields(false);
  FillCoreList();
  coreIndex_ = FindPrefix(wnd::kCoreList, name);
  Select(wnd::kCoreList, coreIndex_);
  addMode_ = 0;
  UpdateData(false);
  OnCoreSelected();
}

void CVelmoraDlg::OnDeleteCore() {
  if (addMode_ != 0) return;  // the button is disabled then: the core to come back to stays
  if (const auto guard = database_.RemovalGuard(); guard != CoreDatabase::Guard::None) {
    MessageBoxes::Show(this, kAttentionCaption, DatabaseGuardText(guard, kCoreNotRemoved));
    return;
  }
  if (MessageBoxes::Show(this, kAttentionCaption, kRemoveQuestion, BoxButtons::OkCancel) != BoxAnswer::Ok) return;
  coreIndex_ = Selection(wnd::kCoreList);
  if (coreIndex_ < 0) return;
  inputs_.core = ItemText(wnd::kCoreList, coreIndex_);
  const std::string name = inputs_.core;
  const int deleted = coreIndex_;
  const CoreDatabase::Change change = database_.RemoveEntry(name);
  // The list shows what the file holds now: without the core, or, when
  // nothing was written, as the text was.
  FillCoreList();
  if (change.result == CoreDatabase::Change::Result::Gone)
    MessageBoxes::Show(this, kAttentionCaption, AlreadyRemovedText(name));
  else
    ShowChangeFailure(*this, change, kCoreNotRemoved);
  SelectCoreAfterDelete(name, deleted);
}

void CVelmoraDlg::SelectCoreAfterDelete(std::string_view name, int deletedIndex) {
  // The ring shown and calculated is the one the design names, so that a
  // save or the exit writes the core the results are of: the core itself
  // when it is still listed (nothing was written, or another entry has its
  // name), otherwise the one that took its place in the list, or the new
  // last one.
  std::vector<std::string> items;
  for (int i = 0, count = ItemCount(wnd::kCoreList); i < count; ++i) items.push_back(ItemText(wnd::kCoreList, i));
  const int index = ItemAfterRemoval(items, name, deletedIndex);
  if (index < 0) return;  // none left: the design keeps the ring it was calculated on
  Select(wnd::kCoreList, index);
  OnCoreSelected();
}

}  // namespace velmora
