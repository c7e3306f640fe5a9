/*
 * Turns the Windows-1251 names the window holds into paths for ReadWholeFile and WriteWholeFile,
 * lists the current folder's design files, and clears stale temporaries of the window's own files.
 * WriteChosenFile asks OutputRefusalMessage first, writes only when that gives nothing, and shows
 * either outcome in a message box.
 */
#include "Files.h"

#include <system_error>

#include "CoreDatabase.h"
#include "DesignFile.h"
#include "Encoding.h"
#include "MessageBoxes.h"
#include "Messages.h"
#include "OutputRule.h"
#include "QtText.h"
#include "TextCompare.h"
#include "WindowMessages.h"

namespace velmora {

std::filesystem::path PathFromName(std::string_view cp1251Name) {
  // The named reads and writes below reach the disk through this conversion to UTF-8.
  return std::filesystem::path(Utf8FromCp1251(cp1251Name));
}

std::optional<std::string> ReadNamedFile(std::string_view cp1251Name, ReadError* error, std::uintmax_t limit) {
  return ReadWholeFile(PathFromName(cp1251Name), error, limit);
}

std::optional<WriteError> WriteNamedFile(std::string_view cp1251Name, std::string_view bytes) {
  return WriteWholeFile(PathFromName(cp1251Name), bytes);
}

std::vector<std::string> ListDesignFileNames() {
  std::vector<std::string> names;
  std::error_code error;
  // The error_code overloads never throw: the first failure to open or advance ends the loop with
  // the names found so far, so an unreadable folder gives an empty list.
  for (std::filesystem::directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
    std::error_code statError;
    // An entry whose status cannot be read counts as not regular and is skipped.
    if (!it->is_regular_file(statError)) continue;
    if (std::optional<std::string> name = ListedDesignFileName(it->path().filename().string()))
      names.push_back(*std::move(name));
  }
  return names;
}

void RemoveStaleTemporariesOfWindowFiles() {
  RemoveStaleTemporaries(".", [](std::string_view name) {
    if (name == CoreDatabase::kFileName || name == kSettingsFileName) return true;
    const std::size_t dot = name.rfind('.');
    // The last dot starts the extension: "plot.v2.csv" gives ".csv"; a name without a dot matches
    // only by the full names above.
    if (dot == std::string_view::npos) return false;
    const std::string_view extension = name.substr(dot);
    for (const OutputKind kind : {OutputKind::Csv, OutputKind::Pdf, OutputKind::Html, OutputKind::Svg, OutputKind::Png})
      if (CompareIgnoringCase(extension, OutputExtension(kind)) == 0) return true;
    return CompareIgnoringCase(extension, ".sav") == 0;
  });
}

std::string WriteFailureText(std::string_view cp1251Name, const WriteError& error) {
  return velmora::WriteFailureText(cp1251Name, error.kind, Cp1251FromUtf8Lossy(error.reason));
}

std::optional<Message> OutputRefusalMessage(const std::filesystem::path& file, std::string_view cp1251Name,
                                            OutputKind kind) {
  const auto problem = OutputFileProblem(file, kind, PathFromName(CoreDatabase::kFileName));
  if (!problem) return std::nullopt;
  return OutputRefusedMessage(cp1251Name, kind, problem->refusal, Cp1251FromUtf8Lossy(problem->reason));
}

bool WriteChosenFile(QWidget* parent, const std::filesystem::path& file, OutputKind kind, std::string_view bytes) {
  // Messages show the path converted lossily to Windows-1251; the checks and the write use `file`
  // itself.
  const std::string name = Cp1251FromUtf8Lossy(file.string());
  if (const auto refusal = OutputRefusalMessage(file, name, kind)) {
    MessageBoxes::Show(parent, refusal->caption, refusal->text);
    return false;
  }
  const auto error = WriteWholeFile(file, bytes);
  if (error) MessageBoxes::Show(parent, kAttentionCaption, WriteFailureText(name, *error));
  return !error;
}

}  // namespace velmora
