/*
 * Checks each stage's results for values that are not finite and, for the first one found, names
 * the input most likely to blame. Each stage has a table of result members and the inputs they are
 * built from. FirstNonFinite walks the stages in order and stops at the first failure. Within that
 * stage, Source picks the input whose value lies farthest from 1 in orders of magnitude. The
 * Stack, Flux and Layout stages add checks that do not fit a table.
 */
#include "Finite.h"

#include <cmath>
#include <limits>
#include <span>

namespace velmora {
namespace {

using enum InputField;

// The inputs a value may come from.
constexpr InputField kConverter[] = {Umin, Umax, U2, I2, Irip, F, Rds, Unas, Ud};
// Values built from the whole design may come from any numeric input. The ring count is not among
// these.
constexpr InputField kAnything[] = {Umin, Umax, U2, I2, Irip, F, Rds, Unas, Ud, j, dprov, OD, ID, H, Ae, le};
constexpr InputField kAe[] = {Ae};
constexpr InputField kID[] = {ID};
constexpr InputField kAeLe[] = {Ae, le};
constexpr InputField kRing[] = {H, OD, ID};
constexpr InputField kOuterRing[] = {OD, ID};

// Maps a field to its typed value, taking the ring fields from the core geometry. None, or any
// field the switch does not handle, gives 0.
double Input(const Design& d, const CoreGeometry& ring, InputField field) {
  switch (field) {
    case Umin:
      return d.Umin;
    case Umax:
      return d.Umax;
    case U2:
      return d.U2;
    case I2:
      return d.I2;
    case Irip:
      return d.Irip;
    case F:
      return d.F;
    case Rds:
      return d.Rds;
    case Unas:
      return d.Unas;
    case Ud:
      return d.Ud;
    case j:
      return d.j;
    case dprov:
      return d.dprov;
    case OD:
      return ring.OD;
    case ID:
      return ring.ID;
    case H:
      return ring.H;
    case Ae:
      return ring.Ae;
    case le:
      return ring.le;
    case rings:
      return d.rings;
    case ALtol:
      return d.options.ALtol;
    case Ta:
      return d.options.Ta;
    case tsw:
      return d.options.tsw;
    case None:
      break;
  }
  return 0;
}

// Of the inputs a value comes from, the one farthest from 1 in orders of
// magnitude.
InputField Source(const Design& d, const CoreGeometry& ring, std::span<const InputField> from) {
  // Starting `most` at −1 means the first field wins even at 0 orders, so some field is always
  // named when `from` is not empty. A tie keeps the earlier field.
  InputField source = None;
  double most = -1;
  for (const InputField field : from) {
    const double v = Input(d, ring, field);
    // Zero counts as 0 orders, the same as 1, since log2 0 is −∞. For example, with 1000 (about
    // 9.97 orders) and 0.01 (about 6.64), the 1000 is named. A NaN input compares false and is
    // never chosen.
    const double orders = v == 0 ? 0 : std::abs(std::log2(std::abs(v)));
    if (orders > most) {
      most = orders;
      source = field;
    }
  }
  return source;
}

// Infinities exceed the largest double and fail the test; NaN fails it too.
bool Finite(double v) {
  return std::abs(v) <= std::numeric_limits<double>::max();  // NaN fails the comparison
}

// A result, given as a member pointer into DesignResults, paired with the inputs it is derived
// from.
struct Watched {
  double DesignResults::*value;
  std::span<const InputField> from;
};

using R = DesignResults;
constexpr Watched kOperatingPoint[] = {
    {&R::Usw_Umin, kConverter}, {&R::Usw_Umax, kConverter}, {&R::D_Umin, kConverter},  {&R::D_Umax, kConverter},
    {&R::Iin_Umin, kConverter}, {&R::Iin_Umax, kConverter}, {&R::VT_Umin, kConverter}, {&R::VT_Umax, kConverter},
    {&R::VTmax, kConverter},    {&R::Lreq, kConverter},     {&R::Idc, kConverter}};
constexpr Watched kMagnetics[] = {{&R::AL0, kAeLe}, {&R::AL, kAeLe},   {&R::L, kAeLe},
                                  {&R::L0, kAeLe},  {&R::Lmin, kAeLe}, {&R::Lmax, kAeLe}};
constexpr Watched kCurrents[] = {{&R::dI_Umin, kAnything},   {&R::dI_Umax, kAnything},   {&R::dImax, kAnything},
                                 {&R::Ipk_Umin, kAnything},  {&R::Ipk_Umax, kAnything},  {&R::Ipk, kAnything},
                                 {&R::Irms_Umin, kAnything}, {&R::Irms_Umax, kAnything}, {&R::Irms, kAnything},
                                 {&R::Icap_Umin, kAnything}, {&R::Icap_Umax, kAnything}, {&R::Icap, kAnything},
                                 {&R::eff_Umin, kAnything},  {&R::eff_Umax, kAnything}};
constexpr Watched kFlux[] = {
    {&R::Hpk, kAnything}, {&R::Bpk, kAnything}, {&R::Bac, kAnything}, {&R::Pv, kAnything}, {&R::Lpk, kAnything}};
constexpr Watched kWinding[] = {{&R::Iac, kAnything}, {&R::Aneed, kAnything}, {&R::Aeff, kAnything},
                                {&R::Acu, kAnything}, {&R::Jmax, kAnything},  {&R::fill, kAnything}};
constexpr Watched kLosses[] = {
    {&R::wireLength, kRing}, {&R::Aocc, kID},      {&R::ODw, kOuterRing}, {&R::Hw, kRing},       {&R::Sw, kRing},
    {&R::Pcore, kAnything},  {&R::Rw, kAnything},  {&R::Pw, kAnything},   {&R::Ptot, kAnything}, {&R::dT, kAnything},
    {&R::Tw, kAnything},     {&R::Pac, kAnything}, {&R::Psw, kAnything},  {&R::Pconv, kAnything}};

// The values of one stage, and where they come from.
struct StageValues {
  Stage stage;
  std::span<const Watched> results;
};
// Must follow the order of Stage, because FirstNonFinite breaks at the first stage past `upTo`.
// Stack and Layout have no table entries and are checked only in FirstOfStage's switch.
constexpr StageValues kStages[] = {{Stage::OperatingPoint, kOperatingPoint},
                                   {Stage::Stack, {}},
                                   {Stage::Magnetics, kMagnetics},
                                   {Stage::Currents, kCurrents},
                                   {Stage::Flux, kFlux},
                                   {Stage::Winding, kWinding},
                                   {Stage::Layout, {}},
                                   {Stage::Losses, kLosses}};

// The source of the first value of `stage` that is not finite, or None.
InputField FirstOfStage(const Design& d, const Calculation& c, const StageValues& stage) {
  const DesignResults& r = c.results;
  const CoreGeometry& g = c.core;
  // Results are checked in table order, and only the first value that is not finite decides the
  // source.
  for (const Watched& w : stage.results)
    if (!Finite(r.*w.value)) return Source(d, g, w.from);
  switch (stage.stage) {
    case Stage::Stack:
      if (!Finite(g.AeTotal)) return Source(d, g, kAe);
      if (!Finite(g.An)) return Source(d, g, kID);
      if (!Finite(g.Ve)) return Source(d, g, kAeLe);
      break;
    case Stage::Flux:
      // A peak field too weak for any flux (none, or one whose flux
      // underflows) leaves the limit infinite: no limit, not an overflow.
      if (r.Bpk != 0 && !Finite(r.Ilimit)) return Source(d, g, kAnything);
      break;
    case Stage::Layout:
      // The turns grow longer layer by layer: the first and the last tell.
      if (!Finite(r.layers.front().turn_len) || !Finite(r.layers[r.layers.size() - 2].turn_len))
        return Source(d, g, kRing);
      break;
    default:
      break;
  }
  return None;
}

}  // namespace

// Returns the failing stage and its source field. When every checked value up to `upTo` is finite,
// it returns a value-initialised NonFinite.
NonFinite FirstNonFinite(const Design& design, const Calculation& calc, Stage upTo) {
  for (const StageValues& stage : kStages) {
    if (stage.stage > upTo) break;
    if (const InputField from = FirstOfStage(design, calc, stage); from != None) return {stage.stage, from};
  }
  return {};
}

}  // namespace velmora
