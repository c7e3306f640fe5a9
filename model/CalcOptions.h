#pragma once
// The calculation options: refinements that look at a design's worst case.
// Each is off at its default, and a calculation with every option at its
// default gives the very numbers it gave before the options existed.

#include <string_view>

namespace velmora {

// The options' keys: in design files and the settings file (after "rings"),
// and as velmora-calc's --set takes and its JSON writes them.
namespace option_key {
inline constexpr std::string_view kALtol = "ALtol", kTa = "Ta", kAcloss = "acloss", kLossfit = "lossfit", kTsw = "tsw";
}  // namespace option_key

struct CalcOptions {
  double ALtol = 0;      // %, the AL tolerance: the turns reach the required L at AL·(1 − ALtol/100)
  double Ta = 25;        // °C, the ambient air: the copper is taken at Ta + dT
  bool acloss = false;   // the winding loss includes the ripple's AC resistance (Dowell)
  bool lossfit = false;  // the Kool Mu rows use the maker's current loss data
  double tsw = 0;        // ns, the switch's transition time (rise + fall); 0: no switching loss

  bool operator==(const CalcOptions&) const = default;
  bool IsDefault() const { return *this == CalcOptions{}; }
};

}  // namespace velmora
