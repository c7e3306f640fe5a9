#pragma once
// Flux density at the peak current, the AC flux swing, the specific core loss
// and the current-limit setting.

#include "Calculation.h"

namespace velmora {

// mW/cm³ at the flux amplitude Bac (T) and F (kHz), by the material's loss
// family.
double SpecificCoreLoss(const CoreMaterial& m, double Bac, double F);

// mW/cm³ of a power-law fit at the flux amplitude Bac (T) and F (kHz).
double PowerLawCoreLoss(const PowerLawLoss& fit, double Bac, double F);

// Fills Hpk, Bpk, Bac, Pv and Ilimit; F in kHz. With `lossfit` the Kool Mu
// rows take the maker's current data (CurrentKoolMuLoss).
void ComputeFluxAndCoreLoss(const MaterialCurve& material, const CoreGeometry& core, double F, DesignResults& r,
                            bool lossfit = false);

// PcoreFit: the core loss by the maker's current data of a Kool Mu row at
// Bac and F (kHz), whatever lossfit; 0 for the other rows.
void ComputeCurrentFitLoss(const MaterialCurve& material, const CoreGeometry& core, double F, DesignResults& r);

}  // namespace velmora
