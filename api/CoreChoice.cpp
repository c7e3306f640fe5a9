#include "CoreChoice.h"

#include <algorithm>
#include <limits>

#include "TextCompare.h"

namespace velmora::api {

std::vector<std::string> SortedCoreNames(const CoreDatabase& db) {
  std::vector<std::string> names = db.EntryNames();
  SortIgnoringCase(names);
  return names;
}

std::optional<std::size_t> ChooseCore(const std::vector<std::string>& sorted, std::string_view wanted) {
  for (std::size_t i = 0; i < sorted.size(); ++i)
    if (StartsWithIgnoringCase(sorted[i], wanted)) return i;
  // The window falls back to index 6, not 0.
  constexpr std::size_t kFallback = 6;
  if (kFallback < sorted.size()) return kFallback;
  return std::nullopt;
}

namespace {

// A character as it looks, for comparing names a user typed from memory: case
// folded, and the Cyrillic letters that look like Latin ones taken as those
// (ring names mix them: "К20х12х6" is mostly Cyrillic, "T106" Latin).
char Looks(char byte) {
  const char folded = FoldCase(byte);
  switch (static_cast<unsigned char>(folded)) {
    case 0xE0:  // а
      return 'a';
    case 0xE2:  // в
      return 'b';
    case 0xE5:  // е
      return 'e';
    case 0xEA:  // к
      return 'k';
    case 0xEC:  // м
      return 'm';
    case 0xED:  // н
      return 'h';
    case 0xEE:  // о
      return 'o';
    case 0xF0:  // р
      return 'p';
    case 0xF1:  // с
      return 'c';
    case 0xF2:  // т
      return 't';
    case 0xF3:  // у
      return 'y';
    case 0xF5:  // х
      return 'x';
    default:
      return folded;
  }
}

// The edits that make `wanted` appear in `name`, as they look: an edit
// distance whose match may begin and end anywhere in the name. Row i holds,
// for every end in the name, the edits for the first i characters of
// `wanted`; a row's least value never falls in the next one, so a name is
// given up once a row is past `limit` (the value returned is then only known
// to be above it). `row` is scratch space kept between calls.
std::size_t EditsToContain(std::string_view wanted, std::string_view name, std::size_t limit,
                           std::vector<std::size_t>& row) {
  row.assign(name.size() + 1, 0);
  for (std::size_t i = 1; i <= wanted.size(); ++i) {
    const char w = Looks(wanted[i - 1]);
    std::size_t diagonal = row[0];
    row[0] = i;
    std::size_t least = i;
    for (std::size_t j = 1; j <= name.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (Looks(name[j - 1]) == w ? 0 : 1)});
      diagonal = above;
      least = std::min(least, row[j]);
    }
    if (least > limit) return least;
  }
  return *std::min_element(row.begin(), row.end());
}

}  // namespace

std::vector<std::string> ClosestNames(const std::vector<std::string>& names, std::string_view wanted,
                                      std::size_t count) {
  // A longer common beginning ranks first among equal edits: the list
  // chooses by the beginning.
  struct Kept {
    std::size_t edits;
    std::ptrdiff_t notShared;  // minus the characters shared at the beginning
    std::size_t length, index;
    auto operator<=>(const Kept&) const = default;
  };
  std::vector<Kept> kept;  // nearest first, at most `count`
  std::vector<std::size_t> row;
  for (std::size_t i = 0; i < names.size() && count > 0; ++i) {
    const bool full = kept.size() == count;
    const std::size_t limit = full ? kept.back().edits : std::numeric_limits<std::size_t>::max();
    const std::string_view name = names[i];
    const auto differ = std::mismatch(wanted.begin(), wanted.end(), name.begin(), name.end(),
                                      [](char a, char b) { return Looks(a) == Looks(b); });
    const Kept candidate{EditsToContain(wanted, name, limit, row), wanted.begin() - differ.first, name.size(), i};
    if (full && !(candidate < kept.back())) continue;
    kept.insert(std::upper_bound(kept.begin(), kept.end(), candidate), candidate);
    if (kept.size() > count) kept.pop_back();
  }
  std::vector<std::string> closest;
  for (const Kept& k : kept) closest.push_back(names[k.index]);
  return closest;
}

}  // namespace velmora::api
