#include "Figure.h"

#include <algorithm>
#include <cmath>

#include "Cp1251.h"
#include "Formulas.h"
#include "Labels.h"
#include "MaterialCurve.h"
#include "NumberText.h"

namespace velmora {

namespace {

constexpr int kSamples = 240;        // points per curve
constexpr double kPastMarks = 1.08;  // the current axis runs this far past its farthest mark

constexpr Rgb kCurveColour{0x22, 0x22, 0x22};
constexpr Rgb kBiasColour{0x1f, 0x6f, 0xd1};
constexpr Rgb kRequiredColour{0x2a, 0x9d, 0x3a};
constexpr Rgb kPeakColour{0xd1, 0x53, 0x1f};
constexpr Rgb kToleranceColour{0xb5, 0xcd, 0xee};
constexpr Rgb kLimitColour{0x8e, 0x3c, 0xb5};

std::string Text(std::string_view cp1251) {
  return std::string(cp1251);
}

// 1, 2 or 5 times a power of ten, about a sixth of the range.
double NiceStep(double range) {
  const double raw = range / 6;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double f = raw / magnitude;
  return (f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10) * magnitude;
}

int StepDecimals(double step) {
  return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
}

// From 0 to a whole number of steps at or above `top`, a labelled tick at
// every step.
Axis ZeroBasedAxis(double top, std::string title) {
  if (!(top > 0) || !std::isfinite(top)) top = 1;
  const double step = NiceStep(top);
  const int steps = static_cast<int>(std::ceil(top / step - 1e-9));
  Axis axis{0, steps * step, AxisScale::Linear, {}, std::move(title)};
  for (int i = 0; i <= steps; ++i) axis.ticks.push_back({i * step, FormatFixed(i * step, StepDecimals(step))});
  return axis;
}

// The field at which the permeability has fallen to a quarter of its initial
// value, or the end of the curve when it never falls that far. The roll-off
// only falls, so halving the interval finds it.
double QuarterField(const MaterialCurve& m) {
  const double end = m.EndField();
  const double quarter = m.RolloffFactor(0) / 4;
  if (m.RolloffFactor(end) > quarter) return end;
  double lo = 0, hi = end;
  for (int i = 0; i < 60; ++i) {
    const double mid = (lo + hi) / 2;
    (m.RolloffFactor(mid) > quarter ? lo : hi) = mid;
  }
  return hi;
}

Panel InductancePanel(const DesignResults& r, const CoreGeometry& core, const CoreMaterial& row) {
  const MaterialCurve& m = CatalogueCurve(row);
  const double Iend = CurrentForField(m.EndField(), r.N, core.le);  // A at which the turns reach the curve's end
  const auto inductance = [&](double I) {                           // µH
    return InductanceFactor(m.Permeability(FieldStrength(r.N, I, core.le)), core.AeTotal, core.le) * r.N * r.N;
  };

  Panel p;
  p.id = "inductance";
  p.title = Text("Индуктивность дросселя от постоянного тока"_w);
  p.x = ZeroBasedAxis(CurrentAxisEnd(r, core, row), Text("Постоянный ток дросселя I, А"_w));
  // The AL tolerance widens the curve to a band; its top counts for the axis.
  const bool band = r.L > 0 && r.Lmax > r.L;
  const double lo = band ? r.Lmin / r.L : 1, hi = band ? r.Lmax / r.L : 1;
  p.y = ZeroBasedAxis(std::max(r.L0 * hi, r.Lreq) * 1.05, Text("Индуктивность L, мкГн"_w));

  Series curve{{}, kCurveColour};
  const double last = std::min(Iend, p.x.hi);
  for (int i = 0; i <= kSamples; ++i) {
    const double I = last * i / kSamples;
    curve.points.push_back({I, inductance(I)});
  }
  if (band) {
    Band tolerance{{}, {}, kToleranceColour};
    for (const DataPoint& d : curve.points) {
      tolerance.lo.push_back({d.x, d.y * lo});
      tolerance.hi.push_back({d.x, d.y * hi});
    }
    p.bands.push_back(std::move(tolerance));
  }
  p.series.push_back(std::move(curve));
  p.levels.push_back({"Lreq", r.Lreq, kRequiredColour});

  // At the bias current the curve gives the calculated L.
  p.marks.push_back({"Idc", r.Idc, r.L, kBiasColour, Text("Iпост"_w), LabelSide::AboveLeft});
  const auto Lpk = r.Ipk <= Iend ? std::optional(inductance(r.Ipk)) : std::nullopt;
  p.marks.push_back({"Ipk", r.Ipk, Lpk, kPeakColour, Text("Iпик"_w), LabelSide::BelowRight});
  // How far the current may rise: where the curve crosses the required L,
  // and the current limit. Lines across the panel: ILreq often lies close to
  // the peak, where a second dot and label would crowd it.
  if (!r.ILreqPastCurve)
    p.marks.push_back({"ILreq", r.ILreq, std::nullopt, kRequiredColour, Text("ILтр"_w), LabelSide::AboveLeft});
  const bool limit = std::isfinite(r.Ilimit);
  const auto Llimit = limit && r.Ilimit <= Iend ? std::optional(r.LIlimit) : std::nullopt;
  if (limit) p.marks.push_back({"Ilimit", r.Ilimit, std::nullopt, kLimitColour, Text("Iогр"_w), LabelSide::BelowRight});

  p.legend = {
      {Text("L не менее "_w) + FormatFixed(r.Lreq, 2) + Text(" мкГн"_w), kRequiredColour, LegendSymbol::Dash},
      {Text("Iпост = "_w) + FormatFixed(r.Idc, 2) + Text(" А: L = "_w) + FormatFixed(r.L, 2) + Text(" мкГн"_w),
       kBiasColour, LegendSymbol::Dot},
      {Text("Iпик = "_w) + FormatFixed(r.Ipk, 2) + Text(" А: "_w) +
           (Lpk ? Text("L = "_w) + FormatFixed(*Lpk, 2) + Text(" мкГн"_w) : std::string(label::kPastCurve)),
       kPeakColour, LegendSymbol::Dot},
      {Text("ILтр"_w) + (r.ILreqPastCurve ? " " + std::string(label::kPastCurve)
                                          : Text(" = "_w) + FormatFixed(r.ILreq, 2) + Text(" А: "_w) +
                                                FormatFixed(r.ILreqMargin * 100, 0) + Text(" % от Iпик"_w)),
       kRequiredColour, LegendSymbol::Dash},
  };
  if (limit)
    p.legend.push_back({Text("Iогр = "_w) + FormatFixed(r.Ilimit, 2) + Text(" А: "_w) +
                            (Llimit ? Text("L = "_w) + FormatFixed(*Llimit, 2) + Text(" мкГн ("_w) +
                                          FormatFixed(*Llimit / r.Lreq * 100, 0) + Text(" % от Lтр)"_w)
                                    : std::string(label::kPastCurve)),
                        kLimitColour, LegendSymbol::Dash});
  if (band)
    p.legend.push_back({Text("допуск AL: L от "_w) + FormatFixed(r.Lmin, 2) + Text(" до "_w) + FormatFixed(r.Lmax, 2) +
                            Text(" мкГн"_w),
                        kToleranceColour, LegendSymbol::Dash});
  return p;
}

// The material's grid doubles the field from point to point, hence the
// logarithmic axis.
Panel RolloffPanel(const DesignResults& r, const CoreMaterial& m) {
  const MaterialCurve& material = CatalogueCurve(m);
  const double Hend = material.EndField();
  const auto percent = [&](double H) { return 100 * material.RolloffFactor(H); };  // of mu_i

  Panel p;
  p.id = "rolloff";
  p.title = Text("Спад проницаемости материала от напряженности поля (µнач = "_w) + FormatFixed(m.mu_i, 0) + ")";
  const double lo = r.Hdc >= 50 ? 50 : 10;  // A/m; the grid starts at 100
  double hi = Hend;
  while (hi < r.Hpk && hi < 1e9) hi *= 2;
  p.x = {lo, hi, AxisScale::Log, {}, Text("Напряженность поля H, А/м (логарифмическая шкала)"_w)};
  p.x.ticks.push_back({lo, FormatFixed(lo, 0)});
  for (double H = 100; H <= hi; H *= 2) p.x.ticks.push_back({H, FormatFixed(H, 0)});
  p.y = ZeroBasedAxis(100, Text("Проницаемость µ/µнач, %"_w));

  Series curve{{}, kCurveColour};
  for (int i = 0; i <= kSamples; ++i) {
    const double H = std::min(lo * std::pow(Hend / lo, static_cast<double>(i) / kSamples), Hend);
    curve.points.push_back({H, percent(H)});
  }
  p.series.push_back(std::move(curve));

  // A weaker field sits at the axis' left end.
  p.marks.push_back({"Hdc", std::max(r.Hdc, lo), percent(r.Hdc), kBiasColour, Text("Hпост"_w), LabelSide::AboveLeft});
  const auto muPk = r.Hpk <= Hend ? std::optional(percent(r.Hpk)) : std::nullopt;
  p.marks.push_back({"Hpk", std::max(r.Hpk, lo), muPk, kPeakColour, Text("Hпик"_w), LabelSide::BelowRight});

  p.legend = {
      {Text("Hпост = "_w) + FormatFixed(r.Hdc, 0) + Text(" А/м: µ = "_w) + FormatFixed(percent(r.Hdc), 1) + " % (" +
           FormatFixed(r.mu, 1) + ")",
       kBiasColour, LegendSymbol::Dot},
      {Text("Hпик = "_w) + FormatFixed(r.Hpk, 0) + Text(" А/м: "_w) +
           (muPk ? Text("µ = "_w) + FormatFixed(*muPk, 1) + " % (" + FormatFixed(*muPk * m.mu_i / 100, 1) + ")"
                 : std::string(label::kPastCurve)),
       kPeakColour, LegendSymbol::Dot},
  };
  return p;
}

}  // namespace

double Axis::Fraction(double v) const {
  if (scale == AxisScale::Log) return std::log(v / lo) / std::log(hi / lo);
  return (v - lo) / (hi - lo);
}

bool CanDrawDesign(std::optional<StopKind> stop, const DesignResults& results, const CoreGeometry& core) {
  const bool turnsFound = !stop || *stop == StopKind::NoFit;
  return turnsFound && results.N > 0 && core.le > 0 && core.AeTotal > 0;
}

double WorkingCurrentEnd(const DesignResults& r, const CoreGeometry& core, const CoreMaterial& m) {
  const double fallen = CurrentForField(QuarterField(CatalogueCurve(m)), r.N, core.le);  // A
  if (!(r.Ipk > 0) || !std::isfinite(r.Ipk)) return fallen;
  return std::max(1.15 * r.Ipk, std::min(2 * r.Ipk, fallen));
}

double CurrentAxisEnd(const DesignResults& r, const CoreGeometry& core, const CoreMaterial& m) {
  double end = WorkingCurrentEnd(r, core, m);
  // A finite limit lies within twice the curve's end, so the axis never
  // runs far past the curve.
  if (std::isfinite(r.Ilimit)) end = std::max(end, kPastMarks * r.Ilimit);
  if (!r.ILreqPastCurve) end = std::max(end, kPastMarks * r.ILreq);
  return end;
}

Figure DesignFigure(const DesignResults& results, const CoreGeometry& core, const CoreMaterial& material,
                    std::string_view coreName) {
  Figure f;
  f.title = std::string(coreName) + Text(" · "_w) + std::string(material.displayName) + Text(" · колец: "_w) +
            FormatInt(core.rings) + Text(" · витков: "_w) + FormatInt(results.N);
  f.panels.push_back(InductancePanel(results, core, material));
  f.panels.push_back(RolloffPanel(results, material));
  return f;
}

}  // namespace velmora
