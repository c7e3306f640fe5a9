#pragma once
// A core material with its magnetisation curve. The curve depends on the
// catalogue row alone, so each row's curve is integrated once and shared.

#include <array>
#include <span>

#include "Materials.h"

namespace velmora {

class MaterialCurve {
 public:
  static constexpr int kPoints = 257;   // B at H = 0, 100, ..., 25600 A/m
  static constexpr double kStep = 100;  // A/m between the points; the roll-off grid's first field

  // Integrates the curve of `row` from 0 up to the end of its roll-off data.
  explicit MaterialCurve(const CoreMaterial& row);

  const CoreMaterial& Row() const { return row_; }

  // muRel, the roll-off factor at H (A/m): linear below 100 A/m, linear in
  // log H between the grid points 100·2^(k−1) A/m above. The last grid
  // point's value from 25600 A/m on.
  double RolloffFactor(double H) const;

  // The relative permeability at H (A/m): mu_i × muRel.
  double Permeability(double H) const { return row_.mu_i * RolloffFactor(H); }

  // A/m: the least field at which the roll-off factor falls to `factor`, by
  // the inverse of RolloffFactor's interpolation on the first segment that
  // reaches it; 0 when the factor is c0 or more, an infinity when the curve
  // ends above it (or NaN for NaN).
  double FieldAtFactor(double factor) const;

  // A/m: the grid field of the last non-zero roll-off value. The curve ends
  // there, and a bias field must stay below it.
  double EndField() const { return endField_; }
  bool InRange(double H) const { return H < endField_; }  // NaN is out of range

  // T, the curve from 0 A/m to EndField() in steps of kStep.
  std::span<const double> Points() const { return {B_.data(), static_cast<std::size_t>(end_) + 1}; }
  double Bend() const { return B_[end_]; }

  // T: the curve point at or below H (A/m), never past the end; below the
  // first step the straight line from 0 to that point (µ0 times the
  // interval's mean µ, times H), 0 at and below 0 A/m, NaN for NaN.
  double FluxAt(double H) const;

 private:
  CoreMaterial row_;
  int lastGrid_ = 1;  // k of the last non-zero roll-off value c_k
  double endField_ = kStep;
  int end_ = 1;  // index of the last point
  std::array<double, kPoints> B_{};
};

// The curve of a row of MaterialCatalogue(), integrated on first use and
// shared by every thread. Throws std::invalid_argument for any other row.
const MaterialCurve& CatalogueCurve(const CoreMaterial& row);

}  // namespace velmora
