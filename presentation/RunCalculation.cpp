#include <algorithm>
#include <limits>

#include "Formulas.h"
#include "Labels.h"
#include "NumberText.h"
#include "Presentation.h"

namespace velmora {
namespace {

double ConvertText(std::string& text) {
  ReplaceCommas(text);
  return ParseLeadingDouble(text);
}

// The texts the stages of a run rewrite or write, up to where it ended.
void WriteStageTexts(const Design& design, const Calculation& calc, DesignInputs& inputs, ControlTexts& texts,
                     CalcObserver& observer) {
  if (calc.reached <= Stage::OperatingPoint) return;
  if (design.rings == 0) inputs.rings = FormatInt(calc.core.rings);
  texts[ctl::kAn] = FormatFixed(calc.core.An, 1);
  texts[ctl::kVe] = FormatFixed(calc.core.Ve, 2);

  // The ripple in percent of the average inductor current, written before the
  // fit check.
  if (calc.reached <= Stage::Magnetics) return;
  const DesignResults& r = calc.results;
  texts[ctl::kRippleUmin] =
      FormatFixed(r.dI_Umin / AverageInductorCurrent(design.converter, design.I2, r.Iin_Umin) * 100, 1);
  texts[ctl::kRippleUmax] =
      FormatFixed(r.dI_Umax / AverageInductorCurrent(design.converter, design.I2, r.Iin_Umax) * 100, 1);

  // The desired wire: limited to the largest size without a word, replaced by
  // a standard size with a notice; the field shows the diameter in use.
  if (calc.reached <= Stage::Flux || !design.desiredWire) return;
  if (calc.desiredDiameter != design.dprov) inputs.dprov = FormatFixed(calc.desiredDiameter, 3);
  if (calc.diameterReplaced) {
    observer.Notice(DiameterReplacedMessage(calc.desiredDiameter, r.dw));
    inputs.dprov = FormatFixed(r.dw, 3);
  }
}

// An option's text by the number rule; nothing in it is the default. A text
// without a number ("abc", "inf", "NaN") is none of the option's values, so
// that the calculation refuses it instead of taking it as 0.
double ConvertOption(std::string& text, double byDefault) {
  if (text.find_first_not_of(" \t\n\v\f\r") == std::string::npos) return byDefault;
  ReplaceCommas(text);
  return LeadingNumber(text).value_or(std::numeric_limits<double>::quiet_NaN());
}

}  // namespace

CalcOptions ConvertOptions(DesignInputs& inputs) {
  CalcOptions options;
  options.ALtol = ConvertOption(inputs.ALtol, options.ALtol);
  options.Ta = ConvertOption(inputs.Ta, options.Ta);
  options.acloss = inputs.acloss != 0;
  options.lossfit = inputs.lossfit != 0;
  options.tsw = ConvertOption(inputs.tsw, options.tsw);
  return options;
}

CalcOptions OptionsOf(const DesignInputs& inputs) {
  DesignInputs copy = inputs;
  return ConvertOptions(copy);
}

Design ConvertInputs(DesignInputs& inputs) {
  Design d;
  d.converter = inputs.chopper == 1 ? Converter::StepDown : Converter::StepUp;
  d.Umin = ConvertText(inputs.Umin);
  d.Umax = ConvertText(inputs.Umax);
  d.U2 = ConvertText(inputs.U2);
  d.I2 = ConvertText(inputs.I2);
  d.Irip = ConvertText(inputs.Irip);
  d.F = ConvertText(inputs.F);
  d.drop = inputs.rds == 1 ? SwitchDrop::FromRds : SwitchDrop::Saturation;
  d.Rds = ConvertText(inputs.Rds);
  d.Unas = ConvertText(inputs.Unas);
  d.Ud = ConvertText(inputs.Ud);
  d.j = ConvertText(inputs.j);
  d.dprov = ConvertText(inputs.dprov);
  d.desiredWire = inputs.use_D != 0;
  d.rings = ParseLeadingInt(inputs.rings);
  d.options = ConvertOptions(inputs);
  // A text never reads as NaN, so the limit changes the ripple or leaves it.
  if (const double limited = LimitedRipple(d.Irip); limited != d.Irip) inputs.Irip = FormatFixed(limited, 0);
  return d;
}

std::optional<RingRefusal> RefuseRing(const ControlTexts& texts) {
  struct Field {
    InputField field;
    int control;
    double CoreGeometry::*value;
  };
  static constexpr Field kFields[] = {
      {InputField::OD, ctl::kOD, &CoreGeometry::OD}, {InputField::ID, ctl::kID, &CoreGeometry::ID},
      {InputField::H, ctl::kH, &CoreGeometry::H},    {InputField::Ae, ctl::kAe, &CoreGeometry::Ae},
      {InputField::le, ctl::kLe, &CoreGeometry::le},
  };
  CoreGeometry ring;
  for (const Field& f : kFields) {
    const auto text = texts.find(f.control);
    std::string number = text == texts.end() ? std::string() : text->second;
    ring.*f.value = ConvertText(number);
  }
  const Refusal refusal = CheckRing(ring);
  if (refusal.stop == Stop::None) return std::nullopt;
  const auto at = std::ranges::find(kFields, refusal.field, &Field::field);
  return RingRefusal{StopMessage(refusal.stop, refusal.field), at->control};
}

RunEnd RunCalculation(DesignInputs& inputs, CoreGeometry& core, WorkingMaterial& material, DesignResults& results,
                      ControlTexts& texts, PresentationState& state, CalcObserver& observer) {
  for (const int id : BlankedControls()) texts[id].clear();
  // The tooltips themselves keep the last completed run's texts.
  state.inductanceFactor.clear();
  state.permeability.clear();

  const Design design = ConvertInputs(inputs);
  // A name that matches no row keeps the material of the run before.
  const CoreMaterial* named = FindMaterial(inputs.mater);
  const CoreMaterial& row = named ? *named : *material.row;
  Calculation calc;
  calc.core = core;
  calc.results = std::move(results);
  Calculate(design, core, CatalogueCurve(row), calc);
  // The material is taken when the run reaches the magnetics.
  if (calc.reached > Stage::OperatingPoint) material.row = &row;
  core = calc.core;

  WriteStageTexts(design, calc, inputs, texts, observer);
  const RunEnd end{calc.reached, calc.stageDone, calc.stop, calc.field};
  if (end.Completed()) {
    PresentResults(calc.results, inputs, texts, state);
  } else {
    // The currents of this run when it got past them, never an earlier design's.
    state.tip1132 = calc.reached > Stage::Currents ? RmsCurrentsTip(calc.results) : std::string(label::kRmsCurrents);
    const StopKind kind = KindOf(calc.stop);
    observer.Stop(kind, StopMessage(calc.stop, calc.field), Describe(kind).refresh);
  }
  results = std::move(calc.results);
  return end;
}

}  // namespace velmora
