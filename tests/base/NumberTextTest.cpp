/*
 * Tests NumberText's parsing and formatting. ParseLeadingDouble and LeadingNumber must read the
 * longest leading decimal number, with LeadingNumber telling "no digit" apart from zero.
 * ParseLeadingInt must clamp to the int range. FormatFixed is compared with std::to_chars fixed
 * output on random values, on their rounding ties and on hand-picked hard cases. Parsing and
 * formatting must also use a point whatever the C locale says.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "NumberText.h"

namespace velmora {
namespace {

struct ParseCase {
  const char* text;
  double value;
};

TEST(NumberText, ParsesTheLongestLeadingDecimalNumber) {
  // Leading blanks are skipped and trailing bytes ignored. A comma stops the number, hex, inf and
  // nan give 0, an exponent without digits is dropped ("1e+" gives 1), and underflow gives 0.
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
  // Overflow gives infinity of the right sign rather than a clamped value.
  EXPECT_EQ(ParseLeadingDouble("1e999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseLeadingDouble("-1e999"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseLeadingDouble("123.4e307"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseLeadingDouble("0.000001e-320"), 0.0);

  // Without a digit there is no number; a 0 that is written, or one that
  // underflows, is a number.
  for (const char* none : {"", " ", "abc", "e5", "+.e3", "-", ".", "inf", "-inf", "nan", "NaN"})
    EXPECT_EQ(LeadingNumber(none), std::nullopt) << none;
  // "0x10" reads as the 0 before the "x", so it is a number.
  EXPECT_EQ(LeadingNumber("0x10"), 0.0);
  EXPECT_EQ(LeadingNumber("1e-400"), 0.0);
  EXPECT_EQ(LeadingNumber("-7abc"), -7.0);
}

TEST(NumberText, ParsesLeadingIntegers) {
  EXPECT_EQ(ParseLeadingInt(" -12x"), -12);
  EXPECT_EQ(ParseLeadingInt("+3"), 3);
  EXPECT_EQ(ParseLeadingInt(""), 0);
  EXPECT_EQ(ParseLeadingInt("1.9"), 1);
  // Values beyond int are clamped to its largest and smallest values.
  EXPECT_EQ(ParseLeadingInt("99999999999"), 2147483647);
  EXPECT_EQ(ParseLeadingInt("-99999999999"), -2147483647 - 1);
}

// FormatFixed rounds by integers where it can: it must give the exact
// conversion's text everywhere, at ties and next to them above all.
TEST(NumberText, FormatsFixedExactlyAsTheExactConversion) {
  // to_chars with fixed format and a precision gives the correctly rounded text, which serves as
  // the reference.
  const auto exact = [](double value, int decimals) {
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals).ptr;
    return std::string(buffer, end);
  };
  // The seed is fixed so a failure repeats from run to run.
  std::mt19937_64 random(20261218);
  std::uniform_real_distribution<double> mantissa(1, 10);
  std::uniform_int_distribution<int> exponent(-12, 17), decimals(0, 15);
  for (int i = 0; i < 100'000; ++i) {
    const int d = decimals(random);
    // Odd iterations are negative, and magnitudes run from 1e-12 to just under 1e18.
    const double x = (i % 2 ? -1 : 1) * mantissa(random) * std::pow(10.0, exponent(random));
    ASSERT_EQ(FormatFixed(x, d), exact(x, d)) << x << ' ' << d;
    // The ties of d decimals and the doubles around them.
    const double tie = (std::floor(std::fabs(x) * std::pow(10.0, d)) + 0.5) / std::pow(10.0, d);
    double near = tie;
    // Three steps toward zero, then seven upward in the loop below, test the doubles from tie-3 to
    // tie+3.
    for (int k = 0; k < 3; ++k) near = std::nextafter(near, 0.0);
    for (int k = 0; k < 7; ++k, near = std::nextafter(near, HUGE_VAL))
      ASSERT_EQ(FormatFixed(near, d), exact(near, d)) << near << ' ' << d;
  }
  // The list holds exact binary ties such as 0.125 and 2.5, decimals that are not exact such as
  // 1.005, denormals, and values around 2^52 and 2^53, where a double's spacing reaches 0.5 and 2.
  for (const double x : {0.0, -0.0, 0.5, 1.5, 2.5, 0.125, 0.375, 9.5, 99.95, 999.9995, 1e-300, 5e-324,
                         4503599627370495.5, 9007199254740993.0, 1e22, 0.145, 1.005, 2.675})
    for (int d = 0; d <= 17; ++d) {
      ASSERT_EQ(FormatFixed(x, d), exact(x, d)) << x << ' ' << d;
      ASSERT_EQ(FormatFixed(-x, d), exact(-x, d)) << -x << ' ' << d;
    }
}

TEST(NumberText, FormatsLikeFixedPointPrintf) {
  EXPECT_EQ(FormatFixed(0.604167, 4), "0.6042");
  EXPECT_EQ(FormatFixed(42.7, 0), "43");
  EXPECT_EQ(FormatFixed(2.5, 0), "2");  // ties go to even, as printf does
  // Rounding can carry into a new leading digit.
  EXPECT_EQ(FormatFixed(999.9996, 3), "1000.000");
  // A negative value that rounds to zero keeps its sign.
  EXPECT_EQ(FormatFixed(-0.0001, 3), "-0.000");
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 3), "inf");
  EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 3), "-inf");
  EXPECT_EQ(FormatInt(-17), "-17");
  EXPECT_EQ(FormatRoundTrip(0.1), "0.1");
  // The round-trip text parses back to exactly the same double.
  EXPECT_EQ(ParseLeadingDouble(FormatRoundTrip(1.0 / 3.0)), 1.0 / 3.0);
}

TEST(NumberText, IgnoresACommaDecimalLocale) {
  // The test is skipped where this locale is not installed.
  if (!std::setlocale(LC_ALL, "ru_RU.UTF-8")) GTEST_SKIP() << "ru_RU.UTF-8 is not generated";
  EXPECT_EQ(FormatFixed(12.5, 1), "12.5");
  EXPECT_EQ(ParseLeadingDouble("12.5"), 12.5);
  // This restores "C" for later tests; it still runs after a failed EXPECT, which does not abort
  // the test.
  std::setlocale(LC_ALL, "C");
}

TEST(NumberText, ReplacesCommasInPlace) {
  std::string text = "1,2,3";
  ReplaceCommas(text);
  // Every comma is replaced, not only the first.
  EXPECT_EQ(text, "1.2.3");
}

}  // namespace
}  // namespace velmora
