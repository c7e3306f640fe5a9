/*
 * Tests the calculation run as the window performs it. Each test builds a WindowState with its
 * result texts and tooltips preset to "old", changes inputs or ring geometry, runs RunCalculation
 * through Go, and checks which texts were rewritten, blanked or kept. The Recorder holds
 * references to that state's inputs and texts, so each notice or stop captures what the window
 * would show at that moment. Further tests cover how ConvertInputs parses the texts and rewrites
 * them in place, how options are read, the material kept between runs, and RefuseRing on typed
 * rings and on every shipped ring.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "CoreDatabase.h"
#include "Cp1251.h"
#include "NumberText.h"
#include "Presentation.h"
#include "Rings.h"

namespace velmora {
namespace {

// Every notice and stop in order, with the texts the window would show at
// that moment.
struct Event {
  // True for a Stop call and false for a Notice; a notice leaves kind and refresh at these
  // defaults.
  bool stop = false;
  StopKind kind = StopKind::Validation;
  Message message;
  Refresh refresh = Refresh::BeforeMessage;
  // Copied when the event is recorded, so later stages of the same run cannot change what the
  // event shows.
  DesignInputs inputs;
  ControlTexts texts;
};

// Turns each observer call into an Event, copying the owner's inputs and texts as they are at the
// moment of the call.
class Recorder : public CalcObserver {
 public:
  Recorder(const DesignInputs& inputs, const ControlTexts& texts) : inputs_(inputs), texts_(texts) {}
  // The empty braces keep the default kind and refresh, which a notice does not carry.
  void Notice(const Message& message) override { events.push_back({false, {}, message, {}, inputs_, texts_}); }
  void Stop(StopKind kind, const Message& message, Refresh refresh) override {
    events.push_back({true, kind, message, refresh, inputs_, texts_});
  }
  std::vector<Event> events;

 private:
  // Bound to the owner's members, not copies; an Event copies them only when a callback fires.
  const DesignInputs& inputs_;
  const ControlTexts& texts_;
};

// The window's result texts, written out rather than taken from the code.
const int kBlanked[] = {1032, 1100, 1037, 1104, 1053, 1106, 1038, 1035, 1054, 1001, 1008, 1110, 1111, 1043, 1105,
                        1107, 1108, 1109, 1131, 1155, 1132, 1156, 1148, 1152, 1010, 1034, 1036, 1039, 1040, 1141};

// The window's state on a T106 ring, its texts left from an earlier run.
struct WindowState {
  DesignInputs inputs;
  // Every WindowState starts on the T106 ring; cases that need another ring overwrite the whole
  // geometry.
  CoreGeometry core = testing::kT106.geometry;
  WorkingMaterial material;
  DesignResults results;
  ControlTexts texts;
  PresentationState state;
  // Bound to this object's own inputs and texts, so a WindowState must not be copied or moved: the
  // copy's Recorder would still read the original's members.
  Recorder observer{inputs, texts};

  // Presetting every text to "old" lets a test tell the texts a run rewrote or blanked from those
  // it left alone.
  WindowState() {
    for (const int id : kBlanked) texts[id] = "old";
    // 1017 is not in kBlanked: a completed run replaces it, but a stopped run leaves it as it was.
    texts[1017] = "old";
    state.inductanceFactor = state.permeability = state.acFlux = "old";
    state.tip1037 = state.tip1043 = state.tip1132 = "old";
  }
  // Each call passes the same objects, so a second Go starts from the inputs, texts, material and
  // state the first run left.
  RunEnd Go() { return RunCalculation(inputs, core, material, results, texts, state, observer); }
  // Returns an empty string for an id that was never set, where at() would throw.
  std::string Text(int id) const { return texts.contains(id) ? texts.at(id) : std::string(); }
};

// The default design on T106 must complete with no message and replace every result text.
TEST(RunCalculation, PresentsACompletedRun) {
  WindowState run;
  ASSERT_TRUE(run.Go().Completed());
  EXPECT_TRUE(run.observer.events.empty());
  for (const int id : kBlanked) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(run.texts.at(id).empty());
    EXPECT_NE(run.texts.at(id), "old");
  }
  EXPECT_NE(run.texts.at(1017), "old");
  EXPECT_EQ(run.Text(1031), "164.7");  // An = π × 14.48² / 4 = 164.67 mm²
  EXPECT_EQ(run.Text(1046), "4.21");   // Ve = 66.8 × 63 / 1000 = 4.2084 cm³
  // The ripple in % of the input current, which a step-up's choke carries.
  const DesignResults& r = run.results;
  // Both percentages are recomputed here from the stored results, so the test checks the formula
  // and the one-decimal rounding, not a fixed number.
  EXPECT_EQ(run.Text(1148), FormatFixed(r.dI_Umin / r.Iin_Umin * 100, 1));
  EXPECT_EQ(run.Text(1152), FormatFixed(r.dI_Umax / r.Iin_Umax * 100, 1));
  // The ripple differs between the two supply ends, so equal texts would mean one value was shown
  // twice.
  EXPECT_NE(run.Text(1148), run.Text(1152));
  EXPECT_EQ(run.state.tip1043.rfind("Амплитуда переменной составляющей индукции "_w, 0), 0u);
  EXPECT_NE(run.state.tip1037, "old");
  EXPECT_EQ(run.state.tip1132, RmsCurrentsTip(run.results));
  EXPECT_EQ(run.inputs.Unas, "0.099");  // rds = 1: the computed drop
  // The stack holds one ring at the defaults.
  EXPECT_EQ(run.core.rings, 1);
  EXPECT_EQ(run.results.N, 17);
}

// Checks what a stop leaves on show, here a stop before the magnetics.
TEST(RunCalculation, AStoppedRunLeavesTheResultsBlankAndTheValueTooltipsAsTheyWere) {
  WindowState run;
  run.inputs.Umax = "30";  // step-up above the output voltage: no on-time at Umax
  ASSERT_EQ(run.Go().stop, Stop::OutputTooLow);
  ASSERT_EQ(run.observer.events.size(), 1u);
  for (const int id : kBlanked) {
    SCOPED_TRACE(id);
    EXPECT_EQ(run.texts.at(id), "");
  }
  // These texts and tooltips are not cleared on a stop, so the values from the earlier run stay.
  EXPECT_EQ(run.texts.at(1017), "old");
  // Unlike the tooltips, these two values are cleared by the stop.
  EXPECT_EQ(run.state.inductanceFactor, "");
  EXPECT_EQ(run.state.permeability, "");
  EXPECT_EQ(run.state.tip1037, "old");
  EXPECT_EQ(run.state.tip1043, "old");
  EXPECT_EQ(run.state.tip1132, "Действующие токи:"_w) << "no currents of an earlier design";
  // The stop comes before the drop would be written, so Unas keeps the default text instead of the
  // computed 0.099 of a completed run.
  EXPECT_EQ(run.inputs.Unas, "0.2");
}

// Checks that ConvertInputs reads each text up to its first non-numeric character, reads a text
// without a number as 0, and writes the comma-to-point change back into the input text.
TEST(InputConversion, CommasBecomePointsInTheTextsThemselves) {
  DesignInputs in;
  // 1 selects step-down; any other value selects step-up, as the end of the test shows.
  in.chopper = 1;
  in.U2 = "12,5";
  in.I2 = "6,8A";
  in.F = "12V";
  in.Rds = "";
  // No leading number gives 0 rather than a refusal at this stage.
  in.Ud = "abc";
  // Leading blanks and an exponent are accepted: "-5,5e1" becomes "-5.5e1", which is -55.
  in.j = "  -5,5e1";
  // Every comma is replaced: "1,06,3" becomes "1.06.3", and reading stops at the second point,
  // giving 1.06.
  in.dprov = "1,06,3";
  in.rings = "2,5";
  // rds 0 selects the saturation voltage, as does any value but 1.
  in.rds = 0;
  in.use_D = 1;
  const Design d = ConvertInputs(in);
  EXPECT_EQ(d.converter, Converter::StepDown);
  EXPECT_EQ(d.drop, SwitchDrop::Saturation);
  EXPECT_TRUE(d.desiredWire);
  EXPECT_EQ(d.U2, 12.5);
  EXPECT_EQ(in.U2, "12.5");
  EXPECT_EQ(d.I2, 6.8);
  EXPECT_EQ(in.I2, "6.8A");
  EXPECT_EQ(d.F, 12);
  // An empty text reads as 0, like the text without digits below.
  EXPECT_EQ(d.Rds, 0);
  EXPECT_EQ(d.Ud, 0);
  EXPECT_EQ(d.j, -55);
  EXPECT_EQ(d.dprov, 1.06);
  EXPECT_EQ(in.dprov, "1.06.3");
  // The ring count keeps its comma and reads only the digits before it.
  EXPECT_EQ(d.rings, 2);
  EXPECT_EQ(in.rings, "2,5");
  EXPECT_EQ(d.Umin, 10.8);  // untouched starting values convert as they are
  // Any value but 1 selects the step-up converter and the saturation voltage.
  in.chopper = -1;
  in.rds = 7;
  EXPECT_EQ(ConvertInputs(in).converter, Converter::StepUp);
  EXPECT_EQ(ConvertInputs(in).drop, SwitchDrop::Saturation);
}

// Irip is clamped to the range 1 to 200, and the text is rewritten only when it was clamped or
// held a comma; "1.0" is in range and stays as typed.
TEST(InputConversion, TheRippleTextIsRewrittenOnlyWhenLimited) {
  struct Case {
    std::string text;
    std::string after;
  };
  // For example "0,5" reads as 0.5, below 1, so it becomes "1"; "1e999" is infinite and becomes
  // "200"; "25,5" is in range and only loses its comma.
  const Case cases[] = {{"0", "1"},     {"0,5", "1"},   {"-3", "1"},    {"abc", "1"},     {"1", "1"},
                        {"200", "200"}, {"1.0", "1.0"}, {"250", "200"}, {"1e999", "200"}, {"25,5", "25.5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DesignInputs in;
    in.Irip = c.text;
    ConvertInputs(in);
    EXPECT_EQ(in.Irip, c.after);
  }
}

// Appends the closing line that every input-error message in these cases shares.
std::string Fix(std::string_view text) {
  return std::string(text) + std::string("\nИсправьте исходные данные."_w);
}

// Message for a field whose value must be above zero; a text without a number reads as 0 and falls
// here too.
std::string Positive(std::string_view label) {
  return Fix(std::string("Значение поля \""_w) + std::string(label) + std::string("\" должно быть больше нуля."_w));
}

// Message for a field whose value reads as infinite, positive or negative.
std::string TooLarge(std::string_view label) {
  return Fix(std::string("Значение поля \""_w) + std::string(label) + std::string("\" слишком велико."_w));
}

// Message for a field above its upper limit; the limit text carries its unit where the field has
// one.
std::string AboveLimit(std::string_view label, std::string_view limit) {
  return Fix(std::string("Значение поля \""_w) + std::string(label) + std::string("\" не должно быть больше "_w) +
             std::string(limit) + ".");
}

// Every message of a stop, as the window shows it: the caption, the text,
// and whether the window shows the run's texts before or after it.
TEST(RunCalculation, EveryStopShowsItsMessage) {
  // Compared byte for byte with the run's label, so the spacing must stay exactly as written.
  constexpr std::string_view kSupply = "Напряжение питания (мин.,  макс.), В"_w;
  // Caption of the input refusals and of both output-voltage stops.
  const std::string kInputError = std::string("Внимание! Ошибка!"_w);
  // Caption of the field and no-fit stops, which come after the magnetics.
  const std::string kAlert = std::string("Внимание!"_w);
  struct Case {
    const char* name;
    std::function<void(WindowState&)> change;
    StopKind kind;
    std::string caption, text;
    Refresh refresh;
  };
  // Each case changes one value of the default T106 design and expects exactly that stop, its
  // caption, its text and the moment the texts refresh.
  const Case cases[] = {
      {"F", [](WindowState& w) { w.inputs.F = "0"; }, StopKind::Validation, kInputError,
       Positive("Частота преобразования, кГц"_w), Refresh::BeforeMessage},
      {"I2", [](WindowState& w) { w.inputs.I2 = ""; }, StopKind::Validation, kInputError,
       Positive("Номинальный выходной ток, А"_w), Refresh::BeforeMessage},
      {"j", [](WindowState& w) { w.inputs.j = "-5"; }, StopKind::Validation, kInputError,
       Positive("Плотность тока, А/мм2"_w), Refresh::BeforeMessage},
      {"Umin", [](WindowState& w) { w.inputs.Umin = "0"; }, StopKind::Validation, kInputError, Positive(kSupply),
       Refresh::BeforeMessage},
      {"U2", [](WindowState& w) { w.inputs.U2 = "x"; }, StopKind::Validation, kInputError,
       Positive("Номинальное выходное напряжение, В"_w), Refresh::BeforeMessage},
      {"Umax", [](WindowState& w) { w.inputs.Umax = "10,7"; }, StopKind::Validation, kInputError,
       Fix("Максимальное напряжение питания должно быть не меньше минимального."_w), Refresh::BeforeMessage},
      {"ID", [](WindowState& w) { w.core.ID = 0; }, StopKind::Validation, kInputError,
       Positive("Внутрнний диамтр, мм"_w), Refresh::BeforeMessage},
      {"OD", [](WindowState& w) { w.core.OD = w.core.ID; }, StopKind::Validation, kInputError,
       Fix("Диаметр в поле \"Наружный диаметр, мм\" должен быть больше внутреннего."_w), Refresh::BeforeMessage},
      {"H", [](WindowState& w) { w.core.H = 0; }, StopKind::Validation, kInputError, Positive("Высота кольца, мм"_w),
       Refresh::BeforeMessage},
      {"Ae", [](WindowState& w) { w.core.Ae = -1; }, StopKind::Validation, kInputError,
       Positive("Площадь сечения магнитопровода"_w), Refresh::BeforeMessage},
      {"le", [](WindowState& w) { w.core.le = 0; }, StopKind::Validation, kInputError,
       Positive("Длина средней линии"_w), Refresh::BeforeMessage},
      {"rings", [](WindowState& w) { w.inputs.rings = "-1"; }, StopKind::Validation, kInputError,
       Fix("Значение поля \"Число колец в пакете\" не должно быть отрицательным."_w), Refresh::BeforeMessage},
      {"Umax infinite", [](WindowState& w) { w.inputs.Umax = "1e999"; }, StopKind::Validation, kInputError,
       TooLarge(kSupply), Refresh::BeforeMessage},
      {"Rds infinite", [](WindowState& w) { w.inputs.Rds = "1e999"; }, StopKind::Validation, kInputError,
       TooLarge("Сопротивление канала Rds(on), Ом"_w), Refresh::BeforeMessage},
      {"Unas infinite", [](WindowState& w) { w.inputs.Unas = "1e999"; }, StopKind::Validation, kInputError,
       TooLarge("Напряжение насыщения Uнас., В"_w), Refresh::BeforeMessage},
      {"Ud infinite", [](WindowState& w) { w.inputs.Ud = "-1e400"; }, StopKind::Validation, kInputError,
       TooLarge("Падение на диоде, В"_w), Refresh::BeforeMessage},
      {"dprov infinite", [](WindowState& w) { w.inputs.dprov = "9e9999"; }, StopKind::Validation, kInputError,
       TooLarge("Диаметр провода, мм"_w), Refresh::BeforeMessage},
      {"OD infinite", [](WindowState& w) { w.core.OD = INFINITY; }, StopKind::Validation, kInputError,
       TooLarge("Наружный диаметр, мм"_w), Refresh::BeforeMessage},
      {"le infinite", [](WindowState& w) { w.core.le = INFINITY; }, StopKind::Validation, kInputError,
       TooLarge("Длина средней линии"_w), Refresh::BeforeMessage},
      {"rings above the limit", [](WindowState& w) { w.inputs.rings = "101"; }, StopKind::Validation, kInputError,
       AboveLimit("Число колец в пакете"_w, "100"), Refresh::BeforeMessage},
      {"2^63 rings", [](WindowState& w) { w.inputs.rings = "9223372036854775808"; }, StopKind::Validation, kInputError,
       AboveLimit("Число колец в пакете"_w, "100"), Refresh::BeforeMessage},
      {"OD above the limit", [](WindowState& w) { w.core.OD = 1000.01; }, StopKind::Validation, kInputError,
       AboveLimit("Наружный диаметр, мм"_w, "1000 мм"_w), Refresh::BeforeMessage},
      {"a section of 1e308 mm2", [](WindowState& w) { w.core.Ae = 1e308; }, StopKind::Validation, kInputError,
       AboveLimit("Площадь сечения магнитопровода"_w, "100000 мм2"_w), Refresh::BeforeMessage},
      {"le above the limit", [](WindowState& w) { w.core.le = 1e4 + 1; }, StopKind::Validation, kInputError,
       AboveLimit("Длина средней линии"_w, "10000 мм"_w), Refresh::BeforeMessage},
      {"a section larger than the ring's", [](WindowState& w) { w.core.Ae = 100; }, StopKind::Validation, kInputError,
       Fix("Значение поля \"Площадь сечения магнитопровода\" больше сечения кольца по его размерам, "
           "(OD - ID) / 2 · H."_w),
       Refresh::BeforeMessage},
      {"step-up, Umax above U2 + Ud", [](WindowState& w) { w.inputs.Umax = "25"; }, StopKind::OutputTooLow, kInputError,
       Fix("Выходное напряжение слишком мало по сравнению с максимальным входным напряжением."_w),
       Refresh::BeforeMessage},
      {"step-down, U2 = Umin",
       [](WindowState& w) {
         // Step-down with U2 equal to the default Umin of 10.8 leaves no room for the output.
         w.inputs.chopper = 1;
         w.inputs.U2 = "10.8";
       },
       StopKind::OutputTooHigh, kInputError,
       Fix("Выходное напряжение слишком велико по сравнению с минимальным входным напряжением."_w),
       Refresh::BeforeMessage},
      {"МП60 at 20 A",
       [](WindowState& w) {
         // This is the only case whose texts are refreshed after the message rather than before.
         w.inputs.mater = "МП60 Россия"_w;
         w.inputs.I2 = "20";
       },
       StopKind::FieldTooHigh, kAlert,
       std::string("Напряженность магнитного поля получается слишком велика.\nРасчеты прерваны.\n"
                   "Выберите сердечник с меньшей проницаемостью\nили выберите сердечник большего размера."_w),
       Refresh::AfterMessage},
      {"a thick ring with a small hole",
       [](WindowState& w) {
         // Replaces the whole geometry with a ring whose hole is too small for the winding.
         w.core = {12, 5, 10, 34, 25};
       },
       StopKind::NoFit, kAlert,
       std::string("Расчеты прерваны.\nНевозможно разместить такое количество провода в окне магнитопровода.\n"
                   "   1. Выберите сердечник большего размера.\n   2. Увеличьте число магнитопроводов в пакете."_w),
       Refresh::BeforeMessage},
  };
  // Each case starts from a fresh WindowState, so cases cannot affect one another through the kept
  // material or texts.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowState run;
    c.change(run);
    EXPECT_FALSE(run.Go().Completed());
    ASSERT_EQ(run.observer.events.size(), 1u);
    const Event& e = run.observer.events[0];
    EXPECT_TRUE(e.stop);
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.message.caption, c.caption);
    EXPECT_EQ(e.message.text, c.text);
    EXPECT_EQ(e.refresh, c.refresh);
  }
}

// What each stop leaves on show: the converted inputs always; the stack's
// texts once the magnetics ran; the ripple's, and the RMS currents in the
// supply rows' tooltip, once the currents did.
TEST(RunCalculation, AStopLeavesTheTextsOfTheStagesBeforeIt) {
  // stack and ripple say whether the magnetics and the currents stages ran before the stop.
  struct Case {
    const char* name;
    std::function<void(WindowState&)> change;
    bool stack, ripple;
  };
  const Case cases[] = {
      {"refused", [](WindowState& w) { w.inputs.F = "0"; }, false, false},
      {"output too low", [](WindowState& w) { w.inputs.Umax = "30"; }, false, false},
      {"field too high",
       [](WindowState& w) {
         w.inputs.mater = "МП60 Россия"_w;
         w.inputs.I2 = "20";
       },
       true, false},
      {"no fit",
       [](WindowState& w) {
         w.core = {12, 5, 10, 34, 25};
       },
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowState run;
    // Erased so that contains() shows whether the stack stage wrote these texts at all, instead of
    // only blanking them.
    run.texts.erase(1031);
    run.texts.erase(1046);
    // A comma here shows that conversion ran first: every stop's snapshot already has "0.2".
    run.inputs.Unas = "0,2";
    // "0" becomes "1" only when the stack stage has run.
    run.inputs.rings = "0";
    c.change(run);
    run.Go();
    ASSERT_EQ(run.observer.events.size(), 1u);
    const Event& e = run.observer.events[0];
    EXPECT_EQ(e.inputs.Unas, "0.2");
    EXPECT_EQ(e.inputs.rings, c.stack ? "1" : "0");  // no rings count as one once the stack is made
    EXPECT_EQ(e.texts.contains(1031), c.stack);
    EXPECT_EQ(e.texts.contains(1046), c.stack);
    // The ripple texts are the only result texts a stop can leave filled, and only once the
    // currents stage ran.
    EXPECT_EQ(!e.texts.at(1148).empty(), c.ripple);
    EXPECT_EQ(!e.texts.at(1152).empty(), c.ripple);
    // Without the currents, the tooltip is reset to its header with no values from an earlier
    // design.
    EXPECT_EQ(run.state.tip1132, c.ripple ? RmsCurrentsTip(run.results) : std::string("Действующие токи:"_w));
    for (const int id : kBlanked) {
      if (id == 1148 || id == 1152) continue;
      EXPECT_EQ(e.texts.at(id), "") << id;
    }
  }
}

// With use_D set, the desired wire diameter is capped silently or replaced by a standard one with
// a notice.
TEST(RunCalculation, TheDesiredDiameterIsLimitedOrReplacedWithANotice) {
  struct Case {
    const char* typed;
    std::string notice;  // empty: none
    const char* shown;   // while the notice is open
    const char* after;
  };
  // "2" is above the range and becomes 1.500 without a notice. "1,07" is not standard and becomes
  // 1.08, which the notice shows with two decimals and the field with three. "0" becomes 0.063.
  const Case cases[] = {
      {"1.06", "", "", "1.06"},
      {"2", "", "", "1.500"},
      {"1,07",
       std::string("Указанный желаемый диаметр первичной обмотки 1.07 заменен на ближайший стандартный диаметр 1.08"_w),
       "1.07", "1.080"},
      {"0",
       std::string("Указанный желаемый диаметр первичной обмотки 0.00 заменен на ближайший стандартный диаметр 0.06"_w),
       "0", "0.063"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    WindowState run;
    run.inputs.use_D = 1;
    run.inputs.dprov = c.typed;
    run.Go();
    EXPECT_EQ(run.inputs.dprov, c.after);
    const auto& events = run.observer.events;
    if (c.notice.empty()) {
      // No notice means either no event at all or a first event that is a stop.
      EXPECT_TRUE(events.empty() || events[0].stop);
      continue;
    }
    ASSERT_FALSE(events.empty());
    EXPECT_FALSE(events[0].stop);
    EXPECT_EQ(events[0].message.caption, "Внимание!"_w);
    EXPECT_EQ(events[0].message.text, c.notice);
    // The field is rewritten after the box is closed; a second run has nothing to replace.
    EXPECT_EQ(events[0].inputs.dprov, c.shown);
    run.observer.events.clear();
    run.Go();
    // The rewritten "1.080" is already standard, so the second run raises no notice.
    EXPECT_TRUE(run.observer.events.empty() || run.observer.events[0].stop);
    EXPECT_EQ(run.inputs.dprov, c.after);
  }
  // A winding that does not fit still shows the replaced diameter: the notice
  // first, then the stop.
  WindowState noFit;
  noFit.inputs.use_D = 1;
  noFit.inputs.dprov = "1.07";
  noFit.core = {12, 5, 10, 34, 25};
  noFit.Go();
  ASSERT_EQ(noFit.observer.events.size(), 2u);
  EXPECT_FALSE(noFit.observer.events[0].stop);
  // The stop's snapshot comes after the field is rewritten, unlike the notice's snapshot.
  EXPECT_EQ(noFit.observer.events[1].inputs.dprov, "1.080");
  // 19.6 is π × 5² / 4 = 19.63 for this ring's 5 mm hole, the same formula as the T106 run's
  // 164.7.
  EXPECT_EQ(noFit.observer.events[1].texts.at(1031), "19.6");
}

// The options come from the window's texts; at their defaults the run adds
// only the peak inductance and the winding temperature to the tooltips.
TEST(RunCalculation, CalculatesWithTheOptionsOfTheTexts) {
  WindowState plain;
  ASSERT_TRUE(plain.Go().Completed());
  EXPECT_TRUE(plain.observer.events.empty());
  // Default-constructed options must give the same checks as texts left at their defaults.
  EXPECT_EQ(plain.state.inductanceChecks, InductanceChecks(plain.results, {}));
  EXPECT_EQ(plain.state.tip1107, "");
  EXPECT_EQ(plain.state.tip1108, "");
  EXPECT_EQ(plain.state.tip1109, TemperatureTip(plain.results));

  WindowState refined;
  refined.inputs.ALtol = "8,0";
  refined.inputs.Ta = "40";
  refined.inputs.acloss = 1;
  refined.inputs.tsw = "50";
  ASSERT_TRUE(refined.Go().Completed());
  EXPECT_TRUE(refined.observer.events.empty());
  EXPECT_EQ(refined.inputs.ALtol, "8.0");  // as every numeric field
  EXPECT_EQ(refined.results.N, 19);
  // The winding temperature is the typed ambient plus the computed rise, so Ta reaches the
  // results.
  EXPECT_EQ(refined.results.Tw, 40 + refined.results.dT);
  EXPECT_GT(refined.results.Pac, 0);
  EXPECT_GT(refined.results.Psw, 0);
  // The values the four texts should parse to; the state's tooltips must match what these options
  // produce.
  const CalcOptions options{.ALtol = 8, .Ta = 40, .acloss = true, .tsw = 50};
  EXPECT_EQ(refined.state.inductanceChecks, InductanceChecks(refined.results, options));
  EXPECT_EQ(refined.state.tip1107, WindingLossTip(refined.results, options));
  EXPECT_EQ(refined.state.tip1108, TotalLossTip(refined.results, options));
}

// An option out of range is refused as an input is, naming the option; the
// result texts are blanked and the tooltips keep the run before.
TEST(RunCalculation, RefusesAnOptionOutOfRange) {
  // Set to "old" so the test can show the refusal leaves this tooltip alone while clearing text
  // 1109.
  WindowState run;
  run.state.tip1109 = "old";
  run.inputs.Ta = "300";
  const RunEnd end = run.Go();
  EXPECT_EQ(end.stop, Stop::OptionOutOfRange);
  EXPECT_EQ(end.field, InputField::Ta);
  // An option refusal is reported with the same kind as an input refusal.
  EXPECT_EQ(end.Kind(), StopKind::Validation);
  ASSERT_EQ(run.observer.events.size(), 1u);
  EXPECT_EQ(run.observer.events[0].message.text, StopMessage(Stop::OptionOutOfRange, InputField::Ta).text);
  EXPECT_EQ(run.texts.at(1109), "");
  EXPECT_EQ(run.state.tip1109, "old");
}

// An option's text without a number is refused as one out of range, never
// taken as 0; a blank one is the default, and a leading number counts.
TEST(RunCalculation, RefusesAnOptionTextWithoutANumber) {
  // A member pointer lets one loop try every bad text on each of the three option fields.
  struct Option {
    std::string DesignInputs::*text;
    InputField field;
  };
  const Option options[] = {{&DesignInputs::ALtol, InputField::ALtol},
                            {&DesignInputs::Ta, InputField::Ta},
                            {&DesignInputs::tsw, InputField::tsw}};
  for (const Option& option : options) {
    // NaN, infinities, overflow to infinity and texts without digits are all refused.
    for (const char* text : {"NaN", "nan", "inf", "-inf", "abc", "-", "1e999", "-1e999"}) {
      SCOPED_TRACE(text);
      WindowState run;
      run.inputs.*option.text = text;
      const RunEnd end = run.Go();
      EXPECT_EQ(end.stop, Stop::OptionOutOfRange);
      EXPECT_EQ(end.field, option.field);
    }
  }
  const struct {
    const char* text;
    double Ta;
  } taken[] = {{"", 25}, {" \t", 25}, {"40abc", 40}, {"40,5", 40.5}};
  for (const auto& c : taken) {
    SCOPED_TRACE(c.text);
    WindowState run;
    run.inputs.Ta = c.text;
    EXPECT_TRUE(run.Go().Completed());
    EXPECT_EQ(OptionsOf(run.inputs).Ta, c.Ta);
  }
}

// The material row survives between runs, so a name that matches nothing reuses it.
TEST(WorkingMaterial, ANameThatMatchesNothingKeepsTheMaterialOfTheRunBefore) {
  WindowState run;
  EXPECT_EQ(run.material.row->mu_i, 75);  // -26 before anything is loaded
  // The run takes the row FindMaterial returns for "-45".
  run.inputs.mater = "-45 черный-черный MicroMetals"_w;
  ASSERT_TRUE(run.Go().Completed());
  EXPECT_EQ(run.material.row, FindMaterial("-45"));
  const double withMinus45 = run.results.Pv;

  // No row matches this name, so both the row and the core loss stay as the previous run left
  // them.
  run.inputs.mater = "Феррит 2000НМ"_w;
  ASSERT_TRUE(run.Go().Completed());
  EXPECT_EQ(run.material.row, FindMaterial("-45"));
  EXPECT_EQ(run.results.Pv, withMinus45);

  // The material is taken in the magnetics: a run that stops before keeps the
  // one before, for the next run whose name matches nothing.
  run.inputs.mater = "МП60 Россия"_w;
  // Stops before the magnetics, so the matching name never replaces the kept row.
  run.inputs.Umax = "30";
  ASSERT_EQ(run.Go().stop, Stop::OutputTooLow);
  EXPECT_EQ(run.material.row, FindMaterial("-45"));
}

// A ring typed for the database is read as the database's rings are read,
// and refused, naming the first field at fault, where the calculation would
// refuse it as beyond what a ring can be.
TEST(RefuseRing, RefusesWhatNoRingCanBeNamingTheField) {
  // Each case lists the five texts in the order of controls below.
  struct Case {
    const char* name;
    std::vector<const char*> texts;  // OD, ID, H, Ae, le
    int control;                     // 0: accepted
    std::string text;                // its message
  };
  // Builds the same message as AboveLimit; the closing line is written out here.
  const auto above = [](std::string_view label, std::string_view limit) {
    return std::string("Значение поля \""_w) + std::string(label) + std::string("\" не должно быть больше "_w) +
           std::string(limit) + std::string(".\nИсправьте исходные данные."_w);
  };
  // Limits are inclusive: 1000 passes while "1000,5" is refused. For Ae, (26.92 − 14.48) / 2 ×
  // 11.1 = 69.04 mm², so 70 is refused while 66.8 passes.
  const Case cases[] = {
      {"T106", {"26.92", "14.48", "11.1", "66.8", "63"}, 0, ""},
      {"at every limit, with commas", {"1000", "500", "1000,0", "100000", "10000"}, 0, ""},
      {"the rest of a text is not read", {"26.9 mm", "14.5", "11.1", "66.8 mm2", "63"}, 0, ""},
      {"missing values are no ring, but not beyond one", {"", "", "", "", ""}, 0, ""},
      {"OD", {"1000,5", "14.48", "11.1", "66.8", "63"}, ctl::kOD, above("Наружный диаметр, мм"_w, "1000 мм"_w)},
      {"H", {"26.92", "14.48", "1e4", "66.8", "63"}, ctl::kH, above("Высота кольца, мм"_w, "1000 мм"_w)},
      {"Ae of 1e300",
       {"26.92", "14.48", "11.1", "1e300", "63"},
       ctl::kAe,
       above("Площадь сечения магнитопровода"_w, "100000 мм2"_w)},
      {"le", {"26.92", "14.48", "11.1", "66.8", "10001"}, ctl::kLe, above("Длина средней линии"_w, "10000 мм"_w)},
      {"Ae above the section",
       {"26.92", "14.48", "11.1", "70", "63"},
       ctl::kAe,
       std::string("Значение поля \"Площадь сечения магнитопровода\" больше сечения кольца по его размерам, "
                   "(OD - ID) / 2 · H.\nИсправьте исходные данные."_w)},
      {"the first field at fault",
       {"2000", "14.48", "2000", "1e6", "1e6"},
       ctl::kOD,
       above("Наружный диаметр, мм"_w, "1000 мм"_w)},
  };
  const int controls[] = {ctl::kOD, ctl::kID, ctl::kH, ctl::kAe, ctl::kLe};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlTexts texts;
    for (std::size_t i = 0; i < c.texts.size(); ++i) texts[controls[i]] = c.texts[i];
    // RefuseRing only reads: unlike ConvertInputs, it never writes its comma change back into the
    // texts.
    const ControlTexts before = texts;
    const auto refusal = RefuseRing(texts);
    EXPECT_EQ(texts, before) << "the typed texts stay as typed";
    if (c.control == 0) {
      EXPECT_EQ(refusal, std::nullopt);
      continue;
    }
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->control, c.control);
    EXPECT_EQ(refusal->message.text, c.text);
  }
}

// Every ring of the shipped database is one a choke can be wound on.
TEST(RefuseRing, AcceptsEveryShippedRing) {
  // Reads the shipped database from the resources directory.
  CoreDatabase db(std::filesystem::path(VELMORA_RESOURCES_DIR) / CoreDatabase::kFileName);
  ASSERT_TRUE(db.Read());
  const auto names = db.EntryNames();
  // The count ties this test to the shipped file, so adding or removing a ring must update it.
  ASSERT_EQ(names.size(), 52u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ControlTexts texts;
    CoreGeometry ring;
    // ReadRing fills both the control texts and the geometry, so both checks run on the same ring.
    db.ReadRing(name, texts, ring);
    EXPECT_EQ(RefuseRing(texts), std::nullopt);
    EXPECT_EQ(CheckRing(ring).stop, Stop::None);
  }
}

}  // namespace
}  // namespace velmora
