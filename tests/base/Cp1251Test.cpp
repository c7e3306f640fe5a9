#include <gtest/gtest.h>

#include "Cp1251.h"
#include "Encoding.h"

namespace velmora {
namespace {

TEST(Cp1251, LiteralsAreWindows1251Bytes) {
  EXPECT_EQ("кГц, "_w, std::string_view("\xEA\xC3\xF6\x2C\x20"));
  EXPECT_EQ("МП60"_w, std::string_view("\xCC\xCF\x36\x30"));
  EXPECT_EQ("Ёё№"_w, std::string_view("\xA8\xB8\xB9"));
}

TEST(Cp1251, EveryByteSurvivesARoundTripThroughUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const auto back = Cp1251FromUtf8(Utf8FromCp1251(all));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, all);
  EXPECT_EQ(Utf8FromCp1251("Т"_w), "Т");
}

TEST(Cp1251, RefusesWhatTheCodePageCannotHold) {
  EXPECT_FALSE(Cp1251FromUtf8("日本").has_value());
  EXPECT_FALSE(Cp1251FromUtf8("\xD0").has_value());      // cut sequence
  EXPECT_FALSE(Cp1251FromUtf8("\xFF\x41").has_value());  // not UTF-8
  EXPECT_EQ(Cp1251FromUtf8("Привет, T106"), std::string("Привет, T106"_w));
}

}  // namespace
}  // namespace velmora
