/*
 * Turns a DesignResults into the window's texts. PresentResults writes formatted values into
 * ControlTexts by control id and rebuilds every tooltip kept in PresentationState. In Rds(on) mode
 * it also writes the computed drop back into the inputs. Each tooltip builder returns an empty
 * string when its option is off or its value is missing. InductanceTip joins tip1037 with
 * inductanceChecks, so both reflect the last PresentResults call.
 */
#include "Presentation.h"

#include <cmath>
#include <initializer_list>

#include "Cp1251.h"
#include "Labels.h"
#include "NumberText.h"

namespace velmora {

// Until the first PresentResults these three tooltips hold only their labels.
PresentationState::PresentationState()
    : tip1037(label::kPermeability), tip1043(label::kAcFlux), tip1132(label::kRmsCurrents) {}

std::string InductanceTip(const PresentationState& state) {
  // While inductanceChecks is empty, the tip is tip1037 alone, with no trailing newline.
  if (state.inductanceChecks.empty()) return state.tip1037;
  return state.tip1037 + "\n" + state.inductanceChecks;
}

std::string RmsCurrentsTip(const DesignResults& r) {
  std::string tip(label::kRmsCurrents);
  // Each line starts on a new line with every word followed by a space, then the amperes, a space
  // and the unit.
  const auto line = [&tip](std::initializer_list<std::string_view> words, double amperes, std::string_view unit) {
    tip += '\n';
    for (const std::string_view word : words) (tip += word) += ' ';
    (tip += FormatFixed(amperes, 3)) += ' ';
    tip += unit;
  };
  line({label::kOfChokeAt, label::kSupplyVoltage, label::kAtUmin}, r.Irms_Umin, label::kAmpere);
  line({label::kOfChokeAt, label::kSupplyVoltage, label::kAtUmax}, r.Irms_Umax, label::kAmpere);
  // The larger of the two, as the capacitor's row shows it.
  const std::string largest = std::string("(").append(label::kAtUmax).append(")");
  line({label::kOfOutputCapacitor, largest}, r.Icap, label::kCapacitorAmpere);
  return tip;
}

// The list is built once on first call and returned by reference, so callers share the one static
// vector.
const std::vector<int>& BlankedControls() {
  using namespace ctl;
  // In the order the window blanks them.
  static const std::vector<int> controls = {
      kLreq,    kLreqUnit, kL,       kLUnit,   kL0,         kL0Unit,               //
      kN,       kNs,       kDw,      kFill,    kJmax,       kWireLength, kRw,      //
      kBpk,     kPcore,    kPw,      kPtot,    kDT,                                //
      kIinUmin, kIinUmax,  kIpkUmin, kIpkUmax, kRippleUmin, kRippleUmax, kIlimit,  //
      kDUmin,   kDUmax,    kEffUmin, kEffUmax, kIcap,
  };
  return controls;
}

namespace {

// A value's text and its unit.
struct Shown {
  std::string value;
  std::string_view unit;
};

// The unit is chosen on the unrounded value, so 999.9996 µH stays in µH and
// reads "1000.000".
Shown Inductance(double uH) {
  // Switches to mH at 1000 µH, for example 2500 µH gives "2.500" in mH.
  if (uH >= 1000) return {FormatFixed(uH / 1000, 3), "мГн"_w};
  return {FormatFixed(uH, 3), "мкГн"_w};
}

void WriteInductance(double uH, int valueId, int unitId, ControlTexts& texts) {
  const Shown shown = Inductance(uH);
  texts[valueId] = shown.value;
  texts[unitId] = shown.unit;
}

// The inductance with its unit, as a tooltip shows it.
std::string InductanceText(double uH) {
  const Shown shown = Inductance(uH);
  return shown.value + " " + std::string(shown.unit);
}

// "<label>\n<value> <unit>", the tooltips' way of showing a value.
std::string TipValue(std::string_view label, std::string_view value, std::string_view unit = {}) {
  std::string tip(label);
  (tip += '\n') += value;
  // With no unit nothing trails the value, not even a space.
  if (!unit.empty()) (tip += ' ') += unit;
  return tip;
}

// "(93.3 % от требуемой)": a ratio in per cent of what `of` names.
std::string ShareOf(double ratio, std::string_view of) {
  return "(" + FormatFixed(ratio * 100, 1) + " % " + std::string(of) + ")";
}

// A value of ILreq's: "более" before it when the current lies past the
// curve's end.
std::string PastCurve(const DesignResults& r, std::string value) {
  return r.ILreqPastCurve ? std::string(label::kMoreThan) + " " + value : value;
}

void WriteResistance(double ohm, ControlTexts& texts) {
  // Above 1 Ω the value stays in Ω; above 1 mΩ it is shown in mΩ, so 0.0125 gives 12.5; anything
  // else, zero and negative included, is shown in µΩ.
  if (ohm > 1) {
    texts[ctl::kRw] = FormatFixed(ohm, 3);
    texts[ctl::kRwUnit] = "Ом"_w;
  } else if (ohm > 0.001) {
    texts[ctl::kRw] = FormatFixed(ohm * 1000, 3);
    texts[ctl::kRwUnit] = "мОм"_w;
  } else {
    texts[ctl::kRw] = FormatFixed(ohm * 1e6, 3);
    texts[ctl::kRwUnit] = "мкОм"_w;
  }
}

}  // namespace

// Lists only the options that differ from a default-constructed CalcOptions; acloss and lossfit
// are listed whenever they are set. With nothing listed it returns an empty string. The first part
// follows the label after a space and the rest follow ", ", so ALtol 5 and acloss give the label,
// then the tolerance part, ", " and the ac-loss label.
std::string OptionsInForce(const CalcOptions& options) {
  const CalcOptions plain;
  std::vector<std::string> parts;
  const auto value = [](std::string_view name, double v, std::string_view unit) {
    return std::string(name) + " " + FormatRoundTrip(v) + " " + std::string(unit);
  };
  if (options.ALtol != plain.ALtol) parts.push_back(value(label::kALTolerance, options.ALtol, "%"));
  if (options.Ta != plain.Ta) parts.push_back(value("Ta", options.Ta, label::kCelsius));
  if (options.acloss) parts.emplace_back(label::kAcLossOption);
  if (options.lossfit) parts.emplace_back(label::kLossfitOption);
  if (options.tsw != plain.tsw) parts.push_back(value("tsw", options.tsw, label::kNanoseconds));
  if (parts.empty()) return {};
  std::string line(label::kOptionsInForce);
  for (std::size_t i = 0; i < parts.size(); ++i) (line += i == 0 ? " " : ", ") += parts[i];
  return line;
}

std::string InductanceChecks(const DesignResults& r, const CalcOptions& options) {
  std::string tip;
  // The tolerance range is shown only for a positive ALtol and ends with its own newline. Each
  // later line is joined with a leading '\n', so the tip never ends with a newline.
  if (options.ALtol > 0) {
    tip = std::string(label::kInductanceAtTolerance) + FormatRoundTrip(options.ALtol) + " %\n";
    tip.append(label::kFrom).append(" ").append(InductanceText(r.Lmin)).append(" ");
    tip.append(label::kTo).append(" ").append(InductanceText(r.Lmax)).append("\n");
  }
  tip += TipValue(label::kPeakInductance, InductanceText(r.Lpk), ShareOf(r.LpkRatio, label::kOfRequired));
  if (options.ALtol > 0)
    (tip += '\n') +=
        TipValue(label::kPeakInductanceAtLeastAL, InductanceText(r.LpkMin), ShareOf(r.LpkMinRatio, label::kOfRequired));
  // PastCurve is applied to both the current and its margin, so both carry "более" when ILreq lies
  // past the curve.
  std::string current = RequiredInductanceCurrentText(r) + " " + std::string(label::kAmpere) + " (" +
                        RequiredInductanceMarginText(r) + " % " + std::string(label::kOfPeakCurrent) + ")";
  if (r.ILreqPastCurve) current.append(", ").append(label::kPastCurve);
  return (tip += '\n') += TipValue(label::kCurrentAtRequired, current);
}

std::string RequiredInductanceCurrentText(const DesignResults& r) {
  return PastCurve(r, FormatFixed(r.ILreq, 3));
}

std::string RequiredInductanceMarginText(const DesignResults& r) {
  return PastCurve(r, FormatFixed(r.ILreqMargin * 100, 1));
}

std::string CurrentLimitTip(const DesignResults& r) {
  // Empty when Ilimit is not finite; otherwise LIlimit is shown as a share of Lreq.
  if (!std::isfinite(r.Ilimit)) return {};
  return std::string(label::kAtThisCurrent) + " " + InductanceText(r.LIlimit) + " " +
         ShareOf(r.LIlimit / r.Lreq, label::kOfRequired);
}

std::string CurrentDensityTip(const DesignResults& r) {
  return TipValue(label::kRmsCurrentDensity, FormatFixed(r.Irms / r.Acu, 3), label::kCurrentDensityUnit);
}

std::string CoreLossTip(const DesignResults& r, const CalcOptions& options) {
  // Empty when lossfit is on or PcoreFit is not above zero, which also covers NaN. Pcore 1.1 W
  // over a fit of 1.0 W gives above = 10, shown as "more by 10.0 %"; a negative value takes the
  // "less" words and its absolute value.
  if (options.lossfit || !(r.PcoreFit > 0)) return {};
  const double above = (r.Pcore / r.PcoreFit - 1) * 100;  // %
  return TipValue(label::kCurrentKoolMuLoss, FormatFixed(r.PcoreFit, 3), label::kWatt) + "\n" +
         std::string(above >= 0 ? label::kShownMoreBy : label::kShownLessBy) + " " + FormatFixed(std::abs(above), 1) +
         " %";
}

std::string WindingLossTip(const DesignResults& r, const CalcOptions& options) {
  if (!options.acloss) return {};
  return TipValue(label::kAcLossAdded, FormatFixed(r.Pac, 3), label::kWatt) + "\n" +
         TipValue(label::kAcResistanceFactor, FormatFixed(r.RacRdc, 2));
}

std::string TotalLossTip(const DesignResults& r, const CalcOptions& options) {
  // Written as !(tsw > 0) so that a NaN tsw also yields no tooltip.
  if (!(options.tsw > 0)) return {};
  return TipValue(label::kSwitchingLoss, FormatFixed(r.Psw, 3), label::kWatt) + "\n(" +
         std::string(label::kSwitchingLossScope) + ")\n" +
         TipValue(label::kConverterLoss, FormatFixed(r.Pconv, 3), label::kWatt);
}

std::string TemperatureTip(const DesignResults& r) {
  std::string tip = TipValue(label::kWindingTemperature, FormatFixed(r.Tw, 0), label::kCelsius);
  // The aging line is added only for aging cores; AgingWarning itself also returns empty
  // otherwise.
  if (r.coreAging) (tip += '\n') += AgingWarning(r);
  return tip;
}

std::string AgingWarning(const DesignResults& r) {
  if (!r.coreAging) return {};
  std::string text(label::kWindingTemperature);
  text.append(" ").append(FormatFixed(r.Tw, 0)).append(" ").append(label::kCelsius).append(": ");
  text.append(label::kIronPowderAges).append(" ").append(FormatRoundTrip(kCoreAgingTemperature)).append(" ");
  return text.append(label::kCelsius).append(" ").append(label::kAndAbove);
}

// Mutates `inputs` as well as `texts` and `state`. The control texts are written first, then the
// tooltips. The options are read from `inputs` only after the Unas rewrite.
void PresentResults(const DesignResults& r, DesignInputs& inputs, ControlTexts& texts, PresentationState& state) {
  using namespace ctl;
  WriteInductance(r.Lreq, kLreq, kLreqUnit, texts);
  WriteInductance(r.L, kL, kLUnit, texts);
  WriteInductance(r.L0, kL0, kL0Unit, texts);
  // In Rds(on) mode the disabled Unas field shows the drop the run computed.
  if (inputs.rds == 1) inputs.Unas = FormatFixed(r.Usw_Umin > r.Usw_Umax ? r.Usw_Umin : r.Usw_Umax, 3);
  texts[kN] = FormatInt(r.N);
  texts[kDw] = FormatFixed(r.dw, 2);
  texts[kNs] = FormatInt(r.Ns);
  // These two are kept in state rather than in a control, and tip1037 below reads them, so they
  // must be set before it.
  state.permeability = FormatFixed(r.mu, 1);
  state.inductanceFactor = FormatFixed(r.AL * 1000, 1);  // nH per turn²
  state.acFlux = FormatFixed(r.Bac, 3);
  texts[kBpk] = FormatFixed(r.Bpk, 3);
  texts[kIinUmin] = FormatFixed(r.Iin_Umin, 3);
  texts[kIinUmax] = FormatFixed(r.Iin_Umax, 3);
  texts[kIpkUmin] = FormatFixed(r.Ipk_Umin, 3);
  texts[kIpkUmax] = FormatFixed(r.Ipk_Umax, 3);
  texts[kIlimit] = FormatFixed(r.Ilimit, 3);
  texts[kDUmin] = FormatFixed(r.D_Umin, 4);
  texts[kDUmax] = FormatFixed(r.D_Umax, 4);
  texts[kIcap] = FormatFixed(r.Icap, 3);
  texts[kEffUmin] = FormatFixed(r.eff_Umin, 2);
  texts[kEffUmax] = FormatFixed(r.eff_Umax, 2);
  texts[kFill] = FormatFixed(r.fill, 3);
  texts[kJmax] = FormatFixed(r.Jmax, 3);
  texts[kPcore] = FormatFixed(r.Pcore, 3);
  texts[kPw] = FormatFixed(r.Pw, 3);
  texts[kPtot] = FormatFixed(r.Ptot, 3);
  texts[kDT] = FormatFixed(r.dT, 0);
  texts[kWireLength] = FormatFixed(r.wireLength, 3);
  WriteResistance(r.Rw, texts);

  state.tip1037 = std::string(label::kInductanceFactor) + "\n" + state.inductanceFactor + "\n" +
                  std::string(label::kPermeability) + "\n" + state.permeability;
  // The unit is a Latin T here, unlike the Cyrillic label beside field 1043.
  state.tip1043 = std::string(label::kAcFlux) + " " + state.acFlux + " T";
  state.tip1132 = RmsCurrentsTip(r);

  const CalcOptions options = OptionsOf(inputs);
  state.inductanceChecks = InductanceChecks(r, options);
  state.tip1107 = WindingLossTip(r, options);
  state.tip1108 = TotalLossTip(r, options);
  state.tip1109 = TemperatureTip(r);
  state.tip1010 = CurrentLimitTip(r);
  state.tip1008 = CurrentDensityTip(r);
  state.tip1105 = CoreLossTip(r, options);
}

}  // namespace velmora
