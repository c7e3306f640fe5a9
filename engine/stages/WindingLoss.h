#pragma once
// Wire length and resistance, the wound ring's size and surface, the losses
// and the temperature rise.

#include "Calculation.h"

namespace velmora {

// From the layer table of the layout, passes, Ns, Astrand, Irms and Pv: fills
// wireLength, Aocc, ODw, Hw, Sw, Pcore, and Rw, Pw, Ptot and dT after five
// temperature rounds.
void ComputeWindingLoss(const CoreGeometry& core, DesignResults& r);

}  // namespace velmora
