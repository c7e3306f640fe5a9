#pragma once
// The winding's resistance to the ripple: Dowell's factor at each harmonic of
// the triangular ripple current, for the layers the winding fills.

#include <array>

#include "Calculation.h"

namespace velmora {

// Harmonics of the ripple taken into account: past the 50th the triangle's
// harmonics (falling as 1/n²) carry nothing the loss would show.
inline constexpr int kRippleHarmonics = 50;

// Rac/Rdc of a winding of m layers at the penetration ratio Delta (the
// layer's equivalent foil thickness over the skin depth, porosity included).
// P. L. Dowell, "Effects of eddy currents in transformer windings", Proc. IEE
// 113 (8), 1966, pp. 1387–1394:
//   Fr = Δ·[(sinh 2Δ + sin 2Δ)/(cosh 2Δ − cos 2Δ)
//           + 2(m² − 1)/3 · (sinh Δ − sin Δ)/(cosh Δ + cos Δ)].
double DowellFactor(double Delta, double m);

// A, the amplitude of harmonic n of a triangular current of dI (A) peak to
// peak that rises for the fraction D of the period and falls for the rest:
// dI·|sin(nπD)| / (n²π²·D(1 − D)).
double RippleHarmonic(int n, double dI, double D);

// Dowell's factors Fr,1..Fr,50 at the harmonics of F (kHz) of strands of bare
// diameter d (mm) laid at `pitch` (mm) in m layers. The round strands are
// taken as square ones of the same section, h = (√π/2)·d, spread over the
// pitch (porosity η = h/pitch): Δn = (h/δn)·√η, δn the skin depth in copper at
// n·F.
std::array<double, kRippleHarmonics> DowellFactors(double d, double pitch, int m, double F);

// A²: Σ Fr,n·In²/2 over the harmonics of a ripple of dI (A) peak to peak at
// the duty ratio D, and the same sum with every Fr,n = 1 (the ripple's mean
// square as those harmonics carry it).
struct RippleSquares {
  double ac = 0;  // with the factors
  double dc = 0;  // without
};
RippleSquares RippleSquaresOf(const std::array<double, kRippleHarmonics>& Fr, double dI, double D);

}  // namespace velmora
