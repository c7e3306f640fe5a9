// The settings file "Velmora.ini", the design with the adviser's filters:
// read at start, written by every way of closing the window; and the
// design-file access the window shares.

#include <iostream>

#include "DesignFile.h"
#include "Encoding.h"
#include "Files.h"
#include "MessageBoxes.h"
#include "Messages.h"
#include "QtText.h"
#include "SettingsFile.h"
#include "VelmoraDlg.h"
#include "WindowMessages.h"

namespace velmora {

namespace {

// A design file, or with the adviser's filters the settings file.
bool WriteInputs(CVelmoraDlg& window, std::string_view name, const AdviserSettings* adviser) {
  const DesignInputs& inputs = window.Inputs();
  // A line break would add a line of its own to the file, a NUL would end it.
  if (const std::string_view key = UnwritableKey(inputs); !key.empty()) {
    MessageBoxes::Show(&window, kAttentionCaption, UnwritableValueText(name, key));
    return false;
  }
  const std::filesystem::path file = PathFromName(name);
  // Only a design file is replaced: never the database, notes or a picture
  // that a link or a name put there.
  if (const auto refusal = OutputRefusalMessage(file, name, OutputKind::Design)) {
    // The exit closes the window after its box: stderr keeps the reason.
    if (adviser) std::cerr << "velmora: " << Utf8FromCp1251(refusal->text) << '\n';
    MessageBoxes::Show(&window, refusal->caption, refusal->text);
    return false;
  }
  if (const auto error =
          adviser ? velmora::WriteSettingsFile(file, inputs, *adviser) : velmora::WriteDesignFile(file, inputs)) {
    window.ShowWriteFailure(name, *error);
    return false;
  }
  return true;
}

}  // namespace

bool CVelmoraDlg::ReadDesignFile(std::string_view name, ReadError* error) {
  DesignInputs read = inputs_;
  if (!velmora::ReadDesignFile(PathFromName(name), read, error)) return false;
  coreToSelect_ = AdoptReadDesign(inputs_, std::move(read));
  return true;
}

bool CVelmoraDlg::ReadSettingsFile(ReadError* error) {
  DesignInputs read = inputs_;
  if (!velmora::ReadSettingsFile(PathFromName(kSettingsFileName), read, adviserFilters_, error)) return false;
  coreToSelect_ = AdoptReadDesign(inputs_, std::move(read));
  return true;
}

bool CVelmoraDlg::WriteDesignFile(std::string_view name) {
  return WriteInputs(*this, name, nullptr);
}

bool CVelmoraDlg::WriteSettingsFile() {
  return WriteInputs(*this, kSettingsFileName, &adviserFilters_);
}

void CVelmoraDlg::ShowReadFailure(std::string_view name, const ReadError& error) {
  switch (error.kind) {
    case ReadError::Kind::Missing:
      return;
    case ReadError::Kind::NotRegular:
      MessageBoxes::Show(this, kAttentionCaption, NotRegularFileText(name));
      return;
    case ReadError::Kind::Unreadable:
      MessageBoxes::Show(this, kAttentionCaption,
                         UnreadableFileText(name, error.system, Cp1251FromUtf8Lossy(error.reason)));
      return;
    case ReadError::Kind::TooLarge:
      MessageBoxes::Show(this, kAttentionCaption, TooLargeFileText(name, error.limit));
      return;
  }
}

void CVelmoraDlg::ShowWriteFailure(std::string_view name, const WriteError& error) {
  MessageBoxes::Show(this, kAttentionCaption, WriteFailureText(name, error));
}

void CVelmoraDlg::OnExitCommand() {
  UpdateData(true);  // stored as they stand: the exit does not calculate
  // A settings file that cannot be written is reported, and the window closes
  // all the same, so a program started in a read-only folder can be closed.
  WriteSettingsFile();
  EndDialog(kCancel);
}

}  // namespace velmora
