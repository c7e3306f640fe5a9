// The settings file "Velmora.ini": read at start, written by every way of
// closing the window; and the design-file access the window shares.

#include "DesignFile.h"
#include "Files.h"
#include "MessageBoxes.h"
#include "VelmoraDlg.h"

namespace velmora {

bool CVelmoraDlg::ReadDesignFile(std::string_view name) {
  DesignInputs read = inputs_;
  if (!velmora::ReadDesignFile(PathFromName(name), read)) return false;
  coreToSelect_ = read.core;
  read.core = inputs_.core;
  inputs_ = std::move(read);
  return true;
}

std::optional<WriteError> CVelmoraDlg::WriteDesignFile(std::string_view name) const {
  return velmora::WriteDesignFile(PathFromName(name), inputs_);
}

void CVelmoraDlg::ShowWriteFailure(std::string_view name, const WriteError& error) {
  MessageBoxes::Show(this, "Внимание!"_w, WriteFailureText(name, error));
}

void CVelmoraDlg::OnExitCommand() {
  UpdateData(true);  // stored as they stand: the exit does not calculate
  // A settings file that cannot be written is reported, and the window closes
  // all the same, so a program started in a read-only folder can be closed.
  if (const auto error = WriteDesignFile(kSettingsFileName)) ShowWriteFailure(kSettingsFileName, *error);
  EndDialog(kCancel);
}

}  // namespace velmora
