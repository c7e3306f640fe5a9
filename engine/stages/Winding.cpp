#include "Winding.h"

#include <climits>
#include <cmath>
#include <numbers>

#include "Counts.h"
#include "Formulas.h"
#include "WireTable.h"

namespace velmora {
namespace {

using std::numbers::pi;

constexpr double kMaxCount = INT_MAX;

// The room one wire takes in a layer: its insulated diameter and 15 % for
// wires that never lie perfectly side by side.
constexpr double kPitchPerDiameter = 1.15;

// The largest standard size.
const WireSize& LargestWire() {
  return WireTable().back();
}

// With the desired diameter: limits it, rounds it up to a standard size and
// takes as many strands as current density and ripple need.
WireChoice ChooseDesiredWire(const Design& design, const DesignResults& r, Calculation& out) {
  double dprov = design.dprov;  // mm
  if (dprov > LargestWire().bare) dprov = LargestWire().bare;
  out.desiredDiameter = dprov;
  WireChoice choice;
  choice.wire = wire_by_diameter(dprov);
  const double standard = WireTable()[choice.wire].bare;
  out.diameterReplaced = standard != dprov;
  dprov = standard;
  const double A1 = CircleArea(dprov);  // mm², from the diameter, not the table
  choice.Aeff = EffectiveArea(dprov, r.delta);
  const double Nj = r.Aneed / A1;                       // strands for the current density
  const double Nac = (r.Iac / design.j) / choice.Aeff;  // strands for the ripple
  double Nr = Nj > Nac ? Nj : Nac;
  if (!(Nr >= 1)) Nr = 1;
  choice.Ns = StrandsOfDesiredWire(Nr);
  return choice;
}

}  // namespace

double EffectiveArea(double d, double delta) {
  return 2 * delta >= d ? CircleArea(d) : pi * delta * (d - delta);
}

void ComputeNeededCopper(double j, DesignResults& r) {
  r.Iac = TriangleRms(r.dImax);    // A
  r.Aneed = (r.Irms + r.Iac) / j;  // mm², the two currents added
}

int StrandsOfDesiredWire(double Nr) {
  const double whole = std::floor(Nr);
  return SaturatingInt(Nr / whole > 1.1 ? whole + 1 : whole);
}

WireChoice ChooseWireAutomatically(double Aneed, double Iac, double j, double delta) {
  const double required = Iac / j;            // mm² of effective copper for the ripple
  const double largest = LargestWire().area;  // mm²
  double Ns = std::ceil(Aneed > largest ? Aneed / largest : 1);
  WireChoice choice;
  for (;;) {
    if (Ns > kMaxCount) Ns = kMaxCount;
    choice.wire = wire_by_area(Aneed / Ns);
    choice.Aeff = EffectiveArea(WireTable()[choice.wire].bare, delta);
    // A requirement that is not a number ends the search as well.
    if (!(Ns * choice.Aeff < required) || Ns >= kMaxCount) break;
    // Each round adds at least one strand, so that rounding cannot repeat a
    // round.
    const double next = std::ceil(required / choice.Aeff);
    Ns = next > Ns ? next : Ns + 1;
  }
  choice.Ns = SaturatingInt(Ns);
  return choice;
}

void ChooseWire(const Design& design, const CoreGeometry& core, Calculation& out) {
  DesignResults& r = out.results;
  const WireChoice choice = design.desiredWire ? ChooseDesiredWire(design, r, out)
                                               : ChooseWireAutomatically(r.Aneed, r.Iac, design.j, r.delta);
  const WireSize& size = WireTable()[choice.wire];
  r.wire = choice.wire;
  r.Ns = choice.Ns;
  r.Aeff = choice.Aeff;
  r.dw = size.bare;
  r.Astrand = size.area;
  r.Acu = r.Ns * r.Astrand;           // mm²
  r.Jmax = (r.Irms + r.Iac) / r.Acu;  // A/mm²
  r.fill = r.N * r.Acu / core.An;
}

void LayWinding(const CoreGeometry& core, DesignResults& r) {
  r.pitch = kPitchPerDiameter * WireTable()[r.wire].insulated;  // mm
  const double p = r.pitch;
  r.layers.clear();
  // The bare stack: the perimeter of the cross-section of all its rings.
  const double stackH = core.rings * core.H;  // mm
  r.layers.push_back({0, 2 * stackH + core.OD - core.ID});
  long long Nfit = 0;
  double D = core.ID;  // mm, free diameter of the hole
  // A hole that holds more wires than an int counts needs no further layers.
  for (int s = 1; p <= D && Nfit < INT_MAX; ++s) {
    const double previous = r.layers.back().turn_len;
    const double f = p / (D - p);
    WindingLayer layer;
    if (f > 0 && f <= 1) {
      // Circles of diameter p side by side along the inside of a circle of
      // diameter D.
      layer.count = SaturatingInt(pi / std::asin(f));
      layer.turn_len = previous + (s % 2 == 1 ? 4 : 2) * p;
    } else if (p < D) {  // narrower than two pitches: one wire in the middle
      layer.count = 1;
      layer.turn_len = previous + 2 * p;
    }
    r.layers.push_back(layer);
    Nfit += layer.count;
    D -= 2 * p;
  }
  r.layers.push_back({0, 0});
  r.Nfit = Nfit < INT_MAX ? static_cast<int>(Nfit) : INT_MAX;
}

bool WindingFits(DesignResults& r) {
  const long long passes = static_cast<long long>(r.N) * r.Ns;
  r.passes = passes < INT_MAX ? static_cast<int>(passes) : INT_MAX;
  return passes <= r.Nfit;
}

}  // namespace velmora
