#pragma once
// The winding's resistance to the ripple: Dowell's factor at each harmonic of
// the triangular ripple current, for the layers the winding fills.

#include <array>

#include "Calculation.h"

namespace velmora {

using HarmonicValues = std::array<double, kRippleHarmonics>;  // harmonics 1..50

// Rac/Rdc of a winding of m layers at the penetration ratio Delta (the
// layer's equivalent foil thickness over the skin depth, porosity included).
// P. L. Dowell, "Effects of eddy currents in transformer windings", Proc. IEE
// 113 (8), 1966, pp. 1387–1394:
//   Fr = Δ·[(sinh 2Δ + sin 2Δ)/(cosh 2Δ − cos 2Δ)
//           + 2(m² − 1)/3 · (sinh Δ − sin Δ)/(cosh Δ + cos Δ)].
double DowellFactor(double Delta, double m);

// Dowell's factors at the harmonics of F (kHz) for strands of bare diameter
// d (mm) laid at `pitch` (mm) in m layers. The round strands are taken as
// square ones of the same section, h = (√π/2)·d, spread over the pitch
// (porosity η = h/pitch): Δn = (h/δn)·√η, δn the skin depth at n·F
// (SkinDepth: copper at 20 °C, as the wire is chosen with).
HarmonicValues DowellFactors(double d, double pitch, int m, double F);

// A, the amplitude of harmonic n of a triangular current of dI (A) peak to
// peak that rises for the fraction D of the period and falls for the rest:
// dI·|sin(nπD)| / (n²π²·D(1 − D)).
double RippleHarmonic(int n, double dI, double D);

// A², the mean square In²/2 of each harmonic of that current: the same
// amplitudes, the sines of nπD by their recurrence.
HarmonicValues RippleMeanSquares(double dI, double D);

}  // namespace velmora
