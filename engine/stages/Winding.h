#pragma once
// The winding: wire size and strands, the layers it lies in inside the ring's
// hole, and whether the turns fit.

#include "Calculation.h"

namespace velmora {

// mm², the part of a strand of bare diameter d (mm) that carries the ripple
// current: the whole section, or a ring one skin depth delta (mm) deep.
double EffectiveArea(double d, double delta);

// Fills Iac, the RMS of the ripple, and Aneed, the copper the winding needs at
// j (A/mm²).
void ComputeNeededCopper(double j, DesignResults& r);

// Strands for a requirement of Nr >= 1 strands of the desired wire: a
// fraction up to a tenth of the whole part is dropped.
int StrandsOfDesiredWire(double Nr);

struct WireChoice {
  int wire = 0;  // row of the wire table
  int Ns = 1;
  double Aeff = 0;  // mm², per strand
};

// The standard size and strands for Aneed (mm²) such that the strands'
// effective area carries the ripple current Iac (A) at j (A/mm²).
WireChoice ChooseWireAutomatically(double Aneed, double Iac, double j, double delta);

// The wire choice in either mode, then Acu, Jmax and fill. With the desired
// wire it records the limited desired diameter and whether the standard size
// replaced it in `out`.
void ChooseWire(const Design& design, const CoreGeometry& core, Calculation& out);

// Lays wires of row r.wire layer by layer into the hole down to its centre:
// fills pitch, layers and Nfit.
void LayWinding(const CoreGeometry& core, DesignResults& r);

// Sets passes; true when the passes fit through the hole.
bool WindingFits(DesignResults& r);

}  // namespace velmora
