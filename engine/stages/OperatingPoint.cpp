#include "OperatingPoint.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "Formulas.h"

namespace velmora {
namespace {

constexpr int kRounds = 20;
constexpr double kMinOnTime = 0.1;  // µs
constexpr double kMaxDuty = 0.9;

bool StepDown(const Design& d) {
  return d.converter == Converter::StepDown;
}

double DutyRatio(bool stepDown, double U, double Usw, double U2, double Ud) {
  return stepDown ? (U2 + Ud) / (U + Ud - Usw) : (U2 + Ud - U) / (U2 + Ud - Usw);
}

// A: the inductor carries the output current in the step-down converter.
double InputCurrent(bool stepDown, double D, double I2) {
  return stepDown ? D * I2 : I2 / (1 - D);
}

// V·µs across the inductor during the on-time.
double VoltSeconds(bool stepDown, double D, double U, double Usw, double U2, double F) {
  return stepDown ? D * (U - Usw - U2) * SwitchingPeriod(F) : D * (U - Usw) * SwitchingPeriod(F);
}

// A, RMS output-capacitor current of the step-up converter: it delivers I2
// during the on-time and takes the diode current minus I2 during the off-time.
double StepUpCapacitorRms(double I2, double D, double Ia, double Ipk, double dI) {
  if (Ia > I2) {
    const double a = Ia - I2;
    return std::sqrt(I2 * I2 * D + (a * dI + a * a + dI * dI / 3) * (1 - D));
  }
  return std::sqrt(I2 * I2 * D + (std::pow(Ipk - I2, 3) + std::pow(I2 - Ia, 3)) * (1 - D) / dI / 3);
}

// The same bits: a round that gives back the currents it started from would
// repeat itself to the last round.
bool Same(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace

Stop SolveOperatingPoint(const Design& d, double Irip, DesignResults& r) {
  const bool stepDown = StepDown(d);
  const bool fromRds = d.drop == SwitchDrop::FromRds;
  const double ripple = Irip / 100;  // fraction of the average inductor current

  // Every run starts from zero current and the saturation voltage.
  r.Iin_Umin = r.Iin_Umax = 0;
  r.Usw_Umin = r.Usw_Umax = d.Unas;
  for (int round = 0; round < kRounds; ++round) {
    if (fromRds) {
      r.Usw_Umin = d.Rds * r.Iin_Umin;
      r.Usw_Umax = d.Rds * r.Iin_Umax;
    }
    r.D_Umin = DutyRatio(stepDown, d.Umin, r.Usw_Umin, d.U2, d.Ud);
    r.D_Umax = DutyRatio(stepDown, d.Umax, r.Usw_Umax, d.U2, d.Ud);
    if (r.D_Umax * SwitchingPeriod(d.F) < kMinOnTime) return Stop::OutputTooLow;
    if (r.D_Umin > kMaxDuty) return Stop::OutputTooHigh;
    const double Iin_Umin = InputCurrent(stepDown, r.D_Umin, d.I2);
    const double Iin_Umax = InputCurrent(stepDown, r.D_Umax, d.I2);
    const bool settled = Same(Iin_Umin, r.Iin_Umin) && Same(Iin_Umax, r.Iin_Umax);
    r.Iin_Umin = Iin_Umin;
    r.Iin_Umax = Iin_Umax;
    if (settled) break;
  }

  r.VT_Umin = VoltSeconds(stepDown, r.D_Umin, d.Umin, r.Usw_Umin, d.U2, d.F);
  r.VT_Umax = VoltSeconds(stepDown, r.D_Umax, d.Umax, r.Usw_Umax, d.U2, d.F);
  r.VTmax = std::max(r.VT_Umin, r.VT_Umax);
  if (stepDown) {
    r.Lreq = r.VTmax / (ripple * d.I2);  // µH
    r.Idc = d.I2;
  } else {
    // The larger of the two required inductances; a tie takes the Umax side.
    if (r.VT_Umin * r.Iin_Umax / r.VT_Umax > r.Iin_Umin)
      r.Lreq = r.VT_Umin / (ripple * r.Iin_Umin);
    else
      r.Lreq = r.VT_Umax / (ripple * r.Iin_Umax);
    r.Idc = r.Iin_Umin;
  }
  return Stop::None;
}

void ComputeWoundCurrents(const Design& d, DesignResults& r) {
  r.dI_Umin = r.VT_Umin / r.L;
  r.dI_Umax = r.VT_Umax / r.L;
  r.Ipk_Umin = AverageInductorCurrent(d.converter, d.I2, r.Iin_Umin) + r.dI_Umin / 2;
  r.Ipk_Umax = AverageInductorCurrent(d.converter, d.I2, r.Iin_Umax) + r.dI_Umax / 2;
  const double Ia_Umin = r.Ipk_Umin - r.dI_Umin;  // valley
  const double Ia_Umax = r.Ipk_Umax - r.dI_Umax;
  r.Irms_Umin = RampRms(Ia_Umin, r.dI_Umin);
  r.Irms_Umax = RampRms(Ia_Umax, r.dI_Umax);
  r.Irms = std::max(r.Irms_Umin, r.Irms_Umax);
  r.Ipk = std::max(r.Ipk_Umin, r.Ipk_Umax);
  r.dImax = std::max(r.dI_Umin, r.dI_Umax);

  if (StepDown(d)) {
    r.Icap = TriangleRms(r.dImax);
  } else {
    r.Icap_Umin = StepUpCapacitorRms(d.I2, r.D_Umin, Ia_Umin, r.Ipk_Umin, r.dI_Umin);
    r.Icap_Umax = StepUpCapacitorRms(d.I2, r.D_Umax, Ia_Umax, r.Ipk_Umax, r.dI_Umax);
    r.Icap = std::max(r.Icap_Umin, r.Icap_Umax);
  }

  // %, only the switch and diode drops count.
  r.eff_Umin = d.U2 * d.I2 * 100 / d.Umin / r.Iin_Umin;
  r.eff_Umax = d.U2 * d.I2 * 100 / d.Umax / r.Iin_Umax;
}

}  // namespace velmora
