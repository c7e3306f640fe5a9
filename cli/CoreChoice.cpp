/*
 * Sorts the database's core names ignoring case, keeping equal names in database order, and finds
 * the first that begins with a wanted text, falling back to a fixed position.
 */
#include "CoreChoice.h"

#include <algorithm>

#include "TextCompare.h"

namespace velmora::cli {

std::vector<std::string> SortedCoreNames(const CoreDatabase& db) {
  auto names = db.EntryNames();
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return CompareIgnoringCase(a, b) < 0; });
  return names;
}

std::optional<std::size_t> ChooseCore(const std::vector<std::string>& sorted, std::string_view wanted) {
  for (std::size_t i = 0; i < sorted.size(); ++i)
    if (StartsWithIgnoringCase(sorted[i], wanted)) return i;
  // The window falls back to index 6, not 0.
  constexpr std::size_t kFallback = 6;
  // Index 6 needs at least seven names, so a list of six or fewer with no match yields nullopt.
  if (kFallback < sorted.size()) return kFallback;
  return std::nullopt;
}

}  // namespace velmora::cli
