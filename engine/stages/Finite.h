#pragma once
// Values that are no longer finite numbers: inputs at the edge of what a
// double holds overflow on the way (the period of 1e-306 kHz; rings that
// large are refused before the run). The run is then refused, naming the
// input the value came from.

#include "Calculation.h"

namespace velmora {

struct NonFinite {
  Stage stage = Stage::Inputs;         // the first stage that made one
  InputField from = InputField::None;  // None: every value is finite
};

// Looks at the values of the stages after the input check up to `upTo`, in
// their order. For the first value that is not finite, names the input among
// those it comes from that lies farthest from 1 in orders of magnitude. An
// infinite current limit, from a peak field too weak for any flux, is no
// such value.
NonFinite FirstNonFinite(const Design& design, const Calculation& calc, Stage upTo);

}  // namespace velmora
