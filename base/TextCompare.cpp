/*
 * Orders Windows-1251 texts without regard to case: each byte is folded to lower case and compared
 * by its character's code point, not by its byte value. CompareIgnoringCase folds each byte on
 * every call. EqualIgnoringCase and the sort use a rank table built once from the same folding, so
 * all three agree. SortedOrderIgnoringCase packs the ranks of each text's first eight bytes into
 * one integer, so most comparisons are a single number compare. SortIgnoringCase then moves the
 * strings into that order.
 */
#include "TextCompare.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "Cp1251.h"

namespace velmora {

// Latin capitals and the 0xC0..0xDF block sit 32 below their lower-case bytes. The other capitals
// listed pair with scattered bytes, so each is mapped on its own. Any other byte, lower case
// included, comes back unchanged.
char FoldCase(char byte) {
  const auto b = static_cast<unsigned char>(byte);
  if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
  if (b >= 0xC0 && b <= 0xDF) return static_cast<char>(b + 32);  // А..Я
  switch (b) {
    case 0xA8:
      return static_cast<char>(0xB8);  // Ё
    case 0x80:
      return static_cast<char>(0x90);  // Ђ
    case 0x81:
      return static_cast<char>(0x83);  // Ѓ
    case 0x8A:
      return static_cast<char>(0x9A);  // Љ
    case 0x8C:
      return static_cast<char>(0x9C);  // Њ
    case 0x8D:
      return static_cast<char>(0x9D);  // Ќ
    case 0x8E:
      return static_cast<char>(0x9E);  // Ћ
    case 0x8F:
      return static_cast<char>(0x9F);  // Џ
    case 0xA1:
      return static_cast<char>(0xA2);  // Ў
    case 0xA3:
      return static_cast<char>(0xBC);  // Ј
    case 0xA5:
      return static_cast<char>(0xB4);  // Ґ
    case 0xAA:
      return static_cast<char>(0xBA);  // Є
    case 0xAF:
      return static_cast<char>(0xBF);  // Ї
    case 0xB2:
      return static_cast<char>(0xB3);  // І
    case 0xBD:
      return static_cast<char>(0xBE);  // Ѕ
    default:
      return byte;
  }
}

int CompareIgnoringCase(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Code points, not bytes, set the order, so Cyrillic letters sort by their Unicode position
    // rather than their place in the code page.
    const char16_t x = cp1251::CodePointOf(static_cast<unsigned char>(FoldCase(a[i])));
    const char16_t y = cp1251::CodePointOf(static_cast<unsigned char>(FoldCase(b[i])));
    if (x != y) return x < y ? -1 : 1;
  }
  // When the texts are equal over the shorter length, the shorter one comes first, so "ab" sorts
  // before "ABc".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && CompareIgnoringCase(text.substr(0, prefix.size()), prefix) == 0;
}

namespace {

// For each byte, 1 + the rank of its folded code point among those of all
// bytes: bytes compare by their ranks as CompareIgnoringCase compares them,
// and 0 stays free to pad a short text.
const std::array<std::uint8_t, 256> kRanks = [] {
  std::array<std::pair<char16_t, int>, 256> folded{};
  for (int b = 0; b < 256; ++b)
    folded[static_cast<std::size_t>(b)] = {
        cp1251::CodePointOf(static_cast<unsigned char>(FoldCase(static_cast<char>(b)))), b};
  std::sort(folded.begin(), folded.end());
  std::array<std::uint8_t, 256> ranks{};
  int rank = 0;
  for (std::size_t i = 0; i < folded.size(); ++i) {
    // Bytes that fold to the same code point, such as 'A' and 'a', share a rank. That merging
    // keeps the highest rank within a uint8_t.
    if (i == 0 || folded[i].first != folded[i - 1].first) ++rank;
    ranks[static_cast<std::size_t>(folded[i].second)] = static_cast<std::uint8_t>(rank);
  }
  return ranks;
}();

std::uint8_t Rank(char byte) {
  return kRanks[static_cast<unsigned char>(byte)];
}

}  // namespace

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Rank(a[i]) != Rank(b[i])) return false;
  return true;
}

std::vector<std::size_t> SortedOrderIgnoringCase(std::span<const std::string_view> texts) {
  // The ranks of each text's first eight bytes, packed so that comparing
  // the numbers compares those bytes; the rest is compared only between
  // texts that share them.
  struct Keyed {
    std::uint64_t head;
    std::size_t place;
  };
  std::vector<Keyed> keyed(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::uint64_t head = 0;
    // The first byte lands in the top eight bits. A text shorter than eight bytes pads with 0,
    // which is below every rank, so "ab" packs below "abc", matching CompareIgnoringCase.
    for (std::size_t k = 0; k < 8; ++k) head = head << 8 | (k < texts[i].size() ? Rank(texts[i][k]) : 0u);
    keyed[i] = {head, i};
  }
  const auto before = [&](const Keyed& a, const Keyed& b) {
    if (a.head != b.head) return a.head < b.head;
    const std::string_view x = texts[a.place], y = texts[b.place];
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t k = 8; k < n; ++k)
      if (Rank(x[k]) != Rank(y[k])) return Rank(x[k]) < Rank(y[k]);
    // Two texts shorter than eight bytes with equal heads already have equal lengths, because the
    // 0 padding differs from every rank.
    if (x.size() != y.size()) return x.size() < y.size();
    // Ties fall back to the input place, which makes the plain std::sort give the order of a
    // stable sort.
    return a.place < b.place;
  };
  std::sort(keyed.begin(), keyed.end(), before);
  std::vector<std::size_t> order(texts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = keyed[i].place;
  return order;
}

void SortIgnoringCase(std::vector<std::string>& texts) {
  // The views are taken before any string is moved. The order is a permutation, so each string is
  // moved out exactly once.
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  std::vector<std::string> sorted;
  sorted.reserve(texts.size());
  for (const std::size_t at : SortedOrderIgnoringCase(views)) sorted.push_back(std::move(texts[at]));
  texts = std::move(sorted);
}

}  // namespace velmora
