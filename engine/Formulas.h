#pragma once
// The formulas that more than one part of the program evaluates, each written
// once, in the calculation's units: V, A, kHz, µs, µH, mm, mm², cm³, A/m, T.
// The calculation, the core search and the plots all use these.

#include <cmath>
#include <numbers>

#include "Design.h"

namespace velmora {

inline constexpr double kMu0 = 1.2566370614359172;  // µH/m, 0.4π

// µs, one switching period at F kHz.
inline double SwitchingPeriod(double F) {
  return 1000 / F;
}

// A, the current the inductor carries on average at a supply end where the
// converter draws Iin: the output current I2 of a step-down converter, the
// input current of a step-up one.
inline double AverageInductorCurrent(Converter converter, double I2, double Iin) {
  return converter == Converter::StepDown ? I2 : Iin;
}

// A/m, the field of N turns carrying I (A) around a magnetic path of le mm.
inline double FieldStrength(double N, double I, double le) {
  return N * I / le * 1000;
}

// A, the current at which N turns make the field H (A/m) around a path of
// le mm: FieldStrength the other way round.
inline double CurrentForField(double H, double N, double le) {
  return H * le / (N * 1000);
}

// µH per turn², of a core of relative permeability mu with the section Ae
// (mm²) and the path le (mm): μ0·μ·Ae/le is in nH per turn².
inline double InductanceFactor(double mu, double Ae, double le) {
  return kMu0 * mu * Ae / le / 1000;
}

// A, RMS of a current ramp from Ia up to Ia + dI.
inline double RampRms(double Ia, double dI) {
  return std::sqrt(Ia * dI + Ia * Ia + dI * dI / 3);
}

// A, RMS of a ripple of dI (A) peak to peak about its mean: a triangle,
// dI / (2√3).
inline double TriangleRms(double dI) {
  return dI * 0.5 * std::sqrt(1.0 / 3);
}

// mm, the skin depth of copper at F kHz. For copper near 20 °C
// (ρ ≈ 1.72·10⁻⁸ Ω·m) δ = 66 mm / √(f/Hz); with f in kHz that is
// 66 / √1000 = 2.0871 over √F.
inline double SkinDepth(double F) {
  return 2.0871 / std::sqrt(F);
}

// The resistivity of copper at T (°C) over that at 20 °C.
inline double CopperResistivityRatio(double T) {
  return 1 + 0.00428 * (T - 20);  // 1/°C
}

// mm², the section of a round wire of diameter d (mm).
inline double CircleArea(double d) {
  return std::numbers::pi * d * d / 4;
}

// cm³, the cylinder a wound ring of outer diameter ODw and height Hw (mm)
// takes.
inline double WoundVolume(double ODw, double Hw) {
  return std::numbers::pi / 4 * ODw * ODw * Hw / 1000;
}

}  // namespace velmora
