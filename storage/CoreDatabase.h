#pragma once
// The ring-core database: the whole text of "BaseRingCores.txt", scanned by
// every operation, never parsed into records.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FileStore.h"

namespace velmora {

class CoreDatabase {
 public:
  static constexpr std::string_view kFileName = "BaseRingCores.txt";

  explicit CoreDatabase(std::filesystem::path file = std::filesystem::path(kFileName));

  // Reads the whole file (text up to the first NUL). False, with the text
  // unchanged, when it cannot be opened for reading and writing.
  bool Load();

  // Names between "[" and "]" in text order, duplicates included.
  std::vector<std::string> EntryNames() const;

  // GetKeyValue(text, name, key).
  std::string Value(std::string_view name, std::string_view key) const;

  // Why AddEntry refuses a name or value (it would break the file's structure).
  enum class Refusal { None, NameBrackets, ValueBrackets, LineBreak };
  static Refusal CheckEntry(std::string_view name, std::string_view od, std::string_view id, std::string_view h,
                            std::string_view ae, std::string_view le);

  // Appends "[name]\r\nOD = od\r\n...le = le\r\n\r\n" and saves. The entry
  // must have passed CheckEntry. The text keeps the change when saving fails.
  std::optional<WriteError> AddEntry(std::string_view name, std::string_view od, std::string_view id,
                                     std::string_view h, std::string_view ae, std::string_view le);

  // Cuts the entry "[name]" (its first occurrence) up to the next "[" and
  // saves. Nothing happens (and nullopt) when the name is not found.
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
