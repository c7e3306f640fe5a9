#include <gtest/gtest.h>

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

}  // namespace
}  // namespace velmora
