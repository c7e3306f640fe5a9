#pragma once
// Counts (turns, strands, wires) come from doubles computed from whatever the
// user typed; converting a NaN, an infinity or a huge value to int would be
// undefined, so every such conversion goes through here.

#include <climits>
#include <cmath>

namespace velmora {

// Truncated toward zero; NaN gives 0, values beyond int saturate.
inline int SaturatingInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace velmora
