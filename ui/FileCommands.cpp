// "Сохранить" and "Загрузить": design files chosen in the dialogs 132 and 131.

#include "DesignFile.h"
#include "Files.h"
#include "MessageBoxes.h"
#include "OpenFileDlg.h"
#include "OutputRule.h"
#include "SaveFileDlg.h"
#include "VelmoraDlg.h"
#include "WindowIds.h"
#include "WindowMessages.h"

namespace velmora {

namespace {

// Design files are opened by bare names in the current folder; a name that
// leads elsewhere is refused before it is used.
bool RefusedAsNotBare(QWidget* window, std::string_view name) {
  if (IsBareName(name)) return false;
  const Message message = NotABareDesignNameMessage(name);
  MessageBoxes::Show(window, message.caption, message.text);
  return true;
}

}  // namespace

std::string CVelmoraDlg::ComposeDesignFileName() const {
  return ProposedDesignFileName(inputs_);
}

// Back to "Рассчитать!", unless the last calculation refused a field: then to
// that field, as after the calculation itself.
void CVelmoraDlg::FocusAfterFileCommand() {
  if (!FocusRefusedField(lastRun_.end)) Focus(wnd::kCalculate);
}

void CVelmoraDlg::OnSaveCommand() {
  // A stopped calculation does not stop the save: the file keeps the inputs
  // with the commas the calculation turned into points.
  OnCalculateCommand();
  UpdateData(true);
  CSaveFileDlg dialog(this);
  dialog.fileName = ComposeDesignFileName();
  if (dialog.RunModal() != kOk) {
    FocusAfterFileCommand();
    return;
  }
  std::string name = dialog.fileName;
  if (RefusedAsNotBare(this, name)) return;
  if (name.find(".sav") == std::string::npos) name += ".sav";
  if (HoldsAnotherDesign(PathFromName(name), inputs_)) {
    if (MessageBoxes::Show(this, kAttentionCaption, ReplaceDesignQuestion(name), BoxButtons::OkCancel) !=
        BoxAnswer::Ok) {
      FocusAfterFileCommand();
      return;
    }
  }
  if (!WriteDesignFile(name)) return;
  FocusAfterFileCommand();
}

void CVelmoraDlg::OnLoadCommand() {
  COpenFileDlg dialog(this);
  if (dialog.RunModal() != kOk) {
    FocusAfterFileCommand();
    return;
  }
  if (RefusedAsNotBare(this, dialog.fileName)) return;
  // Gone since it was listed, or no longer readable: nothing changes.
  if (ReadError error{}; !ReadDesignFile(dialog.fileName, &error)) {
    ShowReadFailure(dialog.fileName, error);
    return;
  }
  ApplyLoadedDesign();
  FocusAfterFileCommand();
}

}  // namespace velmora
