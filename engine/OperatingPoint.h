#pragma once
// The converter's operating point at the minimum and the maximum supply
// voltage, before and after the inductance is known.

#include "ControlIds.h"
#include "DesignInputs.h"
#include "DesignResults.h"

namespace velmora {

enum class OperatingPointCheck { Passed, OutputTooLow, OutputTooHigh };

// chopper 1 is the step-down converter; anything else is taken as step-up.
inline bool IsStepDown(const DesignInputs& inputs) {
  return inputs.chopper == 1;
}

// Duty ratios, switch drops and input currents (20 iterations from zero
// current), then the volt-seconds, Lreq and Idc. A failed check leaves the
// values of the iteration in which it failed.
OperatingPointCheck SolveOperatingPoint(const DesignInputs& inputs, DesignResults& r);

// Ripple, peak, RMS and output-capacitor currents with the wound inductance
// r.L, and the efficiencies without winding loss.
void ComputeWoundCurrents(const DesignInputs& inputs, DesignResults& r);

// The ripple in percent of the average inductor current: 1148 at Umin, 1152 at
// Umax.
void WriteRipplePercentages(const DesignInputs& inputs, const DesignResults& r, ControlTexts& texts);

}  // namespace velmora
