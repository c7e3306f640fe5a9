#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "TextCompare.h"

namespace velmora {
namespace {

TEST(TextCompare, FoldsLatinAndCyrillicCase) {
  EXPECT_EQ(CompareIgnoringCase("t106", "T106"), 0);
  EXPECT_EQ(CompareIgnoringCase("кольцо"_w, "КОЛЬЦО"_w), 0);
  EXPECT_LT(CompareIgnoringCase("T106", "T130"), 0);
  EXPECT_LT(CompareIgnoringCase("T50", "T50-2"), 0);
  EXPECT_LT(CompareIgnoringCase("Z", "а"_w), 0);  // Latin before Cyrillic
  EXPECT_TRUE(StartsWithIgnoringCase("T106-26", "t10"));
  EXPECT_FALSE(StartsWithIgnoringCase("T1", "t10"));
  EXPECT_TRUE(StartsWithIgnoringCase("Ёлка"_w, "ё"_w));
}

// The order of a sorted list, as a stable sort with CompareIgnoringCase gives
// it, and equality as it sees it: on texts that differ only in case, share long beginnings, are
// beginnings of each other, hold every byte (NUL and 0xFF included) or
// repeat.
TEST(TextCompare, TheSortedOrderIsTheStableSortsOrder) {
  std::vector<std::string> texts = {"", "", "t106", "T106", "T106", "T10", "T1066", std::string("ab\0c", 4)};
  for (const std::string_view cyrillic : {"кольцо"_w, "КОЛЬЦО"_w, "Ёлка"_w, "елка"_w}) texts.emplace_back(cyrillic);
  std::mt19937 random(1251);
  const std::string alphabet = std::string("aAbB9[]\0 ", 9) + std::string("аАяЯёЁіІ"_w) + "\xFF\x98\x80";
  for (int i = 0; i < 2000; ++i) {
    std::string text = i % 3 == 0 ? "R123456789-" : "";  // a long beginning shared by many
    for (std::size_t n = random() % 14; n > 0; --n) text += alphabet[random() % alphabet.size()];
    texts.push_back(text);
  }
  std::vector<std::size_t> expected(texts.size());
  std::iota(expected.begin(), expected.end(), 0);
  std::stable_sort(expected.begin(), expected.end(),
                   [&](std::size_t a, std::size_t b) { return CompareIgnoringCase(texts[a], texts[b]) < 0; });
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  EXPECT_EQ(SortedOrderIgnoringCase(views), expected);
  for (std::size_t i = 1; i < texts.size(); ++i)
    ASSERT_EQ(EqualIgnoringCase(texts[expected[i - 1]], texts[expected[i]]),
              CompareIgnoringCase(texts[expected[i - 1]], texts[expected[i]]) == 0)
        << i;
  EXPECT_TRUE(SortedOrderIgnoringCase({}).empty());
}

}  // namespace
}  // namespace velmora
