#pragma once
// Case-insensitive comparison of Windows-1251 texts, as the window's sorted
// lists order and search their items.

#include <string_view>

namespace velmora {

// The lower-case byte of a Windows-1251 byte (Latin and Cyrillic letters).
char FoldCase(char byte);

// <0, 0, >0 comparing the case-folded texts by their characters' code points.
int CompareIgnoringCase(std::string_view a, std::string_view b);

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

}  // namespace velmora
