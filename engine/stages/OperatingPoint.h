#pragma once
// The converter's operating point at the minimum and the maximum supply
// voltage, before and after the inductance is known.

#include "Calculation.h"

namespace velmora {

// Duty ratios, switch drops and input currents (20 rounds from zero current),
// then the volt-seconds, Lreq and Idc, with the ripple Irip (%). Stops with
// Stop::OutputTooLow or Stop::OutputTooHigh, leaving the values of the round
// that failed.
Stop SolveOperatingPoint(const Design& design, double Irip, DesignResults& r);

// Ripple, peak, RMS and output-capacitor currents with the wound inductance
// r.L, and the efficiencies without winding loss.
void ComputeWoundCurrents(const Design& design, DesignResults& r);

}  // namespace velmora
