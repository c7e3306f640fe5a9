#include "DesignReport.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <ctime>
#include <iterator>
#include <numbers>
#include <utility>

#include "Encoding.h"
#include "Labels.h"
#include "NumberText.h"
#include "WireTable.h"

#ifndef VELMORA_VERSION
#error "VELMORA_VERSION must name the program's version"
#endif

namespace velmora {

namespace {

using namespace ctl;
namespace rl = report_label;

// "Частота преобразования, кГц": the text and its unit.
struct LabelAndUnit {
  std::string_view text, unit;
};
LabelAndUnit SplitUnit(std::string_view label) {
  const std::size_t comma = label.rfind(", ");
  if (comma == std::string_view::npos) return {label, {}};
  return {label.substr(0, comma), label.substr(comma + 2)};
}

ReportRow Row(std::string_view label, std::string value, std::string_view unit) {
  return {std::string(label), {std::move(value)}, std::string(unit)};
}

// An input whose label ends in its unit, as the window's labels do.
ReportRow InputRow(InputField field, const std::string& value) {
  const LabelAndUnit l = SplitUnit(FieldLabel(field));
  return Row(l.text, value, l.unit);
}

std::string_view FixedUnit(int control) {
  for (const ResultRow& row : ResultRows())
    if (row.control == control) return row.unit;
  return {};
}

// The stage whose fields a result text shows.
Stage StageOf(int control) {
  switch (control) {
    case kLreq:
    case kIinUmin:
    case kIinUmax:
    case kDUmin:
    case kDUmax:
      return Stage::OperatingPoint;
    case kL:
    case kL0:
    case kN:
      return Stage::Magnetics;
    case kIpkUmin:
    case kIpkUmax:
    case kRippleUmin:
    case kRippleUmax:
    case kEffUmin:
    case kEffUmax:
    case kIcap:
      return Stage::Currents;
    case kBpk:
    case kIlimit:
      return Stage::Flux;
    case kDw:
    case kNs:
    case kFill:
    case kJmax:
      return Stage::Winding;
    default:
      return Stage::Losses;
  }
}

class Composer {
 public:
  Composer(const ReportSource& source, std::string date) : s_(source), shown_(source.texts) {
    report_.title = rl::kTitle;
    report_.core = s_.inputs.core;
    // As the run read the stack field: none or 0 is one ring.
    report_.rings = s_.core.rings;
    report_.material = s_.inputs.mater;
    report_.date = std::move(date);
    report_.version = std::string(rl::kProgram) + " " + VELMORA_VERSION;
    report_.messages = s_.run.messages;
    // A stopped run's window shows no result; the report lists those of the
    // stages the run got through, formatted as a completed run formats them.
    DesignInputs inputs = s_.inputs;
    PresentResults(s_.results, inputs, shown_, tips_);
  }

  DesignReport Compose() {
    Inputs();
    Core();
    Results();
    if (s_.run.end.Completed()) WorstCase();
    if (s_.run.end.Completed()) WindingTable();
    Figures();
    return std::move(report_);
  }

 private:
  bool Reached(Stage stage) const { return s_.run.end.Completed() || stage < s_.run.end.reached; }

  const std::string& Shown(int control) const {
    static const std::string empty;
    const auto it = shown_.find(control);
    return it == shown_.end() ? empty : it->second;
  }

  void Add(ReportTable table) {
    if (!table.rows.empty()) report_.tables.push_back(std::move(table));
  }

  // The inputs the calculation used: the switch drop of its mode, the wire
  // diameter only when it was asked for.
  void Inputs() {
    const DesignInputs& in = s_.inputs;
    ReportTable t{std::string(label::kInputs), {}};
    t.rows.push_back(Row(rl::kConverter, std::string(in.chopper == 1 ? label::kStepDown : label::kStepUp), ""));
    const std::string_view volts = SplitUnit(FieldLabel(InputField::Umin)).unit;
    const std::string supply = std::string(label::kSupply) + ", ";
    t.rows.push_back(Row(supply + std::string(label::kAtUmin), in.Umin, volts));
    t.rows.push_back(Row(supply + std::string(label::kAtUmax), in.Umax, volts));
    t.rows.push_back(InputRow(InputField::U2, in.U2));
    t.rows.push_back(InputRow(InputField::I2, in.I2));
    t.rows.push_back(InputRow(InputField::Irip, in.Irip));
    t.rows.push_back(InputRow(InputField::F, in.F));
    t.rows.push_back(in.rds == 1 ? InputRow(InputField::Rds, in.Rds) : InputRow(InputField::Unas, in.Unas));
    t.rows.push_back(InputRow(InputField::Ud, in.Ud));
    t.rows.push_back(InputRow(InputField::j, in.j));
    if (in.use_D != 0) t.rows.push_back(InputRow(InputField::dprov, in.dprov));
    Add(std::move(t));
  }

  void Core() {
    ReportTable t{std::string(label::kCore) + ": " + s_.inputs.core, {}};
    t.rows.push_back(Row(label::kMaterial, s_.inputs.mater, ""));
    t.rows.push_back(Row(FieldLabel(InputField::rings), s_.inputs.rings, ""));
    for (const CoreRow& row : CoreRows()) {
      const std::string& value = Shown(row.control);
      if (value.empty()) continue;  // the window area and volume of a run refused at once
      if (row.unit.empty()) {
        const LabelAndUnit l = SplitUnit(row.label);
        t.rows.push_back(Row(l.text, value, l.unit));
      } else {
        // "le, мм": the symbol joins the label.
        const LabelAndUnit u = SplitUnit(row.unit);
        t.rows.push_back(Row(std::string(row.label) + ", " + std::string(u.text), value, u.unit));
      }
    }
    Add(std::move(t));
  }

  void Results() {
    ReportTable t{std::string(label::kResults), {}};
    for (const ResultRow& row : ResultRows()) {
      if (!Reached(StageOf(row.control))) continue;
      std::string_view unit = row.unitControl != 0 ? std::string_view(Shown(row.unitControl)) : row.unit;
      if (row.control == kDw) unit = label::kWireDiameterUnit;
      t.rows.push_back(Row(row.label, Shown(row.control), unit));
      // What the window tells in the tooltips of these two rows.
      if (row.control == kL) {
        const LabelAndUnit factor = SplitUnit(label::kInductanceFactor);
        t.rows.push_back(Row(factor.text, tips_.inductanceFactor, factor.unit));
        t.rows.push_back(Row(label::kPermeability, tips_.permeability, ""));
      } else if (row.control == kBpk) {
        t.rows.push_back(Row(label::kAcFlux, tips_.acFlux, unit));
      }
    }
    // The values at the two ends of the supply range.
    bool headed = false;
    for (const SupplyRow& row : SupplyRows()) {
      if (!Reached(StageOf(row.atUmax))) continue;
      if (!headed) {
        t.rows.push_back(
            {std::string(label::kSupply), {std::string(label::kAtUmin), std::string(label::kAtUmax)}, {}, true});
        headed = true;
      }
      t.rows.push_back({std::string(row.label),
                        {row.atUmin != 0 ? Shown(row.atUmin) : "", Shown(row.atUmax)},
                        std::string(row.unit)});
    }
    Add(std::move(t));
  }

  // What the nominal numbers hide: the AL tolerance's ends, the inductance at
  // the peak current (and at the least AL with it), the current at which L
  // falls to the required one, the winding's temperature, and the
  // refinements that are on; with the options in force.
  void WorstCase() {
    const DesignResults& r = s_.results;
    const CalcOptions options = OptionsOf(s_.inputs);
    const std::string uH("мкГн"_w);
    ReportTable t{std::string(rl::kWorstCase), {}};
    // A line of its own, as the warning below: a long text in the value
    // column would squeeze the labels.
    std::string inForce = OptionsInForce(options);
    if (inForce.empty()) inForce = std::string(label::kOptionsInForce) + " " + std::string(rl::kDefaults);
    t.rows.push_back(Row(inForce, "", ""));
    if (options.ALtol > 0) {
      t.rows.push_back(Row(std::string(rl::kLmin), FormatFixed(r.Lmin, 3), uH));
      t.rows.push_back(Row(std::string(rl::kLmax), FormatFixed(r.Lmax, 3), uH));
    }
    t.rows.push_back(Row(label::kPeakInductance, FormatFixed(r.Lpk, 3), uH));
    t.rows.push_back(Row(std::string(rl::kLpkShare), FormatFixed(r.LpkRatio * 100, 1), "%"));
    // Both at once: the least AL and the roll-off at the peak current.
    if (options.ALtol > 0) {
      t.rows.push_back(Row(label::kPeakInductanceAtLeastAL, FormatFixed(r.LpkMin, 3), uH));
      t.rows.push_back(Row(rl::kLpkMinShare, FormatFixed(r.LpkMinRatio * 100, 1), "%"));
      t.rows.push_back(Row(r.LpkMin >= r.Lreq ? rl::kReachesAtLeastAL : rl::kFallsShortAtLeastAL, "", ""));
    }
    t.rows.push_back(Row(label::kCurrentAtRequired, RequiredInductanceCurrentText(r), label::kAmpere));
    t.rows.push_back(Row(rl::kMarginShare, RequiredInductanceMarginText(r), "%"));
    t.rows.push_back(Row(label::kWindingTemperature, FormatFixed(r.Tw, 0), label::kCelsius));
    if (r.coreAging) t.rows.push_back(Row(AgingWarning(r), "", ""));
    if (options.acloss) {
      t.rows.push_back(Row(label::kAcLossAdded, FormatFixed(r.Pac, 3), label::kWatt));
      t.rows.push_back(Row(label::kAcResistanceFactor, FormatFixed(r.RacRdc, 2), ""));
    }
    if (options.tsw > 0) {
      t.rows.push_back(Row(label::kSwitchingLoss, FormatFixed(r.Psw, 3), label::kWatt));
      t.rows.push_back(Row(label::kConverterLoss, FormatFixed(r.Pconv, 3), label::kWatt));
    }
    Add(std::move(t));
  }

  // What the technician winds and checks: the wire and how much of it, the
  // stack, the turns layer by layer and where they lie, the size of the
  // wound ring, and what to measure before the choke is built in.
  void WindingTable() {
    const WindingInstructions w = Winding(s_.results, s_.core, OptionsOf(s_.inputs).ALtol);
    report_.winding = w;
    const std::string_view mm = label::kWireDiameterUnit;
    const std::string_view metres = FixedUnit(kWireLength);
    std::string_view turns;
    for (const ResultRow& row : ResultRows())
      if (row.control == kN) turns = row.label;
    ReportTable t{std::string(rl::kWinding), {}};
    t.rows.push_back(Row(turns, FormatInt(w.turns), ""));
    t.rows.push_back(
        Row(rl::kWire, FormatInt(w.strands) + std::string(rl::kTimes) + FormatFixed(w.wireDiameter, 2), mm));
    t.rows.push_back(Row(rl::kInsulated, FormatFixed(w.insulatedDiameter, 3), mm));
    if (w.strands > 1)
      t.rows.push_back(Row(rl::kStrandsTogether,
                           Counted(w.strands, "провод"_w, "провода"_w, "проводов"_w) + std::string(rl::kTogether), ""));
    if (w.rings > 1)
      t.rows.push_back(Row(std::string(rl::kStack) + Counted(w.rings, "кольцо"_w, "кольца"_w, "колец"_w) +
                               std::string(rl::kBeforeWinding),
                           std::string(rl::kBondStack), ""));
    ReportRow layers = Row(rl::kTurnsPerLayer, LayersText(w.turnsPerLayer, [](int n) { return FormatInt(n); }), "");
    layers.lines = true;
    t.rows.push_back(std::move(layers));
    ReportRow steps = Row(rl::kTurnStep, LayersText(w.turnStep, AngleText), "");
    steps.lines = true;
    t.rows.push_back(std::move(steps));
    if (w.gap > 0)
      t.rows.push_back(Row(rl::kGap, FormatFixed(w.gap, 1) + " (" + AngleText(w.gapAngle) + ")", mm));
    else
      t.rows.push_back(Row(rl::kGap, std::string(rl::kCloseTurns), ""));
    t.rows.push_back(Row(rl::kWindingLength, FormatFixed(w.windingLength, 3), metres));
    t.rows.push_back(Row(rl::kLeads, "2" + std::string(rl::kTimes) + FormatFixed(kLeadLength, 0), mm));
    t.rows.push_back(Row(rl::kStrandLength, FormatFixed(w.strandLength, 3), metres));
    t.rows.push_back(Row(rl::kTotalLength, FormatFixed(w.totalLength, 3), metres));
    t.rows.push_back(Row(rl::kWoundDiameter, FormatFixed(w.woundDiameter, 1), mm));
    t.rows.push_back(Row(rl::kWoundHeight, FormatFixed(w.woundHeight, 1), mm));
    // Both resistances in the unit the window shows the working one in, so
    // that they read side by side.
    const std::string& ohms = Shown(kRwUnit);
    const double perOhm = ohms == "мкОм"_w ? 1e6 : ohms == "мОм"_w ? 1e3 : 1;
    t.rows.push_back(Row(rl::kColdResistance, FormatFixed(w.coldResistance * perOhm, 3), ohms));
    t.rows.push_back(
        Row(std::string(rl::kHotResistance) + " " + FormatFixed(w.temperature, 0) + " " + std::string(label::kCelsius),
            FormatFixed(w.resistance * perOhm, 3), ohms));
    t.rows.push_back(Row(rl::kTestInductance, TestValue("L0", w.L0, w.tolerance), ""));
    t.rows.push_back(Row(std::string(rl::kTestBiased) + " " + FormatFixed(w.Idc, 2) + " " + std::string("А"_w),
                         TestValue("L", w.Ldc, w.tolerance), ""));
    Add(std::move(t));
  }

  static std::string AngleText(double degrees) {
    return FormatFixed(degrees, degrees < 10 ? 1 : 0) + std::string("°"_w);
  }

  // "слой 1: 24, слой 2: 2", a few layers to a line: a long line would
  // squeeze the labels.
  template <typename T, typename Format>
  static std::string LayersText(const std::vector<T>& values, Format format) {
    constexpr std::size_t kLayersPerLine = 3;
    const std::string nbsp("\xA0");
    std::string text;
    for (std::size_t s = 0; s < values.size(); ++s) {
      if (s > 0) text += s % kLayersPerLine == 0 ? ",\n" : ", ";
      text +=
          std::string(rl::kLayer) + nbsp + FormatInt(static_cast<long long>(s + 1)) + ":" + nbsp + format(values[s]);
    }
    return text;
  }

  // "L0 = 41.2 мкГн ±8 %": to three digits, as a meter reads it.
  static std::string TestValue(std::string_view name, double uH, double tolerance) {
    const bool milli = uH >= 1000;
    const double value = milli ? uH / 1000 : uH;
    const int decimals = value >= 100 ? 0 : value >= 10 ? 1 : 2;
    std::string text =
        std::string(name) + " = " + FormatFixed(value, decimals) + " " + std::string(milli ? "мГн"_w : "мкГн"_w);
    if (tolerance > 0) text += std::string(" ±"_w) + FormatRoundTrip(tolerance) + " %";
    return text;
  }

  void Figures() {
    if (!CanDrawDesign(s_.run.end.Kind(), s_.results, s_.core)) return;
    Figure both = DesignFigure(s_.results, s_.core, s_.material, s_.inputs.core);
    // The report's heading names the design; each panel is a figure of its own.
    for (Panel& panel : both.panels) report_.figures.push_back(Figure{{}, {std::move(panel)}});
  }

  const ReportSource& s_;
  ControlTexts shown_;
  PresentationState tips_;
  DesignReport report_;
};

}  // namespace

WindingInstructions Winding(const DesignResults& r, const CoreGeometry& core, double ALtol) {
  using std::numbers::pi;
  WindingInstructions w;
  w.turns = r.N;
  w.strands = r.Ns;
  w.wireDiameter = r.dw;
  w.insulatedDiameter = WireTable()[static_cast<std::size_t>(r.wire)].insulated;
  w.pitch = r.pitch;
  w.turnsPerLayer = TurnsPerLayer(r);
  w.layers = static_cast<int>(w.turnsPerLayer.size());
  for (const int n : w.turnsPerLayer) w.turnStep.push_back(n > 0 ? 360.0 / n : 0);
  if (!w.turnsPerLayer.empty() && w.turnsPerLayer[0] > 0) {
    // The turns at even steps leave the rest of a step free after each of
    // them.
    w.gapAngle = std::max(0.0, w.turnStep[0] - r.Ns * WireAngle(r.pitch, core.ID));
    w.gap = w.gapAngle * pi / 180 * core.ID / 2;
    // Less than half a wire's room is what wires shift by: no gap to keep.
    if (w.gap < r.pitch / 2) w.gap = w.gapAngle = 0;
  }
  w.windingLength = r.wireLength;
  w.strandLength = r.wireLength + 2 * kLeadLength / 1000;
  w.totalLength = w.strandLength * r.Ns;
  w.woundDiameter = r.ODw;
  w.woundHeight = r.Hw;
  w.OD = core.OD;
  w.ID = core.ID;
  w.H = core.H;
  w.rings = core.rings < 1 ? 1 : core.rings;
  w.L0 = r.L0;
  w.tolerance = ALtol;
  w.Idc = r.Idc;
  w.Ldc = r.L;  // the turns were found at the field of Idc
  w.coldResistance = ColdResistance(r);
  w.resistance = r.Rw;
  w.temperature = r.Tw;
  return w;
}

double WireAngle(double pitch, double D) {
  const double f = pitch / (D - pitch);
  return f > 0 && f <= 1 ? 2 * std::asin(f) * 180 / std::numbers::pi : 360;
}

std::string Counted(long long n, std::string_view one, std::string_view few, std::string_view many) {
  const long long tens = n % 100, units = n % 10;
  const std::string_view word = tens >= 11 && tens <= 14   ? many
                                : units == 1               ? one
                                : units >= 2 && units <= 4 ? few
                                                           : many;
  return FormatInt(n) + " " + std::string(word);
}

bool SplitTable(DesignReport& report, std::size_t index, std::size_t row) {
  if (index >= report.tables.size()) return false;
  std::vector<ReportRow>& rows = report.tables[index].rows;
  while (row > 0 && row < rows.size() && rows[row - 1].head) --row;
  if (row == 0 || row >= rows.size()) return false;
  ReportTable rest{report.tables[index].title + std::string(rl::kContinued), {}};
  // The heads the rows stand under go over with them.
  if (!rows[row].head)
    for (std::size_t r = row; r-- > 0;)
      if (rows[r].head) {
        rest.rows.push_back(rows[r]);
        break;
      }
  rest.rows.insert(rest.rows.end(), std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(row)),
                   std::make_move_iterator(rows.end()));
  rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(row), rows.end());
  report.tables.insert(report.tables.begin() + static_cast<std::ptrdiff_t>(index + 1), std::move(rest));
  return true;
}

std::string StackSignUtf8(int rings) {
  return rings > 1 ? " ×" + FormatInt(rings) : "";
}

std::string StackSignCp1251(int rings) {
  return rings > 1 ? " x" + FormatInt(rings) : "";
}

std::string DesignNameUtf8(const DesignReport& report) {
  return Utf8FromCp1251(report.core) + StackSignUtf8(report.rings) +
         Utf8FromCp1251(std::string(" · "_w) + report.material);
}

DesignReport ComposeReport(const ReportSource& source, std::string date) {
  return Composer(source, std::move(date)).Compose();
}

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  const auto twoDigits = [](int v) { return (v < 10 ? "0" : "") + FormatInt(v); };
  return twoDigits(local.tm_mday) + "." + twoDigits(local.tm_mon + 1) + "." + FormatInt(local.tm_year + 1900);
}

}  // namespace velmora
