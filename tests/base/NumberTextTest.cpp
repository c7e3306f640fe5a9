#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "NumberText.h"

namespace velmora {
namespace {

struct ParseCase {
  const char* text;
  double value;
};

TEST(NumberText, ParsesTheLongestLeadingDecimalNumber) {
  const ParseCase cases[] = {
      {"12.5", 12.5}, {"12V", 12},        {"  -3.5e2x", -350}, {"", 0},        {"abc", 0},   {".5", 0.5},
      {"5.", 5},      {"e5", 0},          {"+.e3", 0},         {"1e", 1},      {"1e+", 1},   {"2E3", 2000},
      {"0x10", 0},    {"inf", 0},         {"nan", 0},          {"\t7", 7},     {"12,5", 12}, {"-0.25", -0.25},
      {"1e-400", 0},  {"0.0001e-400", 0}, {"00012", 12},       {"1.5.5", 1.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseLeadingDouble(c.text), c.value);
  }
  EXPECT_EQ(ParseLeadingDouble("1e999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseLeadingDouble("-1e999"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseLeadingDouble("123.4e307"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseLeadingDouble("0.000001e-320"), 0.0);

  // Without a digit there is no number; a 0 that is written, or one that
  // underflows, is a number.
  for (const char* none : {"", " ", "abc", "e5", "+.e3", "-", ".", "inf", "-inf", "nan", "NaN"})
    EXPECT_EQ(LeadingNumber(none), std::nullopt) << none;
  EXPECT_EQ(LeadingNumber("0x10"), 0.0);
  EXPECT_EQ(LeadingNumber("1e-400"), 0.0);
  EXPECT_EQ(LeadingNumber("-7abc"), -7.0);
}

TEST(NumberText, ParsesLeadingIntegers) {
  EXPECT_EQ(ParseLeadingInt(" -12x"), -12);
  EXPECT_EQ(ParseLeadingInt("+3"), 3);
  EXPECT_EQ(ParseLeadingInt(""), 0);
  EXPECT_EQ(ParseLeadingInt("1.9"), 1);
  EXPECT_EQ(ParseLeadingInt("99999999999"), 2147483647);
  EXPECT_EQ(ParseLeadingInt("-99999999999"), -2147483647 - 1);
}

TEST(NumberText, FormatsLikeFixedPointPrintf) {
  EXPECT_EQ(FormatFixed(0.604167, 4), "0.6042");
  EXPECT_EQ(FormatFixed(42.7, 0), "43");
  EXPECT_EQ(FormatFixed(2.5, 0), "2");  // ties go to even, as printf does
  EXPECT_EQ(FormatFixed(999.9996, 3), "1000.000");
  EXPECT_EQ(FormatFixed(-0.0001, 3), "-0.000");
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 3), "inf");
  EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 3), "-inf");
  EXPECT_EQ(FormatInt(-17), "-17");
  EXPECT_EQ(FormatRoundTrip(0.1), "0.1");
  EXPECT_EQ(ParseLeadingDouble(FormatRoundTrip(1.0 / 3.0)), 1.0 / 3.0);
}

TEST(NumberText, IgnoresACommaDecimalLocale) {
  if (!std::setlocale(LC_ALL, "ru_RU.UTF-8")) GTEST_SKIP() << "ru_RU.UTF-8 is not generated";
  EXPECT_EQ(FormatFixed(12.5, 1), "12.5");
  EXPECT_EQ(ParseLeadingDouble("12.5"), 12.5);
  std::setlocale(LC_ALL, "C");
}

TEST(NumberText, ReplacesCommasInPlace) {
  std::string text = "1,2,3";
  ReplaceCommas(text);
  EXPECT_EQ(text, "1.2.3");
}

}  // namespace
}  // namespace velmora
