#include "MaterialCurve.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "CallerError.h"
#include "Formulas.h"

namespace velmora {
namespace {

constexpr int kLastGridIndex = 9;  // c9, at 25600 A/m

// 2^(k−1): the grid field 100·2^(k−1) A/m of point k >= 1 in steps of 100 A/m.
constexpr std::array<double, kLastGridIndex> kGridSteps = {1, 2, 4, 8, 16, 32, 64, 128, 256};

// The grid segment k of a field of `steps` >= 1 steps of 100 A/m, between the
// points k and k + 1 (2^(k−1) <= steps < 2^k), or 9 past the last point: what
// ⌊log2 steps⌋ + 1 gives with the library's log2. That log2 is no exact
// function, and a few units in the last place below a power of two it can
// round up to it; only there it is called, elsewhere the exponent of `steps`
// is the answer, without a logarithm.
int GridSegment(double steps) {
  const auto bits = std::bit_cast<std::uint64_t>(steps);
  const int e = static_cast<int>(bits >> 52 & 0x7FF) - 1023;  // ⌊log2 steps⌋, steps being normal and positive
  if (e >= kLastGridIndex - 1) return kLastGridIndex;
  const double next = kGridSteps[e + 1];
  if (next - steps > next * 0x1p-45) return e + 1;
  const double octaves = std::log2(steps);
  return octaves >= kLastGridIndex - 1 ? kLastGridIndex : static_cast<int>(octaves) + 1;
}

// 2^−(k−1), so that scaling by a grid field multiplies (exactly, as the
// division would) instead of dividing.
constexpr std::array<double, kLastGridIndex> kInverseGridSteps = {1,       0.5,      0.25,      0.125,     0.0625,
                                                                  0.03125, 0.015625, 0.0078125, 0.00390625};

// T per unit of μ0·μ (µH/m) over one step of 100 A/m: 100 A/m × 10⁻⁶ H/µH.
constexpr double kStepTesla = 0.0001;

}  // namespace

MaterialCurve::MaterialCurve(const CoreMaterial& row) : row_(row) {
  while (lastGrid_ < kLastGridIndex && row_.rolloff[lastGrid_ + 1] != 0) ++lastGrid_;
  end_ = static_cast<int>(kGridSteps[lastGrid_ - 1]);
  endField_ = kStep * kGridSteps[lastGrid_ - 1];

  // Trapezoid rule over the field, point by point.
  double muPrevious = Permeability(0);
  for (int g = 1; g <= end_; ++g) {
    const double mu = Permeability(kStep * g);
    B_[g] = B_[g - 1] + (kMu0 * mu + kMu0 * muPrevious) * 0.5 * kStepTesla;
    muPrevious = mu;
  }
}

double MaterialCurve::RolloffFactor(double H) const {
  const auto& c = row_.rolloff;
  const double steps = H / kStep;
  if (!(H >= kStep)) return c[0] - steps * (c[0] - c[1]);
  const int k = GridSegment(steps);  // grid points k and k + 1 enclose H
  if (k == kLastGridIndex) return c[kLastGridIndex];
  return c[k] - std::log2(steps * kInverseGridSteps[k - 1]) * (c[k] - c[k + 1]);
}

double MaterialCurve::FieldAtFactor(double factor) const {
  const auto& c = row_.rolloff;
  if (factor >= c[0]) return 0;
  // Segment 0 runs linearly from 0 to 100 A/m; segment k from 100·2^(k−1)
  // A/m, linearly in log2 H, to twice that field. The factors before the
  // segment are above `factor`, so its start is too (NaN gives NaN on the
  // first).
  for (int k = 0; k < lastGrid_; ++k) {
    if (c[k + 1] > factor) continue;
    const double t = (c[k] - factor) / (c[k] - c[k + 1]);  // of the segment, 0..1
    return k == 0 ? kStep * t : kStep * kGridSteps[k - 1] * std::exp2(t);
  }
  return std::numeric_limits<double>::infinity();
}

double MaterialCurve::FluxAt(double H) const {
  if (std::isnan(H)) return H;
  // Below the first point the flux rises along the curve's first interval, at
  // the mean permeability the trapezoid gives it there, so that a weak peak
  // field has a flux and the current limit a finite value.
  if (H < kStep) return H > 0 ? B_[1] * (H / kStep) : 0;
  const double g = H / kStep;
  return g >= end_ ? B_[end_] : B_[static_cast<int>(g)];
}

const MaterialCurve& CatalogueCurve(const CoreMaterial& row) {
  static const std::vector<MaterialCurve> curves = [] {
    std::vector<MaterialCurve> all;
    for (const CoreMaterial& m : MaterialCatalogue()) all.emplace_back(m);
    return all;
  }();
  const auto catalogue = MaterialCatalogue();
  for (std::size_t i = 0; i < catalogue.size(); ++i)
    if (&catalogue[i] == &row) return curves[i];
  Refuse("CatalogueCurve: not a row of the material catalogue");
}

}  // namespace velmora
