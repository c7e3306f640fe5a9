// "Сохранить" and "Загрузить", the settings file "Velmora.ini" (the design
// with the adviser's filters), written whenever what it holds changes, and
// "Помощь". Files by bare Windows-1251 name, as on the desktop.

#include <filesystem>
#include <string>
#include <utility>

#include "DesignFile.h"
#include "Encoding.h"
#include "MainWindow.h"
#include "OutputRule.h"
#include "SettingsFile.h"
#include "WindowIds.h"
#include "WindowMessages.h"

namespace velmora::web {

namespace {

// Names are kept as Windows-1251 bytes and turned into UTF-8 only to build the path.
std::filesystem::path PathFromName(std::string_view cp1251Name) {
  return std::filesystem::path(Utf8FromCp1251(cp1251Name));
}

// The settings file's text as it would be written. Equal keys mean there is nothing new to write.
std::string SettingsKey(const DesignInputs& inputs, const AdviserSettings& filters) {
  return ComposeDesignFile(inputs) + ComposeAdviserSection(filters);
}

}  // namespace

void MainWindow::ShowReadFailure(std::string_view name, const ReadError& error) {
  switch (error.kind) {
    // A missing file is not reported.
    case ReadError::Kind::Missing:
      return;
    case ReadError::Kind::NotRegular:
      Show(kAttentionCaption, NotRegularFileText(name));
      return;
    case ReadError::Kind::Unreadable:
      Show(kAttentionCaption, UnreadableFileText(name, error.system, Cp1251FromUtf8Lossy(error.reason)));
      return;
    case ReadError::Kind::TooLarge:
      Show(kAttentionCaption, TooLargeFileText(name, error.limit));
      return;
  }
}

bool MainWindow::ReadSettingsFile(ReadError* error) {
  // Read into a copy, so a failed read leaves the window's inputs untouched. AdoptReadDesign then
  // returns the core to select.
  DesignInputs read = inputs_;
  if (!velmora::ReadSettingsFile(PathFromName(kSettingsFileName), read, adviserFilters_, error)) return false;
  // A window that starts as the file left it has nothing to write.
  settingsKept_ = SettingsKey(read, adviserFilters_);
  coreToSelect_ = AdoptReadDesign(inputs_, std::move(read));
  return true;
}

bool MainWindow::ReadDesignFile(std::string_view name, ReadError* error) {
  DesignInputs read = inputs_;
  if (!velmora::ReadDesignFile(PathFromName(name), read, error)) return false;
  coreToSelect_ = AdoptReadDesign(inputs_, std::move(read));
  return true;
}

// Refuses, in order: a value the file cannot hold, an unsuitable output path (checked against the
// database's path too), and a failed write. Each refusal is shown once. A non-null adviser writes
// the settings file; otherwise a design file is written.
bool MainWindow::WriteInputs(std::string_view name, const AdviserSettings* adviser) {
  if (const std::string_view key = UnwritableKey(inputs_); !key.empty()) {
    Show(kAttentionCaption, UnwritableValueText(name, key));
    return false;
  }
  const std::filesystem::path file = PathFromName(name);
  if (const auto problem = OutputFileProblem(file, OutputKind::Design, PathFromName(CoreDatabase::kFileName))) {
    const Message refusal =
        OutputRefusedMessage(name, OutputKind::Design, problem->refusal, Cp1251FromUtf8Lossy(problem->reason));
    Show(refusal.caption, refusal.text);
    return false;
  }
  if (const auto error =
          adviser ? velmora::WriteSettingsFile(file, inputs_, *adviser) : velmora::WriteDesignFile(file, inputs_)) {
    Show(kAttentionCaption, WriteFailureText(name, error->kind, Cp1251FromUtf8Lossy(error->reason)));
    return false;
  }
  return true;
}

void MainWindow::KeepSettings() {
  // The key is recorded even when the write fails, so the same contents are not retried until they
  // change.
  std::string key = SettingsKey(inputs_, adviserFilters_);
  if (settingsKept_ == key) return;
  // A file that cannot be written is said once, and tried again at the next change.
  WriteInputs(kSettingsFileName, &adviserFilters_);
  settingsKept_ = std::move(key);
}

// Records the current state as already on disk without writing it.
void MainWindow::KeepSettingsAsWritten() {
  settingsKept_ = SettingsKey(inputs_, adviserFilters_);
}

void MainWindow::OnExit() {
  UpdateData(true);  // stored as they stand: the exit does not calculate
}

void MainWindow::OnSetAdviserFilters(const AdviserSettings& filters) {
  adviserFilters_ = filters;
}

void MainWindow::FocusAfterFileCommand() {
  if (!FocusRefusedField(lastRun_.end)) Focus(wnd::kCalculate);
}

std::string MainWindow::OnSaveDialog() {
  // A stopped calculation does not stop the save: the file keeps the inputs
  // with the commas the calculation turned into points.
  Calculate();
  UpdateData(true);
  // The proposed name is built from the inputs as UpdateData(true) left them.
  return ProposedDesignFileName(inputs_);
}

// Like delete, this runs in two calls. The question is asked only when the file holds a different
// design. A nonzero answer cancels and only restores focus.
void MainWindow::OnSave(std::string name, std::optional<int> answer) {
  UpdateData(true);
  if (!IsBareName(name)) {
    const Message message = NotABareDesignNameMessage(name);
    Show(message.caption, message.text);
    return;
  }
  // A plain substring test: "coil" becomes "coil.sav", while "coil.save" is kept as is.
  if (name.find(".sav") == std::string::npos) name += ".sav";
  if (!answer && HoldsAnotherDesign(PathFromName(name), inputs_)) {
    outcome_.ask = Question::OkCancel(kAttentionCaption, ReplaceDesignQuestion(name));
    return;
  }
  if (answer && *answer != 0) {
    FocusAfterFileCommand();
    return;
  }
  if (!WriteInputs(name, nullptr)) return;
  FocusAfterFileCommand();
}

void MainWindow::OnLoad(std::string_view name) {
  if (!IsBareName(name)) {
    const Message message = NotABareDesignNameMessage(name);
    Show(message.caption, message.text);
    return;
  }
  if (ReadError error{}; !ReadDesignFile(name, &error)) {
    ShowReadFailure(name, error);
    return;
  }
  ApplyLoadedDesign();
  FocusAfterFileCommand();
}

std::optional<std::string> MainWindow::OnHelp() {
  ReadError error{};
  // The help file is read whole, capped at kHelpSizeLimit. The message says only whether it was
  // too large or could not be read otherwise.
  const std::optional<std::string> bytes = ReadWholeFile(PathFromName(kHelpFileName), &error, kHelpSizeLimit);
  if (!bytes) {
    const Message message = HelpNotLoadedMessage(error.kind == ReadError::Kind::TooLarge, kHelpSizeLimit);
    Show(message.caption, message.text);
    return std::nullopt;
  }
  // Only the text before the first NUL byte is returned.
  return std::string(TextUpToNul(*bytes));
}

}  // namespace velmora::web
