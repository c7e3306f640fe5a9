#pragma once
// The ring-core database: the whole text of "BaseRingCores.txt", scanned by
// every operation, never parsed into records.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ControlIds.h"
#include "CoreGeometry.h"
#include "FileStore.h"

namespace velmora {

class CoreDatabase {
 public:
  static constexpr std::string_view kFileName = "BaseRingCores.txt";

  explicit CoreDatabase(std::filesystem::path file = std::filesystem::path(kFileName));

  // Reads the whole file (text up to the first NUL), whatever its size. False,
  // with the text unchanged, when it cannot be opened for reading and writing:
  // a missing file, a folder, or a read-only one. A file without any write
  // permission bit counts as read-only even for root, who could write it.
  bool Load();

  // As Load, for readers that never save: read access is enough.
  bool Read();

  // Names between "[" and "]" in text order, duplicates included. A "[" with
  // no "]" after it lists an empty name and ends the listing.
  std::vector<std::string> EntryNames() const;

  // GetKeyValue(text, name, key): the value in the entry "[name]" only.
  std::string Value(std::string_view name, std::string_view key) const;

  // The ring data of entry `name` as the window loads them: each value's
  // commas become points in its field text (ctl::kOD, kID, kH, kAe, kLe),
  // which is then read as a number into OD..le of `ring`.
  void ReadRing(std::string_view name, ControlTexts& texts, CoreGeometry& ring) const;

  // Why AddEntry refuses a name or value (it would break the file's structure):
  // a "[" or "]" in the name, or in a value; a CR or LF anywhere (LineBreak
  // also covers a NUL byte, which would end the text when the file is read).
  // The name is checked first, then the values, then the line breaks.
  enum class Refusal { None, NameBrackets, ValueBrackets, LineBreak };
  static Refusal CheckEntry(std::string_view name, std::string_view od, std::string_view id, std::string_view h,
                            std::string_view ae, std::string_view le);

  // "[name]\r\nOD = od\r\nID = id\r\nH = h\r\nAe = ae\r\nle = le\r\n\r\n", the
  // texts exactly as passed.
  static std::string ComposeEntry(std::string_view name, std::string_view od, std::string_view id, std::string_view h,
                                  std::string_view ae, std::string_view le);

  // Appends ComposeEntry(...) to the text, right after its last byte, and
  // saves. The text keeps the change when saving fails. An entry that
  // CheckEntry refuses is a caller's error: AddEntry then throws
  // std::invalid_argument and changes neither the text nor the file.
  std::optional<WriteError> AddEntry(std::string_view name, std::string_view od, std::string_view id,
                                     std::string_view h, std::string_view ae, std::string_view le);

  // Cuts the entry "[name]" (its first occurrence) from its "[" up to the next
  // "[" or the end of the text, in memory only. False when there is no such
  // entry.
  bool CutEntry(std::string_view name);

  // CutEntry and save. Nothing happens (and nullopt) when the name is not
  // found. The text keeps the change when saving fails.
  std::optional<WriteError> RemoveEntry(std::string_view name);

  std::optional<WriteError> Save() const;

  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
  std::string text_;
};

}  // namespace velmora
