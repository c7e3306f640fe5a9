#include "WindingLoss.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "AcResistance.h"
#include "Formulas.h"

namespace velmora {
namespace {

using std::numbers::pi;

constexpr int kTemperatureRounds = 5;
constexpr double kRho20 = 0.0175;  // Ω·mm²/m, copper at 20 °C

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

// Ω, all strands in parallel, the copper at the ambient Ta plus dT (°C).
double WindingResistance(double dT, double Ta, double wireLength, double Astrand, int Ns) {
  return kRho20 * CopperResistivityRatio(dT + Ta) * wireLength / Astrand / Ns;
}

// °C, from the loss density in mW/cm² of the wound ring's surface: the usual
// fit for toroids in still air, ΔT = (P/S)^0.833 with P in mW and S in cm².
double TemperatureRise(double Ptot, double Sw) {
  return std::pow(1000 * Ptot / Sw, 0.833);
}

// One supply end's currents as the AC resistance sees them: the DC part
// squared and the harmonics' mean squares.
struct RippleEnd {
  double Idc2 = 0;  // A²
  HarmonicValues squares{};
};

RippleEnd RippleAt(const Design& design, double Iin, double dI, double D) {
  const double Idc = AverageInductorCurrent(design.converter, design.I2, Iin);
  return {Idc * Idc, RippleMeanSquares(dI, D)};
}

// The AC loss at the supply end where it is larger, the end whose loss the
// winding carries, as Irms² is without the option.
struct AcSquares {
  double loss = 0;   // A²: Idc² + Σ Fr,n·In²/2, times Rdc the winding loss
  double added = 0;  // A²: Σ (Fr,n − 1)·In²/2, what the factors add
};

AcSquares AcLossSquares(const HarmonicValues& Fr, const RippleEnd& atUmin, const RippleEnd& atUmax) {
  const auto end = [&Fr](const RippleEnd& e) {
    AcSquares sum{e.Idc2, 0};
    for (int n = 0; n < kRippleHarmonics; ++n) {
      sum.loss += Fr[n] * e.squares[n];
      sum.added += (Fr[n] - 1) * e.squares[n];
    }
    return sum;
  };
  const AcSquares min = end(atUmin), max = end(atUmax);
  return max.loss > min.loss ? max : min;
}

}  // namespace

void ComputeWindingLoss(const CoreGeometry& core, const Design& design, DesignResults& r, const HarmonicValues* Fr) {
  LastLayer last;
  r.wireLength = PassesLength(r, core.ID, last) / r.Ns / 1000;  // m, one strand
  r.Aocc = OccupiedArea(r, core.ID, last);
  r.ODw = WoundOuterDiameter(core.OD, r.Aocc);
  r.Hw = WoundHeight(core.rings * core.H, core.OD, r.Aocc);
  r.Sw = CoolingSurface(r.ODw, r.Hw);
  r.Pcore = r.Pv * core.Ve / 1000;  // W

  // The factors do not change with the temperature: the AC loss is so many
  // times Rdc, whatever Rdc becomes.
  const AcSquares ac = Fr ? AcLossSquares(*Fr, RippleAt(design, r.Iin_Umin, r.dI_Umin, r.D_Umin),
                                          RippleAt(design, r.Iin_Umax, r.dI_Umax, r.D_Umax))
                          : AcSquares{};
  r.RacRdc = Fr ? (*Fr)[0] : 0;

  // The resistance grows with the temperature it causes: a fixed five rounds.
  r.dT = 0;
  for (int i = 0; i < kTemperatureRounds; ++i) {
    r.Rw = WindingResistance(r.dT, design.options.Ta, r.wireLength, r.Astrand, r.Ns);
    r.Pw = Fr ? r.Rw * ac.loss : r.Rw * r.Irms * r.Irms;  // W
    r.Ptot = r.Pcore + r.Pw;
    r.dT = TemperatureRise(r.Ptot, r.Sw);
  }
  r.Tw = design.options.Ta + r.dT;
  r.Pac = r.Rw * ac.added;
}

int FilledLayers(const DesignResults& r) {
  if (r.layers.size() < 2) return 0;
  LastLayer last;
  PassesLength(r, 0, last);
  return static_cast<int>(last.s);
}

std::vector<int> TurnsPerLayer(const DesignResults& r) {
  std::vector<int> turns;
  const int layers = FilledLayers(r);
  if (layers == 0 || r.Ns < 1) return turns;
  long long end = 0;      // passes up to the end of the layer
  long long counted = 0;  // turns ended in the layers before
  for (int s = 1; s <= layers; ++s) {
    end = s == layers ? r.passes : end + r.layers[static_cast<std::size_t>(s)].count;
    const long long ended = end / r.Ns;
    turns.push_back(static_cast<int>(ended - counted));
    counted = ended;
  }
  return turns;
}

double ColdResistance(const DesignResults& r) {
  if (r.Ns < 1 || !(r.Astrand > 0)) return 0;
  return kRho20 * r.wireLength / r.Astrand / r.Ns;
}

void ComputeWindingLoss(const CoreGeometry& core, DesignResults& r) {
  ComputeWindingLoss(core, Design{}, r);
}

void CheckCoreAging(const CoreMaterial& material, DesignResults& r) {
  // The organic binder of iron powder ages with time at temperature and the
  // core loss rises for good (the iron-powder makers' thermal-aging notes);
  // from about 85 °C on that shortens a product's life.
  r.coreAging = material.family == LossFamily::ironPowder && r.Tw >= kCoreAgingTemperature;
}

double SwitchingLoss(double Uoff, double I, double tsw, double F) {
  return 0.5 * Uoff * I * tsw * F * 1e-6;  // ns × kHz = 10⁻⁶
}

void ComputeConverterLoss(const Design& d, DesignResults& r) {
  r.Psw = r.Pconv = 0;
  if (d.options.tsw == 0) return;
  const bool stepDown = d.converter == Converter::StepDown;
  // The switch turns off against the output plus the diode in a step-up
  // converter, against the supply in a step-down one, and carries the
  // inductor's average current.
  const auto end = [&](double U, double Iin, double& Psw) {
    Psw = SwitchingLoss(stepDown ? U : d.U2 + d.Ud, AverageInductorCurrent(d.converter, d.I2, Iin), d.options.tsw, d.F);
    // The conduction loss of the switch and the diode: what the efficiency
    // row leaves of the input power.
    return r.Ptot + Psw + (U * Iin - d.U2 * d.I2);
  };
  double PswUmin = 0, PswUmax = 0;
  const double atUmin = end(d.Umin, r.Iin_Umin, PswUmin);
  const double atUmax = end(d.Umax, r.Iin_Umax, PswUmax);
  r.Pconv = std::max(atUmin, atUmax);
  r.Psw = atUmax > atUmin ? PswUmax : PswUmin;
}

}  // namespace velmora
