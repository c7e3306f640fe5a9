#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The value of `key` in the section or entry "[section]" of `text`.
// The section is found by its whole bracketed name (first occurrence) and runs
// to the next "[". Inside it, the key counts only as a whole word at the start
// of a line (after optional spaces or tabs) followed, on the same line, by
// "="; the value is the bytes after that "=" up to the first byte 0x00..0x0D,
// with leading and trailing spaces removed. Empty when anything is missing.
std::string GetKeyValue(std::string_view text, std::string_view section, std::string_view key);

}  // namespace velmora
