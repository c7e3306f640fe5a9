#pragma once
// Wire length and resistance, the wound ring's size and surface, the losses
// and the temperature rise.

#include <array>

#include "Calculation.h"

namespace velmora {

// From the layer table of the layout, passes, Ns, Astrand, Irms and Pv: fills
// wireLength, Aocc, ODw, Hw, Sw, Pcore, and Rw, Pw, Ptot and dT after five
// temperature rounds, and Tw, with the copper at the ambient
// design.options.Ta plus dT. Given Dowell's factors `Fr` of the winding
// (acloss), the winding loss takes the ripple's AC resistance at both supply
// ends, and Pac and RacRdc are filled; else they are 0.
void ComputeWindingLoss(const CoreGeometry& core, const Design& design, DesignResults& r,
                        const std::array<double, kRippleHarmonics>* Fr = nullptr);

// The same with every option at its default.
void ComputeWindingLoss(const CoreGeometry& core, DesignResults& r);

// Sets coreAging: iron powder at Tw of kCoreAgingTemperature or more.
void CheckCoreAging(const CoreMaterial& material, DesignResults& r);

// W, the switch's transition loss at Uoff (V) across it and I (A) through it,
// for a transition time tsw (ns, rise + fall) at F (kHz): the linear-ramp
// estimate ½·Uoff·I·tsw·F of hard switching (N. Mohan, T. M. Undeland,
// W. P. Robbins, "Power Electronics: Converters, Applications and Design",
// 3rd ed., Wiley 2003, ch. 2).
double SwitchingLoss(double Uoff, double I, double tsw, double F);

// Psw and Pconv at the supply end where the converter loses more; both stay 0
// when design.options.tsw is 0.
void ComputeConverterLoss(const Design& design, DesignResults& r);

}  // namespace velmora
