#pragma once
// Flux density at the peak current, the AC flux swing, the specific core loss
// and the current-limit setting.

#include "CoreGeometry.h"
#include "DesignResults.h"
#include "Materials.h"

namespace velmora {

// T: the curve point at or below Hpk (A/m), never past the material's last
// computed point; 0 below 100 A/m.
double FluxAtField(const CoreMaterial& m, const DesignResults& r, double Hpk);

// mW/cm³ at the flux amplitude Bac (T) and F (kHz), by the material's loss
// family.
double SpecificCoreLoss(const CoreMaterial& m, double Bac, double F);

// Fills Hpk, Bpk, Bac, Pv and Ilimit; F in kHz.
void ComputeFluxAndCoreLoss(const CoreMaterial& m, const CoreGeometry& core, double F, DesignResults& r);

}  // namespace velmora
