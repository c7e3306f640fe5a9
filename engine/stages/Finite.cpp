#include "Finite.h"

#include <cmath>
#include <limits>
#include <span>

namespace velmora {
namespace {

using enum InputField;

// The inputs a value comes from.
enum class From { Converter, Anything, Ae, ID, AeLe, Ring, OuterRing };

constexpr InputField kConverter[] = {Umin, Umax, U2, I2, Irip, F, Rds, Unas, Ud};
constexpr InputField kAnything[] = {Umin, Umax, U2, I2, Irip, F, Rds, Unas, Ud, j, dprov, OD, ID, H, Ae, le};
constexpr InputField kAe[] = {Ae};
constexpr InputField kID[] = {ID};
constexpr InputField kAeLe[] = {Ae, le};
constexpr InputField kRing[] = {H, OD, ID};
constexpr InputField kOuterRing[] = {OD, ID};

std::span<const InputField> Inputs(From from) {
  switch (from) {
    case From::Converter:
      return kConverter;
    case From::Anything:
      return kAnything;
    case From::Ae:
      return kAe;
    case From::ID:
      return kID;
    case From::AeLe:
      return kAeLe;
    case From::Ring:
      return kRing;
    case From::OuterRing:
      return kOuterRing;
  }
  return {};
}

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
    case None:
      break;
  }
  return 0;
}

// Of the inputs a value comes from, the one farthest from 1 in orders of
// magnitude.
InputField Source(const Design& d, const CoreGeometry& ring, From from) {
  InputField source = None;
  double most = -1;
  for (const InputField field : Inputs(from)) {
    const double v = Input(d, ring, field);
    const double orders = v == 0 ? 0 : std::abs(std::log2(std::abs(v)));
    if (orders > most) {
      most = orders;
      source = field;
    }
  }
  return source;
}

bool Finite(double v) {
  return std::abs(v) <= std::numeric_limits<double>::max();  // NaN fails the comparison
}

struct Watched {
  double DesignResults::*value;
  From from;
};

using R = DesignResults;
constexpr Watched kOperatingPoint[] = {
    {&R::Usw_Umin, From::Converter}, {&R::Usw_Umax, From::Converter}, {&R::D_Umin, From::Converter},
    {&R::D_Umax, From::Converter},   {&R::Iin_Umin, From::Converter}, {&R::Iin_Umax, From::Converter},
    {&R::VT_Umin, From::Converter},  {&R::VT_Umax, From::Converter},  {&R::VTmax, From::Converter},
    {&R::Lreq, From::Converter},     {&R::Idc, From::Converter}};
constexpr Watched kMagnetics[] = {
    {&R::AL0, From::AeLe}, {&R::AL, From::AeLe}, {&R::L, From::AeLe}, {&R::L0, From::AeLe}};
constexpr Watched kCurrents[] = {
    {&R::dI_Umin, From::Anything},   {&R::dI_Umax, From::Anything},   {&R::dImax, From::Anything},
    {&R::Ipk_Umin, From::Anything},  {&R::Ipk_Umax, From::Anything},  {&R::Ipk, From::Anything},
    {&R::Irms_Umin, From::Anything}, {&R::Irms_Umax, From::Anything}, {&R::Irms, From::Anything},
    {&R::Icap_Umin, From::Anything}, {&R::Icap_Umax, From::Anything}, {&R::Icap, From::Anything},
    {&R::eff_Umin, From::Anything},  {&R::eff_Umax, From::Anything}};
constexpr Watched kFlux[] = {
    {&R::Hpk, From::Anything}, {&R::Bpk, From::Anything}, {&R::Bac, From::Anything}, {&R::Pv, From::Anything}};
constexpr Watched kWinding[] = {{&R::Iac, From::Anything}, {&R::Aneed, From::Anything}, {&R::Aeff, From::Anything},
                                {&R::Acu, From::Anything}, {&R::Jmax, From::Anything},  {&R::fill, From::Anything}};
constexpr Watched kLosses[] = {{&R::wireLength, From::Ring}, {&R::Aocc, From::ID},     {&R::ODw, From::OuterRing},
                               {&R::Hw, From::Ring},         {&R::Sw, From::Ring},     {&R::Pcore, From::Anything},
                               {&R::Rw, From::Anything},     {&R::Pw, From::Anything}, {&R::Ptot, From::Anything},
                               {&R::dT, From::Anything}};

// The values of one stage, and where they come from.
struct StageValues {
  Stage stage;
  std::span<const Watched> results;
};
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
  for (const Watched& w : stage.results)
    if (!Finite(r.*w.value)) return Source(d, g, w.from);
  switch (stage.stage) {
    case Stage::Stack:
      if (!Finite(g.AeTotal)) return Source(d, g, From::Ae);
      if (!Finite(g.An)) return Source(d, g, From::ID);
      if (!Finite(g.Ve)) return Source(d, g, From::AeLe);
      break;
    case Stage::Flux:
      // Below the curve's first point the peak flux reads 0 and the limit is
      // infinite: no limit, not an overflow.
      if (r.Bpk != 0 && !Finite(r.Ilimit)) return Source(d, g, From::Anything);
      break;
    case Stage::Layout:
      // The turns grow longer layer by layer: the first and the last tell.
      if (!Finite(r.layers.front().turn_len) || !Finite(r.layers[r.layers.size() - 2].turn_len))
        return Source(d, g, From::Ring);
      break;
    default:
      break;
  }
  return None;
}

}  // namespace

NonFinite FirstNonFinite(const Design& design, const Calculation& calc, Stage upTo) {
  for (const StageValues& stage : kStages) {
    if (stage.stage > upTo) break;
    if (const InputField from = FirstOfStage(design, calc, stage); from != None) return {stage.stage, from};
  }
  return {};
}

}  // namespace velmora
