#pragma once
// The 57 standard round enamelled copper wire sizes.

#include <span>

namespace velmora {

struct WireSize {
  double bare;       // mm, bare copper diameter
  double insulated;  // mm, over the enamel
  double area;       // mm², copper cross-section (stored, never recomputed)
};

std::span<const WireSize, 57> WireTable();

// Row for a desired bare diameter d (d ≤ 1.5): rounded up to the next standard
// size with a tolerance of 0.001 mm.
int wire_by_diameter(double d);

// Smallest row whose area is strictly greater than a; row 56 when none is.
int wire_by_area(double a);

}  // namespace velmora
