#pragma once
// Case-insensitive comparison of Windows-1251 texts, as the window's sorted
// lists order and search their items.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The lower-case byte of a Windows-1251 byte (Latin and Cyrillic letters).
char FoldCase(char byte);

// <0, 0, >0 comparing the case-folded texts by their characters' code points.
int CompareIgnoringCase(std::string_view a, std::string_view b);

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

// CompareIgnoringCase(a, b) == 0, faster.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// The places of `texts` in the order of a sorted list: by CompareIgnoringCase,
// equal texts in their own order. Much faster than a stable sort with
// CompareIgnoringCase, which folds every byte of both texts at each of its
// comparisons.
std::vector<std::size_t> SortedOrderIgnoringCase(std::span<const std::string_view> texts);

// `texts` in that order.
void SortIgnoringCase(std::vector<std::string>& texts);

}  // namespace velmora
