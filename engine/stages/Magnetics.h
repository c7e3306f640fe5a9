#pragma once
// The stack, and the turns that reach the required inductance while the
// permeability falls under DC bias.

#include "Calculation.h"

namespace velmora {

// The stack of `rings` rings on `core` (0 is one ring): rings, AeTotal, An
// and Ve.
void PrepareStack(int rings, CoreGeometry& core);

// Ten turn rounds under the bias r.Idc towards r.Lreq, sized on the least
// AL of the tolerance ALtol (%); fills N, Hdc, mu, AL, AL0, L and L0 (at the
// nominal AL), Lmin and Lmax. False when the bias field leaves the curve (N
// and Hdc then hold the failing round's values).
bool FindTurns(const MaterialCurve& material, const CoreGeometry& core, DesignResults& r, double ALtol = 0);

// Lpk and LpkRatio: the N turns with the permeability at the peak field Hpk;
// LpkMin and LpkMinRatio at the least AL of the tolerance ALtol (%).
void ComputePeakInductance(const MaterialCurve& material, const CoreGeometry& core, DesignResults& r, double ALtol = 0);

// How far the current may rise: ILreq, ILreqMargin and ILreqPastCurve for
// the N turns, and LIlimit at the current limit Ilimit.
void ComputeSaturationMargin(const MaterialCurve& material, const CoreGeometry& core, DesignResults& r);

}  // namespace velmora
