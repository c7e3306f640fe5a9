/*
 * Tests the design report: DesignReport is built from a ReportedRun of a test ring, optionally
 * with edited inputs, and then rendered by ReportHtml. A report holds tables of inputs, results,
 * core, worst case and winding instructions, plus the run's messages, its figures and the winding
 * data. The helpers below look up tables and rows by their _w labels, so each test checks report
 * values against the same run's window texts in run.texts or against its DesignResults. The tests
 * cover completed, refused and stopped runs, options, the winding's geometry, Russian count words,
 * table splitting, HTML escaping, and the Browser and Print layouts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "DesignReport.h"
#include "Encoding.h"
#include "Labels.h"
#include "NumberText.h"
#include "ReportHtml.h"
#include "ReportedRun.h"
#include "Rings.h"
#include "WireTable.h"

namespace velmora {
namespace {

using namespace ctl;

using testing::kT106;
using testing::kT12;
using testing::kT50;
using testing::Ring;

using Calculated = testing::ReportedRun;

// Linear search by title that returns the first match, or nullptr when no table has that title.
const ReportTable* FindTable(const DesignReport& report, std::string_view title) {
  for (const ReportTable& t : report.tables)
    if (t.title == title) return &t;
  return nullptr;
}

// Searches a single table, so rows with the same label elsewhere in the report are not seen.
const ReportRow* RowOf(const ReportTable& table, std::string_view label) {
  for (const ReportRow& r : table.rows)
    if (r.label == label) return &r;
  return nullptr;
}

// Searches the tables in report order and returns the first row with that label, or nullptr when
// there is none.
const ReportRow* FindRow(const DesignReport& report, std::string_view label) {
  for (const ReportTable& t : report.tables)
    if (const ReportRow* r = RowOf(t, label)) return r;
  return nullptr;
}

// Maps a control id to its row label. Result rows are searched first, then supply rows by their
// at-Umax control only, so an at-Umin id yields an empty label.
std::string_view ResultLabel(int control) {
  for (const ResultRow& r : ResultRows())
    if (r.control == control) return r.label;
  for (const SupplyRow& r : SupplyRows())
    if (r.atUmax == control) return r.label;
  return {};
}

TEST(Report, ListsEveryResultWithTheWindowsTextAndUnit) {
  const Calculated run(kT106);
  // The completed run is the source of truth: each report value is compared with the text the run
  // put in its controls.
  ASSERT_TRUE(run.record.end.Completed());
  const DesignReport report = run.Report();
  EXPECT_EQ(report.title, "Расчет дросселя"_w);
  EXPECT_EQ(DesignNameUtf8(report), "T106 · -26 желтый-белый MicroMetals");
  EXPECT_EQ(report.date, "01.02.2025");
  EXPECT_EQ(report.version, "Velmora " VELMORA_VERSION);
  EXPECT_TRUE(report.messages.empty());

  const ReportTable* results = FindTable(report, "Результаты расчета"_w);
  ASSERT_NE(results, nullptr);
  // Units as the window shows them beside each value, the wire's diameter
  // named; only counts and ratios go without.
  struct Expected {
    int control;
    std::string_view unit;
  };
  // Each result control is listed with the unit the report must show beside it. An empty unit
  // marks a count or a ratio.
  const Expected expected[] = {
      {kLreq, "мкГн"_w}, {kL, "мкГн"_w},     {kL0, "мкГн"_w},      {kN, ""},       {kDw, "мм"_w}, {kNs, ""},
      {kFill, ""},       {kJmax, "А/мм2"_w}, {kWireLength, "м"_w}, {kRw, "мОм"_w}, {kBpk, "Т"_w}, {kPcore, "Вт"_w},
      {kPw, "Вт"_w},     {kPtot, "Вт"_w},    {kDT, "град."_w},     {kIlimit, "A"},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(Utf8FromCp1251(ResultLabel(e.control)));
    const ReportRow* row = FindRow(report, ResultLabel(e.control));
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->values.size(), 1u);
    // The report value must be the window's own text, not a fresh formatting of the number.
    EXPECT_EQ(row->values[0], run.texts.at(e.control));
    EXPECT_EQ(row->unit, e.unit);
  }
  // The tooltips' values are results too.
  const std::pair<std::string_view, std::string> tips[] = {
      {"Индуктивность сердечника"_w, run.state.inductanceFactor},
      {"Эффективная магнитная проницаемость"_w, run.state.permeability},
      {"Амплитуда переменной составляющей индукции"_w, run.state.acFlux},
  };
  for (const auto& [label, value] : tips) {
    SCOPED_TRACE(Utf8FromCp1251(label));
    const ReportRow* row = FindRow(report, label);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->values, std::vector<std::string>{value});
  }
  EXPECT_EQ(FindRow(report, "Индуктивность сердечника"_w)->unit, "нГн/виток^2"_w);
  EXPECT_EQ(FindRow(report, "Амплитуда переменной составляющей индукции"_w)->unit, "Т"_w);
  // The two supply columns follow under their heads.
  const std::size_t single = std::size(expected) + std::size(tips);
  ASSERT_EQ(results->rows.size(), single + 1 + SupplyRows().size());
  const ReportRow& heads = results->rows[single];
  EXPECT_TRUE(heads.head);
  EXPECT_EQ(heads.label, "Напряжение питания"_w);
  EXPECT_EQ(heads.values, (std::vector<std::string>{std::string("мин."_w), std::string("макс."_w)}));
  // A supply row holds two values, the Umin text then the Umax text, and is found through its Umax
  // control.
  const ReportRow* peak = FindRow(report, ResultLabel(kIpkUmax));
  ASSERT_NE(peak, nullptr);
  EXPECT_EQ(peak->values, (std::vector<std::string>{run.texts.at(kIpkUmin), run.texts.at(kIpkUmax)}));
  EXPECT_EQ(peak->unit, "A");
  const ReportRow* capacitor = FindRow(report, ResultLabel(kIcap));
  ASSERT_NE(capacitor, nullptr);
  // The capacitor row has a value only in the max column, so the min slot stays an empty string to
  // keep the columns aligned.
  EXPECT_EQ(capacitor->values, (std::vector<std::string>{"", run.texts.at(kIcap)}));

  // The core with its stack and material.
  const ReportTable* core = FindTable(report, "Магнитопровод: T106"_w);
  ASSERT_NE(core, nullptr);
  const std::pair<std::string_view, std::string> coreRows[] = {
      {"Материал кольца"_w, std::string("-26 желтый-белый MicroMetals"_w)},
      {"Число колец в пакете"_w, "1"},
      {"Наружный диаметр"_w, std::string(kT106.texts.OD)},
      {"Длина средней линии, le"_w, std::string(kT106.texts.le)},
      {"Площадь окна магнитопровода, An"_w, run.texts.at(kAn)},
      {"Объем, Ve"_w, run.texts.at(kVe)},
  };
  for (const auto& [label, value] : coreRows) {
    SCOPED_TRACE(Utf8FromCp1251(label));
    const ReportRow* row = FindRow(report, label);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->values, std::vector<std::string>{value});
  }
  EXPECT_EQ(FindRow(report, "Наружный диаметр"_w)->unit, "мм"_w);
  EXPECT_EQ(FindRow(report, "Объем, Ve"_w)->unit, "см3"_w);
  // Both figures are present in order: inductance first, rolloff second.
  ASSERT_EQ(report.figures.size(), 2u);
  EXPECT_EQ(report.figures[0].panels.at(0).id, "inductance");
  EXPECT_EQ(report.figures[1].panels.at(0).id, "rolloff");
}

// The inputs the calculation used, each with its unit: the switch drop of its
// mode, the desired wire only when it is asked for.
TEST(Report, ListsTheInputsTheCalculationUsed) {
  // Each case gives a converter mode, a switch-drop mode and a wire choice, together with the drop
  // row that must appear and the one that must not.
  struct Case {
    const char* name;
    int chopper, rds, use_D;
    std::string_view converter, drop, notDrop;
    bool wire;
  };
  const Case cases[] = {
      {"boost, Rds(on)", 0, 1, 0, "Повышающий (бустер)"_w, "Сопротивление канала Rds(on)"_w,
       "Напряжение насыщения Uнас."_w, false},
      {"buck, Uнас., desired wire", 1, 0, 1, "Понижающий (чоппер)"_w, "Напряжение насыщения Uнас."_w,
       "Сопротивление канала Rds(on)"_w, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Calculated run(kT106, [&](DesignInputs& in) {
      in.chopper = c.chopper;
      in.U2 = c.chopper == 1 ? "5" : "19";
      in.rds = c.rds;
      in.use_D = c.use_D;
      // The comma is read as a decimal point, and the report shows the corrected text "100.0".
      in.F = "100,0";  // read as 100.0, and shown so
    });
    const DesignReport report = run.Report();
    const ReportTable* inputs = FindTable(report, "Исходные данные"_w);
    ASSERT_NE(inputs, nullptr);
    EXPECT_EQ(inputs->rows.front().values, std::vector<std::string>{std::string(c.converter)});
    ASSERT_NE(FindRow(report, c.drop), nullptr);
    EXPECT_EQ(FindRow(report, c.notDrop), nullptr);
    // The desired-wire row appears only when use_D asks for it.
    EXPECT_EQ(FindRow(report, "Диаметр провода"_w) != nullptr, c.wire);
    const std::pair<std::string_view, std::string_view> units[] = {
        {"Напряжение питания, мин."_w, "В"_w}, {"Напряжение питания, макс."_w, "В"_w},
        {"Частота преобразования"_w, "кГц"_w}, {"Размах пульсации тока в дросселе"_w, "%"},
        {"Плотность тока"_w, "А/мм2"_w},
    };
    for (const auto& [label, unit] : units) {
      SCOPED_TRACE(Utf8FromCp1251(label));
      const ReportRow* row = FindRow(report, label);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->unit, unit);
    }
    EXPECT_EQ(FindRow(report, "Частота преобразования"_w)->values[0], "100.0");
    EXPECT_EQ(FindRow(report, "Напряжение питания, мин."_w)->values[0], "10.8");
  }
}

// A run that stopped keeps its inputs and messages, and lists the results of
// the stages it got through; its figures need the turns.
TEST(Report, OfAStoppedRunHoldsItsMessagesAndWhatItReached) {
  // Each case gives the message its last message starts with, the results that must be present or
  // absent, and the figure count.
  struct Case {
    const char* name;
    const Ring& ring;
    std::function<void(DesignInputs&)> edit;
    std::string_view message;  // the start of its last message
    std::vector<int> present, absent;
    std::size_t figures;
  };
  // The cases stop at successive stages. The refused and output-too-low runs have no results.
  // Field-too-high still has Lreq. The two no-fit runs reach the turns, so their figures are
  // drawn. The last no-fit run also carries an earlier notice.
  const Case cases[] = {
      {"refused", kT106, [](DesignInputs& in) { in.F = "0"; }, "Значение поля \"Частота"_w, {}, {kLreq, kIinUmax}, 0},
      {"output too low",
       kT106,
       [](DesignInputs& in) { in.Umax = "30"; },
       "Выходное напряжение слишком мало"_w,
       {},
       {kLreq, kIinUmax, kDUmax},
       0},
      {"field too high",
       kT12,
       {},
       "Напряженность магнитного поля"_w,
       {kLreq, kIinUmax, kDUmax},
       {kN, kL, kIpkUmax, kBpk},
       0},
      {"no fit",
       kT50,
       {},
       "Расчеты прерваны.\nНевозможно разместить"_w,
       {kLreq, kL, kL0, kN, kIpkUmax, kRippleUmax, kEffUmax, kIcap, kBpk, kIlimit, kDw, kNs, kFill, kJmax},
       {kWireLength, kRw, kPcore, kPw, kPtot, kDT},
       2},
      {"no fit after a notice",
       kT50,
       [](DesignInputs& in) {
         in.use_D = 1;
         in.dprov = "1.07";
       },
       "Расчеты прерваны."_w,
       {kN, kDw},
       {kPtot},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Calculated run(c.ring, c.edit);
    ASSERT_FALSE(run.record.end.Completed());
    const DesignReport report = run.Report();
    ASSERT_FALSE(report.messages.empty());
    // Messages are copied one for one, in order, with caption and text.
    ASSERT_EQ(report.messages.size(), run.record.messages.size());
    for (std::size_t i = 0; i < report.messages.size(); ++i) {
      EXPECT_EQ(report.messages[i].caption, run.record.messages[i].caption);
      EXPECT_EQ(report.messages[i].text, run.record.messages[i].text);
    }
    // rfind at position 0 tests that the text starts with the expected part.
    EXPECT_EQ(report.messages.back().text.rfind(c.message, 0), 0u) << Utf8FromCp1251(report.messages.back().text);
    EXPECT_NE(FindTable(report, "Исходные данные"_w), nullptr);
    EXPECT_NE(FindRow(report, "Материал кольца"_w), nullptr);
    for (const int id : c.present) {
      SCOPED_TRACE(Utf8FromCp1251(ResultLabel(id)));
      const ReportRow* row = FindRow(report, ResultLabel(id));
      ASSERT_NE(row, nullptr);
      // A present result must carry a real value, not the empty slot of a missing min column.
      EXPECT_FALSE(row->values.back().empty());
      EXPECT_NE(row->values.back().find_first_of("0123456789"), std::string::npos);
    }
    for (const int id : c.absent) EXPECT_EQ(FindRow(report, ResultLabel(id)), nullptr) << id;
    // A stopped run never gets winding data or an instructions table.
    EXPECT_FALSE(report.winding);
    EXPECT_EQ(FindTable(report, "Указания по намотке"_w), nullptr);
    EXPECT_EQ(report.figures.size(), c.figures);
    // No table may be emitted with zero rows, even when a stage left it unfilled.
    for (const ReportTable& t : report.tables) EXPECT_FALSE(t.rows.empty());
  }
  // The desired 1.07 mm wire produces a notice before the stop, so the report holds two messages
  // with that notice first.
  const Calculated notice(kT50, [](DesignInputs& in) {
    in.use_D = 1;
    in.dprov = "1.07";
  });
  ASSERT_EQ(notice.Report().messages.size(), 2u);
  EXPECT_EQ(notice.Report().messages.front().text.rfind("Указанный желаемый диаметр"_w, 0), 0u);
}

// The worst-case section names the options in force and holds each value
// their refinements give, and only those; the plain run has Lpk and Tw.
TEST(Report, TheWorstCaseSectionHoldsTheRefinedValuesAndTheOptions) {
  namespace rl = report_label;
  // Each case lists the worst-case rows that must and must not appear for its options, and the
  // text that must follow the options-in-force label.
  const struct {
    const char* name;
    std::function<void(DesignInputs&)> options;
    std::vector<std::string_view> present, absent;
    std::string_view inForce;
  } cases[] = {
      {"plain",
       [](DesignInputs&) {},
       {label::kPeakInductance, rl::kLpkShare, label::kWindingTemperature},
       {rl::kLmin, label::kAcLossAdded, label::kSwitchingLoss},
       rl::kDefaults},
      {"every option",
       [](DesignInputs& in) {
         in.ALtol = "8";
         in.Ta = "60";
         in.acloss = 1;
         in.tsw = "30";
       },
       {rl::kLmin, rl::kLmax, label::kPeakInductance, rl::kLpkShare, label::kWindingTemperature, label::kAcLossAdded,
        label::kAcResistanceFactor, label::kSwitchingLoss, label::kConverterLoss},
       {},
       "допуск AL 8 %, Ta 60 °C"_w},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Calculated run(kT106, c.options);
    ASSERT_TRUE(run.record.end.Completed());
    const DesignReport report = run.Report();
    const ReportTable* table = FindTable(report, rl::kWorstCase);
    ASSERT_NE(table, nullptr);
    const auto value = [&](std::string_view label) { return RowOf(*table, label); };
    for (const std::string_view label : c.present) EXPECT_NE(value(label), nullptr) << label;
    for (const std::string_view label : c.absent) EXPECT_EQ(value(label), nullptr) << label;
    ASSERT_FALSE(table->rows.empty());
    // The first row names the options: the defaults label for a plain run, and the list of options
    // for the other.
    EXPECT_TRUE(table->rows[0].label.starts_with(std::string(label::kOptionsInForce) + " " + std::string(c.inForce)))
        << table->rows[0].label;
    const DesignResults& r = run.results;
    // Values use FormatFixed with three decimals for Lpk and none for Tw.
    EXPECT_EQ(value(label::kPeakInductance)->values[0], FormatFixed(r.Lpk, 3));
    EXPECT_EQ(value(label::kWindingTemperature)->values[0], FormatFixed(r.Tw, 0));
    if (const ReportRow* lmin = value(rl::kLmin)) {
      EXPECT_EQ(lmin->values[0], FormatFixed(r.Lmin, 3));
    }
  }
}

// With an AL tolerance the worst-case section says plainly whether the least
// AL of the lot still gives the required L at the peak current: the 48 → 12 V
// buck on two K20 rings of -26 has 101.2 % at the nominal AL and 93.1 % at
// the least, one T106 of 75u has 104.4 % at the least. Every run tells where
// L falls to the required one.
TEST(Report, TheWorstCaseSectionSaysWhetherTheLeastAlReachesTheRequiredL) {
  namespace rl = report_label;
  const Ring k20{"К20х12х6"_w, {20, 12, 6, 23.2, 49.2}, {"20", "12", "6", "23.2", "49.2"}};
  // Builds an edit for a 48 V to 12 V, 10 A, 200 kHz buck. The material, the ring count and ALtol
  // are captured by value. mater points into iron26 or koolMu75, which outlive every run.
  const auto buck = [](const char* mater, const char* rings, const char* ALtol) {
    return [=](DesignInputs& in) {
      in.chopper = 1;
      in.Umin = in.Umax = "48";
      in.U2 = "12";
      in.I2 = "10";
      in.F = "200";
      in.mater = std::string(mater);
      in.rings = rings;
      in.ALtol = ALtol;
    };
  };
  const std::string iron26("-26 желтый-белый MicroMetals"_w), koolMu75("75u Kool Mu Magnetics"_w);
  const struct {
    const char* name;
    const Ring& ring;
    std::function<void(DesignInputs&)> edit;
    std::string_view verdict;  // empty: none
    // The fixed numbers are checked only in the falls-short case, and null pointers skip that
    // check.
    const char *LpkMin, *share, *ILreq, *margin;
  } cases[] = {
      {"falls short", k20, buck(iron26.c_str(), "2", "8"), rl::kFallsShortAtLeastAL, "17.379", "93.1", "11.320",
       "101.6"},
      {"reaches", kT106, buck(koolMu75.c_str(), "1", "8"), rl::kReachesAtLeastAL, nullptr, nullptr, nullptr, nullptr},
      {"no tolerance", k20, buck(iron26.c_str(), "2", "0"), {}, nullptr, nullptr, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Calculated run(c.ring, c.edit);
    ASSERT_TRUE(run.record.end.Completed());
    const DesignReport report = run.Report();
    const ReportTable* table = FindTable(report, rl::kWorstCase);
    ASSERT_NE(table, nullptr);
    const auto row = [&](std::string_view label) { return RowOf(*table, label); };
    const DesignResults& r = run.results;
    // The two verdict rows are exclusive: at most one appears, and it matches the case.
    EXPECT_EQ(row(rl::kReachesAtLeastAL) != nullptr, c.verdict == rl::kReachesAtLeastAL);
    EXPECT_EQ(row(rl::kFallsShortAtLeastAL) != nullptr, c.verdict == rl::kFallsShortAtLeastAL);
    // The least-AL inductance row appears exactly when there is a verdict, which means ALtol is
    // nonzero.
    EXPECT_EQ(row(label::kPeakInductanceAtLeastAL) != nullptr, !c.verdict.empty());
    if (!c.verdict.empty()) {
      EXPECT_EQ(row(label::kPeakInductanceAtLeastAL)->values[0], FormatFixed(r.LpkMin, 3));
      EXPECT_EQ(row(rl::kLpkMinShare)->values[0], FormatFixed(r.LpkMinRatio * 100, 1));
    }
    if (c.LpkMin) {
      EXPECT_EQ(row(label::kPeakInductanceAtLeastAL)->values[0], c.LpkMin);
      EXPECT_EQ(row(rl::kLpkMinShare)->values[0], c.share);
      EXPECT_EQ(row(rl::kLpkShare)->values[0], "101.2");
      EXPECT_EQ(row(label::kCurrentAtRequired)->values[0], c.ILreq);
      EXPECT_EQ(row(rl::kMarginShare)->values[0], c.margin);
    }
    // The row for the current at which L falls to the required value appears in every run, with or
    // without a tolerance.
    ASSERT_NE(row(label::kCurrentAtRequired), nullptr);
    EXPECT_EQ(row(label::kCurrentAtRequired)->values[0], FormatFixed(r.ILreq, 3));
    EXPECT_EQ(row(label::kCurrentAtRequired)->unit, label::kAmpere);
    EXPECT_EQ(row(rl::kMarginShare)->values[0], FormatFixed(r.ILreqMargin * 100, 1));
  }
}

TEST(Report, GivesWindingInstructionsWithTheLeads) {
  const Calculated run(kT106, [](DesignInputs& in) { in.I2 = "12"; });  // three strands
  ASSERT_TRUE(run.record.end.Completed());
  const DesignReport report = run.Report();
  ASSERT_TRUE(report.winding);
  const WindingInstructions& w = *report.winding;
  const DesignResults& r = run.results;
  // The run must actually use several strands, otherwise the strand rows and lengths below prove
  // nothing.
  ASSERT_GT(r.Ns, 1);
  EXPECT_EQ(w.turns, r.N);
  EXPECT_EQ(w.strands, r.Ns);
  EXPECT_EQ(w.wireDiameter, r.dw);
  // The passes fill the layers counted, and not one layer less.
  int before = 0;
  for (int s = 1; s < w.layers; ++s) before += r.layers[s].count;
  EXPECT_LT(before, r.passes);
  EXPECT_LE(r.passes, before + r.layers[w.layers].count);
  EXPECT_EQ(w.turnsPerLayer, TurnsPerLayer(r));
  EXPECT_EQ(static_cast<int>(w.turnsPerLayer.size()), w.layers);
  // Two leads of 50 mm make the 0.1 m added to each strand's length, and the total is that length
  // times Ns.
  EXPECT_EQ(kLeadLength, 50);
  EXPECT_DOUBLE_EQ(w.windingLength, r.wireLength);
  EXPECT_DOUBLE_EQ(w.strandLength, r.wireLength + 0.1);
  EXPECT_DOUBLE_EQ(w.totalLength, r.Ns * (r.wireLength + 0.1));

  const ReportTable* table = FindTable(report, "Указания по намотке"_w);
  ASSERT_NE(table, nullptr);
  const std::string times(" х "_w);
  std::string layers;
  // Items read "слой N: count", with non-breaking spaces inside an item and ", " between items.
  for (std::size_t s = 0; s < w.turnsPerLayer.size(); ++s)
    layers += (s > 0 ? ", " : "") + std::string("слой\u00A0"_w) + std::to_string(s + 1) + std::string(":\u00A0"_w) +
              std::to_string(w.turnsPerLayer[s]);
  struct Row {
    Row(std::string_view l, std::string v, std::string_view u) : label(l), value(std::move(v)), unit(u) {}
    std::string label, value;
    std::string_view unit;
  };
  std::string steps;
  // The step per layer is 360° divided by that layer's turns, with no decimals.
  for (std::size_t s = 0; s < w.turnsPerLayer.size(); ++s)
    steps += (s > 0 ? ", " : "") + std::string("слой\u00A0"_w) + std::to_string(s + 1) + std::string(":\u00A0"_w) +
             FormatFixed(360.0 / w.turnsPerLayer[s], 0) + std::string("°"_w);
  // The bench's ohmmeter: ρ20·l / (A·Ns), in the unit of the working value.
  ASSERT_EQ(run.texts.at(kRwUnit), "мОм"_w);
  // Dividing by Ns treats the strands as parallel, and multiplying by 1000 turns Ω into mΩ to
  // match the window's unit.
  const std::string cold = FormatFixed(0.0175 * r.wireLength / WireTable()[r.wire].area / r.Ns * 1000, 3);
  // The instruction rows must appear exactly in this order and number.
  const Row rows[] = {
      {std::string("Число витков дросселя"_w), run.texts.at(kN), ""},
      {std::string("Провод медный эмалированный: жил х диаметр"_w), run.texts.at(kNs) + times + run.texts.at(kDw),
       "мм"_w},
      {"Диаметр жилы в изоляции"_w, FormatFixed(WireTable()[r.wire].insulated, 3), "мм"_w},
      {"Жилы витка"_w, std::string("3 провода вместе, рядом"_w), ""},
      {"Витков по слоям, от стенки окна"_w, layers, ""},
      {"Шаг витков по кругу, равномерно"_w, steps, ""},
      {"Зазор между началом и концом, по стенке окна"_w, std::string("нет: витки вплотную"_w), ""},
      {"Длина одной жилы в витках"_w, run.texts.at(kWireLength), "м"_w},
      {"Запас на выводы, на каждую жилу"_w, "2" + times + "50", "мм"_w},
      {"Отрезок одной жилы с выводами"_w, FormatFixed(r.wireLength + 0.1, 3), "м"_w},
      {"Всего провода с выводами"_w, FormatFixed(r.Ns * (r.wireLength + 0.1), 3), "м"_w},
      {"Наружный диаметр с обмоткой"_w, FormatFixed(r.ODw, 1), "мм"_w},
      {"Высота с обмоткой"_w, FormatFixed(r.Hw, 1), "мм"_w},
      {"Проверка: сопротивление обмотки при 20 °C"_w, cold, "мОм"_w},
      {std::string("Сопротивление обмотки в работе, при "_w) + FormatFixed(r.Tw, 0) + std::string(" °C"_w),
       run.texts.at(kRw), "мОм"_w},
      {"Проверка: индуктивность без тока"_w, std::string("L0 = 22.5 мкГн"_w), ""},
      {std::string("Проверка: индуктивность при токе "_w) + FormatFixed(r.Idc, 2) + std::string(" А"_w),
       std::string("L = 9.52 мкГн"_w), ""},  // the window's L, 9.520
  };
  // The check rows give L to three significant figures, so 9.520 becomes 9.52.
  EXPECT_EQ(run.texts.at(kL), "9.520");
  ASSERT_EQ(table->rows.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(Utf8FromCp1251(rows[i].label));
    EXPECT_EQ(table->rows[i].label, rows[i].label);
    EXPECT_EQ(table->rows[i].values, std::vector<std::string>{rows[i].value});
    EXPECT_EQ(table->rows[i].unit, rows[i].unit);
  }
}

// Russian count words: 1, 21 and 101 take the singular. 2 to 4 and 22 take the few-form. 0, 5 to
// 20 (11 to 14 included), 25 and 112 take the many-form.
TEST(Report, CountsInRussian) {
  const struct {
    long long n;
    std::string_view text;
  } cases[] = {{1, "1 провод"_w},     {2, "2 провода"_w},      {4, "4 провода"_w},    {5, "5 проводов"_w},
               {11, "11 проводов"_w}, {14, "14 проводов"_w},   {21, "21 провод"_w},   {22, "22 провода"_w},
               {25, "25 проводов"_w}, {112, "112 проводов"_w}, {101, "101 провод"_w}, {0, "0 проводов"_w}};
  for (const auto& c : cases) EXPECT_EQ(Counted(c.n, "провод"_w, "провода"_w, "проводов"_w), c.text) << c.n;
}

// A stack is put together before it is wound; a wall layer with room to
// spare leaves it between the start and the end, as the turns' even steps
// leave it. Three T106 rings take 9 turns of two 1.32 mm strands (1.423 mm
// insulated, 1.636 mm of room): each wire takes 2·asin(1.636 / 12.844) =
// 14.64° of the hole, a turn 29.28° of its 40° step, and the 10.72° left
// are 1.355 mm of the 14.48 mm hole's wall.
TEST(Report, TellsTheStackAndTheGapBetweenTheStartAndTheEnd) {
  // Three rings take 9 turns in one layer. The gap text rounds 1.3545 mm to one decimal and
  // 10.7192° to none, giving "1.4 (11°)".
  const DesignReport three = Calculated(kT106, [](DesignInputs& in) { in.rings = "3"; }).Report();
  ASSERT_TRUE(three.winding);
  EXPECT_EQ(three.winding->turnsPerLayer, std::vector<int>{9});
  const ReportRow* stack = FindRow(three, "Пакет: 3 кольца, до намотки"_w);
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->values[0], "склеить или стянуть лентой"_w);
  EXPECT_EQ(FindRow(three, report_label::kGap)->values[0], std::string("1.4 (11°)"_w));
  EXPECT_NEAR(three.winding->gap, 1.3545, 1e-4);
  EXPECT_NEAR(three.winding->gapAngle, 10.7192, 1e-4);

  // A single ring adds no stack row, and its turns close up with no gap.
  const DesignReport one = Calculated(kT106).Report();
  for (const ReportRow& r : FindTable(one, report_label::kWinding)->rows)
    EXPECT_EQ(r.label.find("кольц"_w), std::string::npos) << Utf8FromCp1251(r.label);
  EXPECT_EQ(FindRow(one, report_label::kGap)->values[0], report_label::kCloseTurns);
  EXPECT_EQ(FindRow(one, report_label::kStrandsTogether)->values[0], std::string("2 провода вместе, рядом"_w));
  // A single strand has nothing to lay side by side, so the strands-together row is left out.
  EXPECT_EQ(FindRow(Calculated(kT106, [](DesignInputs& in) { in.I2 = "1"; }).Report(), report_label::kStrandsTogether),
            nullptr);
}

// The winding as a technician reads it. The starting design: 17 turns of two
// strands, 12 of them in the layer of 24 wires at the wall and 5 in the next.
// Three layers to a line, so that the labels keep their room; the inductance
// to measure with the tolerance the turns allow for.
TEST(Report, TellsTheTurnsOfEachLayerAndTheInductanceToMeasure) {
  // A low current at 20 kHz with 10 % ripple needs millihenries, and six layers of turns.
  const auto thin = [](DesignInputs& in) {
    in.I2 = "1";
    in.F = "20";
    in.Irip = "10";
  };
  const struct {
    const char* name;
    std::function<void(DesignInputs&)> edit;
    std::string_view test;
    std::string_view layers;  // NBSP within an item
  } cases[] = {
      {"the starting design", {}, "L0 = 28.9 мкГн"_w, "слой\u00A01:\u00A012, слой\u00A02:\u00A05"_w},
      {"an AL tolerance", [](DesignInputs& in) { in.ALtol = "8"; }, "L0 = 36.1 мкГн ±8 %"_w, {}},
      {"a tolerance of a fraction", [](DesignInputs& in) { in.ALtol = "7,5"; }, "L0 = 32.4 мкГн ±7.5 %"_w, {}},
      {"millihenries, six layers", thin, "L0 = 3.35 мГн"_w,
       "слой\u00A01:\u00A048, слой\u00A02:\u00A041, слой\u00A03:\u00A035,\n"
       "слой\u00A04:\u00A029, слой\u00A05:\u00A023, слой\u00A06:\u00A07"_w},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Calculated run(kT106, c.edit);
    ASSERT_TRUE(run.record.end.Completed());
    const DesignReport report = run.Report();
    // The inductance to measure keeps three significant figures. With a tolerance it adds ±ALtol,
    // and "7,5" is shown as 7.5.
    EXPECT_EQ(FindRow(report, report_label::kTestInductance)->values[0], c.test);
    const ReportRow* layers = FindRow(report, report_label::kTurnsPerLayer);
    // The layers row is flagged so that renderers may break it into lines.
    EXPECT_TRUE(layers->lines);
    if (!c.layers.empty()) {
      EXPECT_EQ(layers->values[0], c.layers);
    }
  }
  const DesignReport start = Calculated(kT106).Report();
  EXPECT_EQ(start.winding->turnsPerLayer, (std::vector<int>{12, 5}));
  EXPECT_EQ(FindRow(start, report_label::kInsulated)->values[0], "1.423");  // the 1.32 mm wire
  // A line each in the page.
  EXPECT_NE(ReportHtml(Calculated(kT106, thin).Report(), HtmlFor::Browser).find("слой\u00A03:\u00A035,<br>слой\u00A04"),
            std::string::npos);
}

// A stack is named after the core, with the sign the page can show and the
// letter a Windows-1251 file name can hold.
TEST(Report, NamesTheStackOfMoreThanOneRing) {
  // An empty ring count is calculated as one ring. The page shows the stack with "×", while the
  // Windows-1251 sign for file names uses a Latin "x".
  const struct {
    std::string_view rings;
    std::string name, sign;
  } cases[] = {
      {"1", "T106 · -26 желтый-белый MicroMetals", ""},
      {"", "T106 · -26 желтый-белый MicroMetals", ""},  // calculated as one ring
      {"3", "T106 ×3 · -26 желтый-белый MicroMetals", " x3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rings);
    const Calculated run(kT106, [&](DesignInputs& in) { in.rings = c.rings; });
    const DesignReport report = run.Report();
    EXPECT_EQ(DesignNameUtf8(report), c.name);
    EXPECT_EQ(StackSignCp1251(report.rings), c.sign);
    const std::string html = ReportHtml(report, HtmlFor::Browser);
    // The design name appears both in the page's design paragraph and in its title.
    EXPECT_NE(html.find("<p class=\"design\">" + c.name + "</p>"), std::string::npos);
    EXPECT_NE(html.find("<title>Расчет дросселя · " + c.name + "</title>"), std::string::npos);
  }
}

// A table ended at a page's end goes on under its title marked as continued,
// with the heads of the columns its rows stand under; a head row goes over
// with its rows.
TEST(Report, SplitsATableWithItsColumnHeads) {
  // Joins the row labels with spaces and stars the head rows, so that one string shows both order
  // and heads.
  const auto labelsOf = [](const ReportTable& t) {
    std::string labels;
    for (const ReportRow& row : t.rows) labels += row.label + (row.head ? "*" : "") + " ";
    return labels;
  };
  // Builds a row with the single value "1", no unit, and the head flag.
  const auto row = [](std::string label, bool head = false) { return ReportRow{std::move(label), {"1"}, "", head}; };
  DesignReport base;
  // In table R the head U stands at index 2, over p and q.
  base.tables = {
      {"A", {row("a"), row("b")}}, {"R", {row("x"), row("y"), row("U", true), row("p"), row("q")}}, {"C", {row("c")}}};
  const struct {
    std::size_t table, row;
    bool split;
    std::string first, rest;
  } cases[] = {
      {1, 1, true, "x ", "y U* p q "},    {1, 3, true, "x y ", "U* p q "},  // not after its head
      {1, 4, true, "x y U* p ", "U* q "}, {1, 0, false, "", ""},           {1, 5, false, "", ""},
      {0, 1, true, "a ", "b "},           {3, 1, false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.table << " " << c.row);
    DesignReport report = base;
    ASSERT_EQ(SplitTable(report, c.table, c.row), c.split);
    if (!c.split) {
      EXPECT_EQ(report.tables.size(), base.tables.size());
      continue;
    }
    ASSERT_EQ(report.tables.size(), base.tables.size() + 1);
    EXPECT_EQ(labelsOf(report.tables[c.table]), c.first);
    EXPECT_EQ(labelsOf(report.tables[c.table + 1]), c.rest);
    // The continued part keeps its table's title with the continuation suffix.
    EXPECT_EQ(report.tables[c.table + 1].title, base.tables[c.table].title + std::string(" (продолжение)"_w));
    // The tables after the split one keep their order and shift by one.
    EXPECT_EQ(report.tables.back().title, "C");
  }
}

// Counts occurrences, overlapping ones included, because each search restarts one byte after the
// last hit.
std::size_t Count(const std::string& text, std::string_view part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(ReportHtml, IsOneUtf8PageWithTheLabelsValuesTwoSvgFiguresAndTheDrawing) {
  const Calculated run(kT106);
  const std::string html = ReportHtml(run.Report(), HtmlFor::Browser);
  EXPECT_TRUE(Cp1251FromUtf8(html)) << "not UTF-8, or beyond what the model's texts hold";
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  for (const std::string& part :
       {std::string("<h1>Расчет дросселя</h1>"), std::string("T106 · -26 желтый-белый MicroMetals"),
        std::string("Дата: 01.02.2025 · Velmora " VELMORA_VERSION),
        "<td>Число витков дросселя</td><td class=\"value\">" + Utf8FromCp1251(run.texts.at(kN)) + "</td>",
        "<td>Полная мощность потерь</td><td class=\"value\">" + Utf8FromCp1251(run.texts.at(kPtot)) +
            "</td><td class=\"unit\" colspan=\"2\">Вт</td>",
        std::string("<th>Напряжение питания</th><th class=\"value\">мин.</th><th class=\"value\">макс.</th>"),
        std::string("Запас на выводы, на каждую жилу")}) {
    SCOPED_TRACE(part);
    EXPECT_NE(html.find(part), std::string::npos);
  }
  // Three SVGs make up the page: the two figures and the winding drawing.
  EXPECT_EQ(Count(html, "<svg "), 3u);
  EXPECT_EQ(Count(html, "</svg>"), 3u);
  // The drawing follows the winding's instructions, one line for each of its
  // 17 turns.
  EXPECT_LT(html.find("Указания по намотке"), html.find("Эскиз намотки"));
  EXPECT_LT(html.find("Эскиз намотки"), html.find("<g id=\"inductance\">"));
  // The drawing has one line per turn: 17 for the default design.
  EXPECT_EQ(Count(html, "<line id=\"turn-"), 17u);
  EXPECT_EQ(html.find("<?xml"), std::string::npos);  // no declaration inside the page
  EXPECT_LT(html.find("<g id=\"inductance\">"), html.find("<g id=\"rolloff\">"));
  EXPECT_EQ(html.find("<img"), std::string::npos);
  // The page must stand alone, with no links, images or url() references.
  EXPECT_EQ(html.find("href"), std::string::npos);  // nothing outside the file
  EXPECT_EQ(html.find("url("), std::string::npos);

  // For the printed layout the figures are images the printer supplies.
  const std::string forPrint = ReportHtml(run.Report(), HtmlFor::Print);
  EXPECT_EQ(forPrint.find("<svg"), std::string::npos);
  EXPECT_NE(forPrint.find("<img src=\"" + ReportFigureName(0) + "\""), std::string::npos);
  EXPECT_NE(forPrint.find("<img src=\"" + ReportFigureName(1) + "\""), std::string::npos);
  EXPECT_NE(forPrint.find("<img src=\"winding\""), std::string::npos);
  EXPECT_NE(ReportFigureName(0), ReportFigureName(1));
}

// The tags, the ampersand and the quote typed into the inputs must come out as entities, with no
// raw form left.
TEST(ReportHtml, EscapesWhatTheUserTyped) {
  const Calculated run(kT106, [](DesignInputs& in) {
    in.core = "<b>&T106\"";
    in.U2 = "19<i>";
  });
  const std::string html = ReportHtml(run.Report(), HtmlFor::Browser);
  EXPECT_EQ(html.find("<b>&T106"), std::string::npos);
  EXPECT_EQ(html.find("19<i>"), std::string::npos);
  EXPECT_NE(html.find("&lt;b&gt;&amp;T106&quot;"), std::string::npos);
  EXPECT_NE(html.find("19&lt;i&gt;"), std::string::npos);
}

// A refused run shows only its message section, with a bold caption and escaped quotes. It has no
// figures and no results table.
TEST(ReportHtml, OfARefusedRunShowsItsMessageAndNoFigures) {
  const Calculated run(kT106, [](DesignInputs& in) { in.F = "0"; });
  const std::string html = ReportHtml(run.Report(), HtmlFor::Browser);
  EXPECT_NE(html.find("Сообщения расчета"), std::string::npos);
  EXPECT_NE(html.find("<b>Внимание! Ошибка!</b>\nЗначение поля &quot;Частота преобразования, кГц&quot;"),
            std::string::npos);
  EXPECT_EQ(html.find("<svg"), std::string::npos);
  EXPECT_EQ(html.find("Результаты расчета"), std::string::npos);
}

}  // namespace
}  // namespace velmora
