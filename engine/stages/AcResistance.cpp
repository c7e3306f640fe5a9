#include "AcResistance.h"

#include <cmath>
#include <numbers>

#include "Formulas.h"

namespace velmora {
namespace {

using std::numbers::pi;

// Below this Δ the closed form loses its digits to cosh 2Δ − cos 2Δ; the
// factor is 1 + (5m² − 1)·Δ⁴/45 there to far better than a double holds.
constexpr double kSmallDelta = 1e-3;
// Above this both ratios are 1 to the last bit, and sinh would overflow on
// the way for a far larger Δ.
constexpr double kLargeDelta = 40;

}  // namespace

double DowellFactor(double Delta, double m) {
  const double proximity = 2 * (m * m - 1) / 3;
  if (Delta < kSmallDelta) return 1 + (5 * m * m - 1) * std::pow(Delta, 4) / 45;
  if (Delta > kLargeDelta) return Delta * (1 + proximity);
  const double x = 2 * Delta;
  const double skin = (std::sinh(x) + std::sin(x)) / (std::cosh(x) - std::cos(x));
  const double layers = (std::sinh(Delta) - std::sin(Delta)) / (std::cosh(Delta) + std::cos(Delta));
  return Delta * (skin + proximity * layers);
}

double RippleHarmonic(int n, double dI, double D) {
  return dI * std::abs(std::sin(n * pi * D)) / (n * n * pi * pi * D * (1 - D));
}

std::array<double, kRippleHarmonics> DowellFactors(double d, double pitch, int m, double F) {
  const double h = std::sqrt(pi) / 2 * d;  // mm, the square strand of the same section
  const double eta = h / pitch;
  const double delta = SkinDepth(F);  // mm at the fundamental
  std::array<double, kRippleHarmonics> Fr{};
  for (int n = 1; n <= kRippleHarmonics; ++n) Fr[n - 1] = DowellFactor(h / (delta / std::sqrt(n)) * std::sqrt(eta), m);
  return Fr;
}

RippleSquares RippleSquaresOf(const std::array<double, kRippleHarmonics>& Fr, double dI, double D) {
  RippleSquares sum;
  for (int n = 1; n <= kRippleHarmonics; ++n) {
    const double In = RippleHarmonic(n, dI, D);
    const double square = In * In / 2;  // the harmonic's mean square
    sum.ac += Fr[n - 1] * square;
    sum.dc += square;
  }
  return sum;
}

}  // namespace velmora
