#include "NumberText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

namespace velmora {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The fixed text exactly as the exact conversion gives it (ties to even),
// by one product of integers: |value| = m / 2^shift, so |value| * 10^decimals
// is m * 10^decimals / 2^shift, whose whole part and remainder decide the
// rounding. The exact conversion works through many 128-bit products, which
// wasm32 has no instruction for: they were most of a calculation's time
// there. nullopt beyond 13 decimals, or where |value| * 10^decimals reaches
// 2^62.
std::optional<std::string> FixedByIntegers(double value, int decimals) {
  constexpr std::uint64_t kPowers[] = {
      1,          10,          100,           1'000,          10'000,          100'000,           1'000'000,
      10'000'000, 100'000'000, 1'000'000'000, 10'000'000'000, 100'000'000'000, 1'000'000'000'000, 10'000'000'000'000};
  if (decimals < 0 || decimals >= static_cast<int>(std::size(kPowers))) return std::nullopt;
  const std::uint64_t scale = kPowers[decimals];
  if (!(std::fabs(value) * static_cast<double>(scale) < 0x1p62)) return std::nullopt;
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);  // in [0.5, 1), or 0
  const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  // value × scale = m × scale / 2^shift, rounded half to even. With up to
  // four decimals 10^d = 5^d × 2^d, and m × 5^d stays below 2^63: 64-bit
  // integers do, which a 32-bit target (wasm32) multiplies natively, unlike
  // 128-bit ones.
  const auto rounded = [](auto product, int shift) {
    using Int = decltype(product);
    constexpr int kBits = sizeof(Int) * 8;
    if (shift <= 0) return static_cast<std::uint64_t>(product << -shift);
    if (shift >= kBits) return std::uint64_t{0};  // below half a unit of the last decimal
    auto whole = static_cast<std::uint64_t>(product >> shift);
    const Int rest = product & ((Int{1} << shift) - 1), half = Int{1} << (shift - 1);
    if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
    return whole;
  };
  constexpr std::uint64_t kFives[] = {1, 5, 25, 125, 625};
  __extension__ using Wide = unsigned __int128;
  const std::uint64_t whole = decimals < static_cast<int>(std::size(kFives))
                                  ? rounded(m * kFives[decimals], 53 - exponent - decimals)
                                  : rounded(Wide{m} * scale, 53 - exponent);  // below 2^97
  // Composed in place: "-", the zeros of "0.0…" that the digits lack, the
  // digits with the point before the last `decimals` of them.
  char digits[24], text[48];
  const auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
  const auto count = static_cast<std::size_t>(end - digits), kept = static_cast<std::size_t>(decimals);
  char* out = text;
  if (std::signbit(value)) *out++ = '-';
  const std::size_t zeros = count <= kept ? kept + 1 - count : 0;
  for (std::size_t i = 0; i < zeros + count; ++i) {
    if (i == zeros + count - kept && kept > 0) *out++ = '.';
    *out++ = i < zeros ? '0' : digits[i - zeros];
  }
  return std::string(text, out);
}

}  // namespace

std::optional<double> LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Only plain decimal forms count: no "inf", "nan" or hexadecimal.
  const std::size_t start = i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  std::size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      end = j;
    }
  }
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone: the decimal magnitude of the first
    // significant digit plus the exponent tells overflow from underflow.
    long long magnitude = 0;
    bool significant = false, fraction = false;
    std::size_t k = start;
    for (; k < end && text[k] != 'e' && text[k] != 'E'; ++k) {
      if (text[k] == '.') {
        fraction = true;
      } else if (!significant && text[k] != '0') {
        significant = true;
        if (!fraction) magnitude = 1;
      } else if (significant ? !fraction : fraction) {
        magnitude += significant ? 1 : -1;
      }
    }
    if (!significant) return negative ? -0.0 : 0.0;
    long long exponent = 0;
    if (k < end) {
      std::size_t from = k + 1;
      const bool minus = text[from] == '-';
      if (text[from] == '+' || minus) ++from;
      for (; from < end && exponent < 100000; ++from) exponent = exponent * 10 + (text[from] - '0');
      if (minus) exponent = -exponent;
    }
    value = magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc{} || ptr != text.data() + end) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

double ParseLeadingDouble(std::string_view text) {
  return LeadingNumber(text).value_or(0.0);
}

int ParseLeadingInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

void ReplaceCommas(std::string& text) {
  for (char& c : text)
    if (c == ',') c = '.';
}

double ParseFieldNumber(std::string text) {
  ReplaceCommas(text);
  return ParseLeadingDouble(text);
}

std::string FormatFixed(double value, int decimals) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (auto text = FixedByIntegers(value, decimals)) return std::move(*text);
  char buffer[400];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return ec == std::errc{} ? std::string(buffer, ptr) : std::string();
}

std::string FormatInt(long long value) {
  char buffer[24];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, ptr);
}

std::string FormatRoundTrip(double value) {
  char buffer[64];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc{} ? std::string(buffer, ptr) : std::string();
}

}  // namespace velmora
