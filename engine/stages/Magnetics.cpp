#include "Magnetics.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "Counts.h"
#include "Formulas.h"

namespace velmora {
namespace {

constexpr int kTurnRounds = 10;

// mm², the window: the same circle as CircleArea, in the order of products
// An has always been shown and stored with, so that it keeps its last digit.
double HoleArea(double ID) {
  return ID * ID * std::numbers::pi * 0.25;
}

// µH, the N turns with the permeability at the field H (A/m). A field past
// the curve's end reads the roll-off as it goes on there: down to the 0 that
// ends the data, or its last value when the data reach 25600 A/m.
double WoundInductance(const MaterialCurve& material, const CoreGeometry& core, int turns, double H) {
  const double N = turns;
  return InductanceFactor(material.Permeability(H), core.AeTotal, core.le) * N * N;
}

}  // namespace

void PrepareStack(int rings, CoreGeometry& core) {
  core.rings = rings == 0 ? 1 : rings;
  core.AeTotal = core.rings * core.Ae;      // mm²
  core.An = HoleArea(core.ID);              // mm²
  core.Ve = core.AeTotal * core.le / 1000;  // cm³
}

bool FindTurns(const MaterialCurve& material, const CoreGeometry& core, DesignResults& r, double ALtol) {
  // The makers size the turns on the least AL of their tolerance, so that
  // every core of the lot reaches the inductance. At 0 % the factor is
  // exactly 1 and the turns are those of the nominal AL.
  const double least = 1 - ALtol / 100;
  const double mu_i = material.Row().mu_i;
  r.mu = mu_i;
  r.AL0 = InductanceFactor(mu_i, core.AeTotal, core.le);
  r.AL = r.AL0;
  double N = 0;
  for (int round = 0; round < kTurnRounds; ++round) {
    const double previous = N;
    N = std::ceil(std::sqrt(r.Lreq / (r.AL * least)));  // turns, a double until the field is known
    // The same turns again: this round and every later one repeat the last.
    if (round > 0 && std::bit_cast<std::uint64_t>(N) == std::bit_cast<std::uint64_t>(previous)) break;
    r.N = SaturatingInt(N);
    r.Hdc = FieldStrength(N, r.Idc, core.le);
    if (!material.InRange(r.Hdc)) return false;
    r.mu = material.Permeability(r.Hdc);
    r.AL = InductanceFactor(r.mu, core.AeTotal, core.le);
  }
  r.L = r.AL * N * N;    // µH
  r.L0 = r.AL0 * N * N;  // µH
  r.Lmin = r.L * least;
  r.Lmax = r.L * (1 + ALtol / 100);
  return true;
}

void ComputePeakInductance(const MaterialCurve& material, const CoreGeometry& core, DesignResults& r, double ALtol) {
  r.Lpk = WoundInductance(material, core, r.N, r.Hpk);  // µH
  r.LpkRatio = r.Lpk / r.Lreq;
  r.LpkMin = r.Lpk * (1 - ALtol / 100);  // µH
  r.LpkMinRatio = r.LpkMin / r.Lreq;
}

void ComputeSaturationMargin(const MaterialCurve& material, const CoreGeometry& core, DesignResults& r) {
  // L(I) is L0 times the roll-off factor at the field of I, so L falls to
  // Lreq where the factor falls to Lreq / L0.
  double H = material.FieldAtFactor(r.Lreq / r.L0);  // A/m
  r.ILreqPastCurve = std::isinf(H);
  if (r.ILreqPastCurve) H = material.EndField();
  r.ILreq = CurrentForField(H, r.N, core.le);  // A
  r.ILreqMargin = r.ILreq / r.Ipk;
  r.LIlimit = WoundInductance(material, core, r.N, FieldStrength(r.N, r.Ilimit, core.le));  // µH
}

}  // namespace velmora
