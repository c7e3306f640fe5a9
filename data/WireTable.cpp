#include "WireTable.h"

#include <algorithm>
#include <array>

namespace velmora {
namespace {

// Bare diameter (mm), diameter over the enamel (mm), copper area (mm²).
constexpr std::array<WireSize, 57> kWires = {{
    {0.063, 0.085, 0.003117}, {0.071, 0.095, 0.003959}, {0.080, 0.105, 0.005027}, {0.090, 0.117, 0.006362},
    {0.100, 0.129, 0.007854}, {0.112, 0.143, 0.009852}, {0.120, 0.153, 0.011310}, {0.125, 0.159, 0.012272},
    {0.130, 0.165, 0.013273}, {0.140, 0.176, 0.015394}, {0.150, 0.190, 0.017670}, {0.160, 0.199, 0.020100},
    {0.170, 0.210, 0.022698}, {0.180, 0.222, 0.025447}, {0.190, 0.234, 0.028353}, {0.200, 0.245, 0.031416},
    {0.210, 0.258, 0.034636}, {0.224, 0.272, 0.039408}, {0.236, 0.285, 0.043743}, {0.250, 0.301, 0.049087},
    {0.265, 0.319, 0.055154}, {0.280, 0.334, 0.061575}, {0.300, 0.355, 0.070686}, {0.315, 0.371, 0.077931},
    {0.335, 0.393, 0.088141}, {0.355, 0.414, 0.098980}, {0.380, 0.441, 0.113411}, {0.400, 0.462, 0.125664},
    {0.425, 0.489, 0.141862}, {0.450, 0.516, 0.159043}, {0.475, 0.543, 0.177205}, {0.500, 0.569, 0.196349},
    {0.530, 0.601, 0.220618}, {0.560, 0.632, 0.246300}, {0.600, 0.676, 0.282743}, {0.630, 0.706, 0.311724},
    {0.670, 0.749, 0.352565}, {0.690, 0.770, 0.373928}, {0.710, 0.790, 0.395919}, {0.750, 0.832, 0.441786},
    {0.770, 0.854, 0.465662}, {0.800, 0.885, 0.502655}, {0.830, 0.916, 0.541060}, {0.850, 0.937, 0.567450},
    {0.900, 0.990, 0.636172}, {0.930, 1.020, 0.679290}, {0.950, 1.041, 0.708821}, {1.000, 1.093, 0.785398},
    {1.060, 1.155, 0.882473}, {1.080, 1.176, 0.916088}, {1.120, 1.217, 0.985203}, {1.180, 1.279, 1.093588},
    {1.250, 1.351, 1.227184}, {1.320, 1.423, 1.368477}, {1.400, 1.506, 1.539380}, {1.450, 1.557, 1.651299},
    {1.500, 1.608, 1.767146},
}};

constexpr int kLastRow = static_cast<int>(kWires.size()) - 1;

}  // namespace

std::span<const WireSize, 57> WireTable() {
  return kWires;
}

int wire_by_diameter(double d) {
  // A value up to 0.001 mm above a standard size is taken as that size.
  const double wanted = d - 0.001;
  for (int row = 0; row <= kLastRow; ++row)
    if (kWires[row].bare > wanted) return row;
  return kLastRow;  // only for d above 1.501, which the caller never passes
}

int wire_by_area(double a) {
  // The areas grow from row to row; the search for a strand's share runs in
  // every calculation.
  const auto row = std::upper_bound(kWires.begin(), kWires.end(), a,
                                    [](double value, const WireSize& wire) { return value < wire.area; });
  return row == kWires.end() ? kLastRow : static_cast<int>(row - kWires.begin());
}

}  // namespace velmora
