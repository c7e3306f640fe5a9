#pragma once
// Number <-> text with a decimal point whatever the process locale. Qt sets the
// C locale from the environment, so printf and strtod are not used for these.

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The longest leading decimal number (blanks skipped, optional sign, digits,
// optional point and fraction, optional exponent); nullopt when there is none
// ("inf", "nan" and hexadecimal are none). Overflow gives an infinity of the
// number's sign, underflow gives 0.
std::optional<double> LeadingNumber(std::string_view text);

// The same, 0 when there is none.
double ParseLeadingDouble(std::string_view text);

// Blanks skipped, optional sign, decimal digits up to the first other byte;
// 0 without digits. Values beyond int are clamped.
int ParseLeadingInt(std::string_view text);

// Every ',' becomes '.' in place.
void ReplaceCommas(std::string& text);

// A field's number as the windows read their fields: commas are points, the
// leading number counts.
double ParseFieldNumber(std::string text);

// "%.<decimals>f": fixed point, rounded to nearest; "inf", "-inf", "nan" for
// non-finite values.
std::string FormatFixed(double value, int decimals);

// "%i".
std::string FormatInt(long long value);

// The shortest text that reads back as exactly the same double.
std::string FormatRoundTrip(double value);

}  // namespace velmora
