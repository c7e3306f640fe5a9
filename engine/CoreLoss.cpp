#include "CoreLoss.h"

#include <cmath>

#include "Magnetics.h"

namespace velmora {

double FluxAtField(const CoreMaterial& m, const DesignResults& r, double Hpk) {
  if (std::isnan(Hpk)) return Hpk;
  if (Hpk < 100) return 0;
  // Points past the end belong to no curve of this material (or to an earlier
  // one).
  const int end = CurveEndPoint(m);
  const double g = Hpk / 100;
  return g >= end ? r.Bcurve[end] : r.Bcurve[static_cast<int>(g)];
}

double SpecificCoreLoss(const CoreMaterial& m, double Bac, double F) {
  const auto& k = m.k;
  if (m.family == LossFamily::ironPowder)
    return 1000 * F / (k[0] / std::pow(Bac, 3) + k[1] / std::pow(Bac, 2.3) + k[2] / std::pow(Bac, 1.65)) +
           k[3] * F * F * Bac * Bac;
  return k[0] * std::pow(Bac, k[1]) * std::pow(F, k[2]);
}

void ComputeFluxAndCoreLoss(const CoreMaterial& m, const CoreGeometry& core, double F, DesignResults& r) {
  r.Hpk = r.N * r.Ipk / core.le * 1000;        // A/m
  r.Bpk = FluxAtField(m, r, r.Hpk);            // T
  r.Bac = r.VTmax / core.AeTotal / r.N * 0.5;  // T: V·µs over mm² is T
  r.Pv = SpecificCoreLoss(m, r.Bac, F);        // mW/cm³
  r.Ilimit = r.Bend / r.Bpk * r.Ipk;           // A
}

}  // namespace velmora
