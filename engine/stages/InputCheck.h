#pragma once
// The refusal of inputs that would divide by zero or overflow later on.

#include "Calculation.h"

namespace velmora {

// The first rule the inputs break, or Stop::None when they can be calculated.
// `ripple` is the design's Irip after the limit.
Refusal CheckInputs(const Design& design, double ripple, const CoreGeometry& ring);

}  // namespace velmora
