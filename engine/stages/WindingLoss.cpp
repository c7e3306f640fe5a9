#include "WindingLoss.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace velmora {
namespace {

using std::numbers::pi;

constexpr int kTemperatureRounds = 5;
constexpr double kRho20 = 0.0175;     // Ω·mm²/m, copper at 20 °C
constexpr double kAlphaCu = 0.00428;  // 1/°C
constexpr double kAmbient = 25;       // °C

// Where the passes end: M passes in layer s, inside the free diameter D (mm)
// that the full layers before it leave.
struct LastLayer {
  std::size_t s = 1;
  long long M = 0;
  double D = 0;
};

// mm, the passes filling the layers from the wall inward, each before the next.
double PassesLength(const DesignResults& r, double ID, LastLayer& last) {
  const auto& layers = r.layers;
  last = {1, r.passes, ID};
  double T = 0;
  while (last.s + 1 < layers.size() && last.M > layers[last.s].count) {
    last.M -= layers[last.s].count;
    T += layers[last.s].count * layers[last.s].turn_len;
    ++last.s;
    last.D -= 2 * r.pitch;
  }
  return T + static_cast<double>(last.M) * layers[last.s].turn_len;
}

// mm²: the full layers take the ring between ID and D, the last layer its
// share of the next ring; a lone wire counts as a circle of one pitch.
double OccupiedArea(const DesignResults& r, double ID, const LastLayer& last) {
  const double D = last.D;
  const double p = r.pitch;
  if (last.M > 1) {
    const double inner = D - 2 * p;
    return pi / 4 * (ID * ID - D * D + static_cast<double>(last.M) * (D * D - inner * inner) / r.layers[last.s].count);
  }
  return pi / 4 * (ID * ID - D * D + p * p);
}

// mm: the winding adds around the outside the area it fills in the hole.
double WoundOuterDiameter(double OD, double Aocc) {
  return std::sqrt(OD * OD + 4 * Aocc / pi);
}

// mm, from the height of the whole stack.
double WoundHeight(double stackH, double OD, double Aocc) {
  return stackH + 2 * Aocc / (pi * OD);
}

// cm²: the outer cylinder and two full discs; the hole is not subtracted.
double CoolingSurface(double ODw, double Hw) {
  return pi * (ODw * ODw / 2 + ODw * Hw) / 100;
}

// Ω, all strands in parallel, the copper at the ambient plus dT.
double WindingResistance(double dT, double wireLength, double Astrand, int Ns) {
  return kRho20 * (1 + kAlphaCu * (dT + kAmbient - 20)) * wireLength / Astrand / Ns;
}

// °C, from the loss density in mW/cm² of the wound ring's surface: the usual
// fit for toroids in still air, ΔT = (P/S)^0.833 with P in mW and S in cm².
double TemperatureRise(double Ptot, double Sw) {
  return std::pow(1000 * Ptot / Sw, 0.833);
}

}  // namespace

void ComputeWindingLoss(const CoreGeometry& core, DesignResults& r) {
  LastLayer last;
  r.wireLength = PassesLength(r, core.ID, last) / r.Ns / 1000;  // m, one strand
  r.Aocc = OccupiedArea(r, core.ID, last);
  r.ODw = WoundOuterDiameter(core.OD, r.Aocc);
  r.Hw = WoundHeight(core.rings * core.H, core.OD, r.Aocc);
  r.Sw = CoolingSurface(r.ODw, r.Hw);
  r.Pcore = r.Pv * core.Ve / 1000;  // W

  // The resistance grows with the temperature it causes: a fixed five rounds.
  r.dT = 0;
  for (int i = 0; i < kTemperatureRounds; ++i) {
    r.Rw = WindingResistance(r.dT, r.wireLength, r.Astrand, r.Ns);
    r.Pw = r.Rw * r.Irms * r.Irms;  // W, DC resistance
    r.Ptot = r.Pcore + r.Pw;
    r.dT = TemperatureRise(r.Ptot, r.Sw);
  }
}

}  // namespace velmora
