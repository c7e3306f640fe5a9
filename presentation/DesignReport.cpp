#include "DesignReport.h"

#include <ctime>
#include <utility>

#include "Labels.h"
#include "NumberText.h"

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
    report_.design = s_.inputs.core + std::string(" · "_w) + s_.inputs.mater;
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
  // the peak current, the winding's temperature, and the refinements that
  // are on; with the options in force.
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

  void WindingTable() {
    const WindingInstructions w = Winding(s_.results);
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
    t.rows.push_back(Row(rl::kLayers, FormatInt(w.layers), ""));
    t.rows.push_back(Row(rl::kWindingLength, FormatFixed(w.windingLength, 3), metres));
    t.rows.push_back(Row(rl::kLeads, "2" + std::string(rl::kTimes) + FormatFixed(kLeadLength, 0), mm));
    t.rows.push_back(Row(rl::kStrandLength, FormatFixed(w.strandLength, 3), metres));
    t.rows.push_back(Row(rl::kTotalLength, FormatFixed(w.totalLength, 3), metres));
    Add(std::move(t));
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

int WindingLayerCount(const DesignResults& r) {
  const auto& layers = r.layers;
  if (layers.size() < 2) return 0;
  // As the wire length counts them: the passes fill each layer before the next.
  std::size_t s = 1;
  long long M = r.passes;
  while (s + 1 < layers.size() && M > layers[s].count) {
    M -= layers[s].count;
    ++s;
  }
  return static_cast<int>(s);
}

WindingInstructions Winding(const DesignResults& r) {
  WindingInstructions w;
  w.turns = r.N;
  w.strands = r.Ns;
  w.wireDiameter = r.dw;
  w.layers = WindingLayerCount(r);
  w.windingLength = r.wireLength;
  w.strandLength = r.wireLength + 2 * kLeadLength / 1000;
  w.totalLength = w.strandLength * r.Ns;
  return w;
}

DesignReport ComposeReport(const ReportSource& source, std::string date) {
  return Composer(source, std::move(date)).Compose();
}

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const auto twoDigits = [](int v) { return (v < 10 ? "0" : "") + FormatInt(v); };
  return twoDigits(local.tm_mday) + "." + twoDigits(local.tm_mon + 1) + "." + FormatInt(local.tm_year + 1900);
}

}  // namespace velmora
