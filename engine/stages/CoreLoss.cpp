#include "CoreLoss.h"

#include <cmath>

#include "Formulas.h"

namespace velmora {

double SpecificCoreLoss(const CoreMaterial& m, double Bac, double F) {
  const auto& k = m.k;
  // Iron powder: the loss curve fit iron-powder core makers publish for their
  // mixes, with the exponents 3, 2.3 and 1.65 fixed and k0..k3 fitted per
  // mix (k3 the eddy-current term in F²·B²). Other powders: the usual power
  // law k0·B^k1·F^k2 (Steinmetz) fitted to the maker's curves.
  if (m.family == LossFamily::ironPowder)
    return 1000 * F / (k[0] / std::pow(Bac, 3) + k[1] / std::pow(Bac, 2.3) + k[2] / std::pow(Bac, 1.65)) +
           k[3] * F * F * Bac * Bac;
  return k[0] * std::pow(Bac, k[1]) * std::pow(F, k[2]);
}

double PowerLawCoreLoss(const PowerLawLoss& fit, double Bac, double F) {
  return fit.k * std::pow(Bac, fit.b) * std::pow(F, fit.f);
}

void ComputeFluxAndCoreLoss(const MaterialCurve& material, const CoreGeometry& core, double F, DesignResults& r,
                            bool lossfit) {
  r.Hpk = FieldStrength(r.N, r.Ipk, core.le);  // A/m
  r.Bpk = material.FluxAt(r.Hpk);              // T, no interpolation
  // T: V·µs over mm² is T. Half the swing, the peak AC flux density the
  // makers' loss data take.
  r.Bac = r.VTmax / core.AeTotal / r.N * 0.5;
  const PowerLawLoss* current = lossfit ? CurrentKoolMuLoss(material.Row()) : nullptr;
  r.Pv = current ? PowerLawCoreLoss(*current, r.Bac, F) : SpecificCoreLoss(material.Row(), r.Bac, F);  // mW/cm³
  r.Ilimit = r.Bend / r.Bpk * r.Ipk;                                                                   // A
}

void ComputeCurrentFitLoss(const MaterialCurve& material, const CoreGeometry& core, double F, DesignResults& r) {
  const PowerLawLoss* current = CurrentKoolMuLoss(material.Row());
  r.PcoreFit = current ? PowerLawCoreLoss(*current, r.Bac, F) * core.Ve / 1000 : 0;  // W, as Pcore is formed
}

}  // namespace velmora
