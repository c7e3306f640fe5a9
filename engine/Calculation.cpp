#include "Calculation.h"

#include <bit>
#include <cstdint>

#include "CoreLoss.h"
#include "Formulas.h"
#include "InputCheck.h"
#include "Magnetics.h"
#include "OperatingPoint.h"
#include "Winding.h"
#include "WindingLoss.h"

namespace velmora {
namespace {

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Everything the operating point depends on.
bool SameConverter(const Design& a, const Design& b) {
  return a.converter == b.converter && a.drop == b.drop && SameBits(a.Umin, b.Umin) && SameBits(a.Umax, b.Umax) &&
         SameBits(a.U2, b.U2) && SameBits(a.I2, b.I2) && SameBits(a.Irip, b.Irip) && SameBits(a.F, b.F) &&
         SameBits(a.Rds, b.Rds) && SameBits(a.Unas, b.Unas) && SameBits(a.Ud, b.Ud);
}

}  // namespace

double LimitedRipple(double Irip) {
  if (Irip < 1) return 1;
  if (Irip > 200) return 200;
  return Irip;
}

void Calculate(const Design& design, const CoreGeometry& ring, const MaterialCurve& material, Calculation& out) {
  DesignResults& r = out.results;
  const auto stop = [&](Stage stage, Stop why, InputField field = InputField::None) {
    out.reached = stage;
    out.stop = why;
    out.field = field;
  };
  out.core.OD = ring.OD;
  out.core.ID = ring.ID;
  out.core.H = ring.H;
  out.core.Ae = ring.Ae;
  out.core.le = ring.le;
  out.core.rings = design.rings;
  out.desiredDiameter = 0;
  out.diameterReplaced = false;

  r.delta = SkinDepth(design.F);
  const double Irip = LimitedRipple(design.Irip);
  if (const Refusal refusal = CheckInputs(design, Irip, out.core); refusal.stop != Stop::None)
    return stop(Stage::Inputs, refusal.stop, refusal.field);

  if (!out.solved || !SameConverter(out.solved->design, design))
    out.solved = Calculation::SolvedConverter{design, SolveOperatingPoint(design, Irip, r)};
  if (out.solved->stop != Stop::None) return stop(Stage::OperatingPoint, out.solved->stop);

  PrepareStack(design.rings, out.core);
  r.Bcurve = material.Points();
  r.Bend = material.Bend();
  if (!FindTurns(material, out.core, r)) return stop(Stage::Magnetics, Stop::FieldTooHigh);

  ComputeWoundCurrents(design, r);
  ComputeFluxAndCoreLoss(material, out.core, design.F, r);
  ComputeNeededCopper(design.j, r);
  ChooseWire(design, out.core, out);
  LayWinding(out.core, r);
  if (!WindingFits(r)) return stop(Stage::Layout, Stop::NoFit);

  ComputeWindingLoss(out.core, r);
  stop(Stage::Losses, Stop::None);
}

}  // namespace velmora
