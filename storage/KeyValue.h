#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Where a section found by its "[name]" ends.
enum class SectionEnd {
  // At the next "[" wherever it stands: the core database, where every "["
  // starts a name in the listing, so an entry ends where the next name begins.
  AnyBracket,
  // At the next line that begins (after optional spaces or tabs) with "[":
  // design files, whose values are typed freely and may hold a "[".
  HeaderLine,
};

// The value a key line holds after its first "=": the bytes up to the first
// byte 0x00..0x0D, with leading and trailing spaces (0x20) removed.
std::string_view KeyLineValue(std::string_view afterEquals);

// The value `line` holds when it is a line of `key`, as GetKeyValue reads
// one; else nullopt.
std::optional<std::string_view> ValueOnLine(std::string_view line, std::string_view key);

// "[name]": how a section or a database entry is headed in the text.
std::string SectionHeader(std::string_view name);

// The value of `key` in the section or entry "[section]" of `text`.
// The section is found by its whole bracketed name (first occurrence) and runs
// to its end (see SectionEnd). Inside it, the key counts only as a whole word
// at the start of a line (after optional spaces or tabs) followed, on the same
// line, by "="; a key line without "=" is passed over. Keys are compared
// exactly, case included. The value is the bytes after the line's first "="
// up to the first byte 0x00..0x0D, with leading and trailing spaces (0x20)
// removed. Empty when anything is missing.
std::string GetKeyValue(std::string_view text, std::string_view section, std::string_view key,
                        SectionEnd end = SectionEnd::AnyBracket);

}  // namespace velmora
