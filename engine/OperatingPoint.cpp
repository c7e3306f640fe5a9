#include "OperatingPoint.h"

#include <algorithm>
#include <cmath>

#include "NumberText.h"

namespace velmora {
namespace {

constexpr int kIterations = 20;
constexpr double kMinOnTime = 0.1;  // µs
constexpr double kMaxDuty = 0.9;

// µs per switching period, F in kHz.
double Period(double F) {
  return 1000 / F;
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
  return stepDown ? D * (U - Usw - U2) * Period(F) : D * (U - Usw) * Period(F);
}

// A, RMS of a ramp from Ia to Ia + dI.
double RampRms(double Ia, double dI) {
  return std::sqrt(Ia * dI + Ia * Ia + dI * dI / 3);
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

// A, the current the inductor carries on average.
double AverageInductorCurrent(bool stepDown, double I2, double Iin) {
  return stepDown ? I2 : Iin;
}

}  // namespace

OperatingPointCheck SolveOperatingPoint(const DesignInputs& inputs, DesignResults& r) {
  const auto& n = inputs.num;
  const bool stepDown = IsStepDown(inputs);
  const double ripple = n.Irip / 100;  // fraction of the average inductor current

  // Every run starts from zero current and the saturation voltage.
  r.Iin_Umin = r.Iin_Umax = 0;
  r.Usw_Umin = r.Usw_Umax = n.Unas;
  for (int i = 0; i < kIterations; ++i) {
    if (inputs.rds == 1) {
      r.Usw_Umin = n.Rds * r.Iin_Umin;
      r.Usw_Umax = n.Rds * r.Iin_Umax;
    }
    r.D_Umin = DutyRatio(stepDown, n.Umin, r.Usw_Umin, n.U2, n.Ud);
    r.D_Umax = DutyRatio(stepDown, n.Umax, r.Usw_Umax, n.U2, n.Ud);
    if (r.D_Umax * Period(n.F) < kMinOnTime) return OperatingPointCheck::OutputTooLow;
    if (r.D_Umin > kMaxDuty) return OperatingPointCheck::OutputTooHigh;
    r.Iin_Umin = InputCurrent(stepDown, r.D_Umin, n.I2);
    r.Iin_Umax = InputCurrent(stepDown, r.D_Umax, n.I2);
  }

  r.VT_Umin = VoltSeconds(stepDown, r.D_Umin, n.Umin, r.Usw_Umin, n.U2, n.F);
  r.VT_Umax = VoltSeconds(stepDown, r.D_Umax, n.Umax, r.Usw_Umax, n.U2, n.F);
  r.VTmax = std::max(r.VT_Umin, r.VT_Umax);
  if (stepDown) {
    r.Lreq = r.VTmax / (ripple * n.I2);  // µH
    r.Idc = n.I2;
  } else {
    // The larger of the two required inductances; a tie takes the Umax side.
    if (r.VT_Umin * r.Iin_Umax / r.VT_Umax > r.Iin_Umin)
      r.Lreq = r.VT_Umin / (ripple * r.Iin_Umin);
    else
      r.Lreq = r.VT_Umax / (ripple * r.Iin_Umax);
    r.Idc = r.Iin_Umin;
  }
  return OperatingPointCheck::Passed;
}

void ComputeWoundCurrents(const DesignInputs& inputs, DesignResults& r) {
  const auto& n = inputs.num;
  const bool stepDown = IsStepDown(inputs);

  r.dI_Umin = r.VT_Umin / r.L;
  r.dI_Umax = r.VT_Umax / r.L;
  r.Ipk_Umin = AverageInductorCurrent(stepDown, n.I2, r.Iin_Umin) + r.dI_Umin / 2;
  r.Ipk_Umax = AverageInductorCurrent(stepDown, n.I2, r.Iin_Umax) + r.dI_Umax / 2;
  const double Ia_Umin = r.Ipk_Umin - r.dI_Umin;  // valley
  const double Ia_Umax = r.Ipk_Umax - r.dI_Umax;
  r.Irms_Umin = RampRms(Ia_Umin, r.dI_Umin);
  r.Irms_Umax = RampRms(Ia_Umax, r.dI_Umax);
  r.Irms = std::max(r.Irms_Umin, r.Irms_Umax);
  r.Ipk = std::max(r.Ipk_Umin, r.Ipk_Umax);
  r.dImax = std::max(r.dI_Umin, r.dI_Umax);

  if (stepDown) {
    r.Icap = r.dImax * 0.5 / std::sqrt(3.0);
  } else {
    r.Icap_Umin = StepUpCapacitorRms(n.I2, r.D_Umin, Ia_Umin, r.Ipk_Umin, r.dI_Umin);
    r.Icap_Umax = StepUpCapacitorRms(n.I2, r.D_Umax, Ia_Umax, r.Ipk_Umax, r.dI_Umax);
    r.Icap = std::max(r.Icap_Umin, r.Icap_Umax);
  }

  // %, only the switch and diode drops count.
  r.eff_Umin = n.U2 * n.I2 * 100 / n.Umin / r.Iin_Umin;
  r.eff_Umax = n.U2 * n.I2 * 100 / n.Umax / r.Iin_Umax;
}

void WriteRipplePercentages(const DesignInputs& inputs, const DesignResults& r, ControlTexts& texts) {
  const bool stepDown = IsStepDown(inputs);
  const double I2 = inputs.num.I2;
  texts[ctl::kRippleUmin] = FormatFixed(r.dI_Umin / AverageInductorCurrent(stepDown, I2, r.Iin_Umin) * 100, 1);
  texts[ctl::kRippleUmax] = FormatFixed(r.dI_Umax / AverageInductorCurrent(stepDown, I2, r.Iin_Umax) * 100, 1);
}

}  // namespace velmora
