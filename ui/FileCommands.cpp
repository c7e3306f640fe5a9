// "Сохранить" and "Загрузить": design files chosen in the dialogs 132 and 131.

#include "DesignFile.h"
#include "OpenFileDlg.h"
#include "SaveFileDlg.h"
#include "VelmoraDlg.h"
#include "WindowIds.h"

namespace velmora {

std::string CVelmoraDlg::ComposeDesignFileName() const {
  return velmora::ComposeDesignFileName(inputs_.core, inputs_.mater, inputs_.F, inputs_.Umin, inputs_.U2, inputs_.I2);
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
  if (name.find(".sav") == std::string::npos) name += ".sav";
  if (!WriteDesignFile(name)) return;
  FocusAfterFileCommand();
}

void CVelmoraDlg::OnLoadCommand() {
  COpenFileDlg dialog(this);
  if (dialog.RunModal() != kOk) {
    FocusAfterFileCommand();
    return;
  }
  // Gone since it was listed, or no longer readable: nothing changes.
  if (ReadError error{}; !ReadDesignFile(dialog.fileName, &error)) {
    ShowReadFailure(dialog.fileName, error);
    return;
  }
  ApplyLoadedDesign();
  FocusAfterFileCommand();
}

}  // namespace velmora
