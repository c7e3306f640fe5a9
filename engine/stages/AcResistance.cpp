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
// Above this both ratios are 1 to the last bit, and the exponentials would
// overflow on the way for a far larger Δ.
constexpr double kLargeDelta = 40;

}  // namespace

double DowellFactor(double Delta, double m) {
  const double proximity = 2 * (m * m - 1) / 3;
  if (Delta < kSmallDelta) return 1 + (5 * m * m - 1) * std::pow(Delta, 4) / 45;
  if (Delta > kLargeDelta) return Delta * (1 + proximity);
  // sinh and cosh from one exponential, sin and cos of 2Δ from those of Δ.
  const double e = std::exp(Delta), e2 = e * e;
  const double s = std::sin(Delta), c = std::cos(Delta);
  const double skin = (e2 - 1 / e2 + 4 * s * c) / (e2 + 1 / e2 - 2 * (c * c - s * s));
  const double layers = (e - 1 / e - 2 * s) / (e + 1 / e + 2 * c);
  return Delta * (skin + proximity * layers);
}

HarmonicValues DowellFactors(double d, double pitch, int m, double F) {
  const double h = std::sqrt(pi) / 2 * d;                         // mm, the square strand of the same section
  const double Delta1 = h / SkinDepth(F) * std::sqrt(h / pitch);  // at the fundamental
  HarmonicValues Fr{};
  for (int n = 1; n <= kRippleHarmonics; ++n) Fr[n - 1] = DowellFactor(Delta1 * std::sqrt(n), m);
  return Fr;
}

double RippleHarmonic(int n, double dI, double D) {
  return dI * std::abs(std::sin(n * pi * D)) / (n * n * pi * pi * D * (1 - D));
}

HarmonicValues RippleMeanSquares(double dI, double D) {
  // sin((n + 1)x) = 2·cos x·sin nx − sin((n − 1)x), x = πD.
  const double x = pi * D, twoCos = 2 * std::cos(x);
  const double amplitude = dI / (pi * pi * D * (1 - D));  // A, over |sin nπD|/n²
  HarmonicValues squares{};
  double before = 0, sine = std::sin(x);
  for (int n = 1; n <= kRippleHarmonics; ++n) {
    const double In = amplitude * sine / (n * n);
    squares[n - 1] = In * In / 2;
    const double next = twoCos * sine - before;
    before = sine;
    sine = next;
  }
  return squares;
}

}  // namespace velmora
