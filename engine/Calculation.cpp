/*
 * Runs one design calculation as a fixed chain of stages that fill out.results, and records in out
 * where the run stopped and why. Three caches in the Calculation object let repeated runs skip
 * work: the operating point keyed by SameConverter, the layer table keyed by LaidWinding, and
 * Dowell's factors keyed by wire, layers and F. The end lambda lets FirstNonFinite turn any stop
 * into TooLarge at the stage that made the bad value.
 */
#include "Calculation.h"

#include <bit>
#include <cstdint>

#include "AcResistance.h"
#include "CoreLoss.h"
#include "Finite.h"
#include "Formulas.h"
#include "InputCheck.h"
#include "Magnetics.h"
#include "OperatingPoint.h"
#include "Winding.h"
#include "WindingLoss.h"

namespace velmora {
namespace {

// Compares bit patterns rather than values, so a cache hit needs identical inputs. Two identical
// NaNs match, while 0.0 and -0.0 do not.
bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Everything the operating point depends on.
bool SameConverter(const Design& a, const Design& b) {
  // Current density, ring count, wire settings and options are left out, so a search that varies
  // only those reuses the solved operating point.
  return a.converter == b.converter && a.drop == b.drop && SameBits(a.Umin, b.Umin) && SameBits(a.Umax, b.Umax) &&
         SameBits(a.U2, b.U2) && SameBits(a.I2, b.I2) && SameBits(a.Irip, b.Irip) && SameBits(a.F, b.F) &&
         SameBits(a.Rds, b.Rds) && SameBits(a.Unas, b.Unas) && SameBits(a.Ud, b.Ud);
}

constexpr OptionRange kOptionRanges[] = {
    {InputField::ALtol, &CalcOptions::ALtol, 0, 50},
    {InputField::Ta, &CalcOptions::Ta, -60, 200},
    {InputField::tsw, &CalcOptions::tsw, 0, 10000},
};

// Dowell's factors of the winding laid in `r` at F: computed once per wire,
// layer count and frequency.
const std::array<double, kRippleHarmonics>& AcFactorsOf(double F, const DesignResults& r, Calculation& out) {
  // The cache is replaced whenever the wire, the layer count or F (compared bitwise) differs. The
  // returned reference points into out.acFactors.
  const int layers = FilledLayers(r);
  auto& cached = out.acFactors;
  if (!cached || cached->wire != r.wire || cached->layers != layers || !SameBits(cached->F, F))
    cached = Calculation::AcFactors{r.wire, layers, F, DowellFactors(r.dw, r.pitch, layers, F)};
  return cached->Fr;
}

}  // namespace

std::span<const OptionRange> OptionRanges() {
  return kOptionRanges;
}

InputField OptionOutOfRange(const CalcOptions& options) {
  // The negated test counts NaN as out of range, since NaN fails both comparisons.
  for (const OptionRange& range : kOptionRanges)
    if (const double v = options.*range.value; !(v >= range.min && v <= range.max)) return range.field;
  return InputField::None;
}

// NaN fails both comparisons and is returned unchanged. For example, 0.4 gives 1, 250 gives 200
// and 35 stays 35.
double LimitedRipple(double Irip) {
  if (Irip < 1) return 1;
  if (Irip > 200) return 200;
  return Irip;
}

void Calculate(const Design& design, const CoreGeometry& ring, const MaterialCurve& material, Calculation& out) {
  DesignResults& r = out.results;
  const auto stop = [&](Stage stage, Stop why, InputField field = InputField::None) {
    out.reached = stage;
    // A TooLarge stop past Inputs comes from the non-finite check after the stage finished its
    // work, so that stage counts as done. An Inputs refusal never does.
    out.stageDone = why == Stop::None || (why == Stop::TooLarge && stage != Stage::Inputs);
    out.stop = why;
    out.field = field;
  };
  // A value that is no finite number refuses the run at the stage that made
  // it, before any stop of a later stage.
  const auto end = [&](Stage stage, Stop why, Stage checkedUpTo) {
    // Values up to checkedUpTo are scanned, and any non-finite one replaces the stage's own stop.
    if (const NonFinite first = FirstNonFinite(design, out, checkedUpTo); first.from != InputField::None)
      return stop(first.stage, Stop::TooLarge, first.from);
    stop(stage, why);
  };
  out.core.OD = ring.OD;
  out.core.ID = ring.ID;
  out.core.H = ring.H;
  out.core.Ae = ring.Ae;
  out.core.le = ring.le;
  out.core.rings = design.rings;
  out.desiredDiameter = 0;
  out.diameterReplaced = false;

  // Computed before any check, so delta is filled even when the inputs are refused.
  r.delta = SkinDepth(design.F);
  const double ripple = LimitedRipple(design.Irip);
  if (const Refusal refusal = CheckInputs(design, ripple, out.core); refusal.stop != Stop::None)
    return stop(Stage::Inputs, refusal.stop, refusal.field);
  if (const InputField option = OptionOutOfRange(design.options); option != InputField::None)
    return stop(Stage::Inputs, Stop::OptionOutOfRange, option);

  // The stored design copy is the cache key. A cached stop is replayed on the next line just as a
  // fresh one would be.
  if (!out.solved || !SameConverter(out.solved->design, design))
    out.solved = Calculation::SolvedConverter{design, SolveOperatingPoint(design, ripple, r)};
  if (out.solved->stop != Stop::None) return stop(Stage::OperatingPoint, out.solved->stop);

  PrepareStack(design.rings, out.core);
  r.Bcurve = material.Points();
  r.Bend = material.Bend();
  // Because checkedUpTo is Stack, a non-finite stack value outranks the field stop.
  if (!FindTurns(material, out.core, r, design.options.ALtol))
    return end(Stage::Magnetics, Stop::FieldTooHigh, Stage::Stack);

  ComputeWoundCurrents(design, r);
  ComputeFluxAndCoreLoss(material, out.core, design.F, r, design.options.lossfit);
  ComputePeakInductance(material, out.core, r, design.options.ALtol);
  if (out.shownValues) {
    ComputeSaturationMargin(material, out.core, r);
    ComputeCurrentFitLoss(material, out.core, design.F, r);
  }
  ComputeNeededCopper(design.j, r);
  ChooseWire(design, out.core, out);
  const Calculation::LaidWinding winding{out.core.OD, out.core.ID, out.core.H, out.core.rings, r.wire};
  // The layout is redone only when the ring size, stack or wire changes.
  if (out.laid != winding) {
    LayWinding(out.core, r);
    out.laid = winding;
  }
  if (!WindingFits(r)) return end(Stage::Layout, Stop::NoFit, Stage::Layout);

  ComputeWindingLoss(out.core, design, r, design.options.acloss ? &AcFactorsOf(design.F, r, out) : nullptr);
  ComputeConverterLoss(design, r);
  CheckCoreAging(material.Row(), r);
  // A finished run still goes through end, so a non-finite loss becomes a TooLarge stop at its
  // stage.
  end(Stage::Losses, Stop::None, Stage::Losses);
}

}  // namespace velmora
