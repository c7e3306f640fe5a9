/*
 * Tests how one calculation's DesignResults become the window's texts, and how the calculation
 * options are read from their input texts. Each test sets only the result fields it checks. It
 * then runs PresentResults through Present, or calls a tooltip builder directly, and compares the
 * texts with expected _w strings. PresentResults writes three outputs in one call: ControlTexts
 * keyed by control id, the PresentationState tooltips, and the Unas text in DesignInputs. Options
 * go from text to CalcOptions in two ways: OptionsOf leaves the texts alone, while ConvertInputs
 * also rewrites commas in them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Cp1251.h"
#include "Labels.h"
#include "Presentation.h"

namespace velmora {
namespace {

// Infinite and NaN results must still produce a value text ("inf", "nan") and a unit label.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Holds the three outputs PresentResults fills, so that one call gives a test all of them.
struct Presented {
  DesignInputs inputs;
  ControlTexts texts;
  PresentationState state;
};

// Starts from default-constructed outputs and sets only rds. With the default 1 the Unas text is
// rewritten from the computed drop, as the Unas test shows.
Presented Present(const DesignResults& results, int rds = 1) {
  Presented p;
  p.inputs.rds = rds;
  PresentResults(results, p.inputs, p.texts, p.state);
  return p;
}

// One row of a unit table: the input value, the text expected in its value control, and the unit
// label expected beside it.
struct UnitCase {
  double value;
  const char* text;
  std::string_view unit;
};

// The unit is picked before rounding. 999.9996 stays in µH and prints as 1000.000, while exactly
// 1000 switches to mH as 1.000, so the mH range includes its bound. inf lands in mH, but NaN fails
// the comparison and stays in µH.
TEST(PresentResults, ChoosesTheInductanceUnitOnTheUnroundedValue) {
  const UnitCase cases[] = {
      {999.9996, "1000.000", "мкГн"_w}, {1500, "1.500", "мГн"_w}, {1000, "1.000", "мГн"_w},
      {0.5, "0.500", "мкГн"_w},         {kInf, "inf", "мГн"_w},   {kNan, "nan", "мкГн"_w},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    DesignResults r;
    r.Lreq = c.value;
    const auto p = Present(r);
    // Lreq's value goes to control 1032 and its unit label to 1100.
    EXPECT_EQ(p.texts.at(1032), c.text);
    EXPECT_EQ(p.texts.at(1100), c.unit);
  }
  // L and L0 each have their own unit label.
  DesignResults r;
  // Each inductance has its own unit control: 2500 µH becomes 2.500 in 1037 with mH in 1104, while
  // 12.34567 µH stays 12.346 in 1053 with µH in 1106.
  r.L = 2500;
  r.L0 = 12.34567;
  const auto p = Present(r);
  EXPECT_EQ(p.texts.at(1037), "2.500");
  EXPECT_EQ(p.texts.at(1104), "мГн"_w);
  EXPECT_EQ(p.texts.at(1053), "12.346");
  EXPECT_EQ(p.texts.at(1106), "мкГн"_w);
}

// Rw is given in ohms. 0.0153 shows as 15.300 mΩ and 0.0005 as 500.000 µΩ. Both bounds stay in the
// smaller unit: 0.001 is 1000.000 µΩ and 1 is 1000.000 mΩ, and only 2.5 reaches Ω. NaN falls to
// µΩ.
TEST(PresentResults, ChoosesTheResistanceUnit) {
  const UnitCase cases[] = {
      {0.0153, "15.300", "мОм"_w}, {0.0005, "500.000", "мкОм"_w}, {0.001, "1000.000", "мкОм"_w},
      {1, "1000.000", "мОм"_w},    {2.5, "2.500", "Ом"_w},        {kNan, "nan", "мкОм"_w},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    DesignResults r;
    r.Rw = c.value;
    const auto p = Present(r);
    EXPECT_EQ(p.texts.at(1111), c.text);
    EXPECT_EQ(p.texts.at(1017), c.unit);
  }
}

// Each field has its own decimals. Counts N and Ns have none, dw has two (1.056 → 1.06), duty has
// four (0.604167 → 0.6042), efficiency has two, and dT none (42.7 → 43). Most others have three,
// with rounding to nearest: 9.0006 → 9.001, 12.34449 → 12.344.
TEST(PresentResults, WritesEveryResultIntoItsControlWithItsFormat) {
  DesignResults r;
  r.N = 42;
  r.dw = 1.056;
  r.Ns = 3;
  r.Bpk = 0.41237;
  r.Iin_Umin = 12.34449;
  r.Iin_Umax = 9.0006;
  r.Ipk_Umin = 13.5;
  r.Ipk_Umax = 10.25;
  r.Ilimit = 17.1234;
  r.D_Umin = 0.604167;
  r.D_Umax = 0.33333;
  r.Icap = 4.4444;
  r.eff_Umin = 96.126;
  r.eff_Umax = 97.5;
  r.fill = 0.3456;
  r.Jmax = 4.98765;
  r.Pcore = 1.2;
  r.Pw = 1.326887;
  r.Ptot = 2.526887;
  r.dT = 42.7;
  r.wireLength = 1.7373145;
  const auto p = Present(r);
  const std::pair<int, const char*> expected[] = {
      {1038, "42"},     {1054, "1.06"},   {1035, "3"},      {1043, "0.412"},  {1131, "12.344"}, {1155, "9.001"},
      {1132, "13.500"}, {1156, "10.250"}, {1010, "17.123"}, {1034, "0.6042"}, {1036, "0.3333"}, {1141, "4.444"},
      {1039, "96.13"},  {1040, "97.50"},  {1001, "0.346"},  {1008, "4.988"},  {1105, "1.200"},  {1107, "1.327"},
      {1108, "2.527"},  {1109, "43"},     {1110, "1.737"},
  };
  for (const auto& [id, text] : expected) {
    SCOPED_TRACE(id);
    // ASSERT first, so that a missing control stops this iteration before at() would throw.
    ASSERT_TRUE(p.texts.contains(id));
    EXPECT_EQ(p.texts.at(id), text);
  }
}

// AL is given in µH per turn² and shown in nH, so 0.04762 becomes 47.6. mu 75.04 shows as 75.0 and
// Bac 0.1234 as 0.123. Ipk_Umin is set only to prove it stays out of the RMS tooltip.
TEST(PresentResults, BuildsTheThreeTooltips) {
  DesignResults r;
  r.Bac = 0.1234;
  r.AL = 0.04762;  // µH per turn²
  r.mu = 75.04;
  r.Irms_Umin = 7.01649;
  r.Irms_Umax = 5.2;
  r.Irms = 7.01649;
  r.Icap_Umin = 3.10351;
  r.Icap = 3.10351;
  r.Ipk_Umin = 8.5;  // not among them
  const auto p = Present(r);
  EXPECT_EQ(p.state.tip1043, "Амплитуда переменной составляющей индукции 0.123 T"_w);
  EXPECT_EQ(p.state.tip1037,
            "Индуктивность сердечника, нГн/виток^2\n47.6\nЭффективная магнитная проницаемость\n75.0"_w);
  EXPECT_EQ(p.state.tip1043.back(), 'T');  // a Latin T, not the Cyrillic one of the unit label
  // The choke's currents in the Latin A of the supply rows, the capacitor's in the Cyrillic А of its row.
  EXPECT_EQ(p.state.tip1132,
            "Действующие токи:\n"
            "дросселя при Uпит. мин. 7.016 A\n"
            "дросселя при Uпит. макс. 5.200 A\n"
            "выходной емкости (макс.) 3.104 А"_w);
  EXPECT_EQ(p.state.tip1132.back(), '\xC0');  // the Cyrillic А
  // The tooltip PresentResults stores is the same text RmsCurrentsTip gives for these results.
  EXPECT_EQ(p.state.tip1132, RmsCurrentsTip(r));
}

TEST(PresentResults, RewritesUnasOnlyWhenTheDropComesFromRds) {
  DesignResults r;
  r.Usw_Umin = 0.10449;
  r.Usw_Umax = 0.0712;
  EXPECT_EQ(Present(r, 1).inputs.Unas, "0.104");
  r.Usw_Umax = 0.5236;
  EXPECT_EQ(Present(r, 1).inputs.Unas, "0.524");
  EXPECT_EQ(Present(r, 0).inputs.Unas, "0.2");
}

// Before any run, the state holds each tooltip's label with no value after it.
TEST(PresentationState, StartsWithTheToolsStartingTexts) {
  const PresentationState state;
  EXPECT_EQ(state.tip1037, "Эффективная магнитная проницаемость"_w);
  EXPECT_EQ(state.tip1043, "Амплитуда переменной составляющей индукции"_w);
  EXPECT_EQ(state.tip1132, "Действующие токи:"_w);
}

// The options' texts go through the number rule of the other inputs, commas
// rewritten in the texts, but a text without a number is NaN, for the
// calculation to refuse; an empty text is the default, a switch is on when
// not 0.
TEST(ConvertOptions, ReadsTheTextsByTheNumberRule) {
  // Each case holds the input texts and switches, the CalcOptions expected from them, and the
  // texts expected after ConvertInputs rewrites them.
  const struct {
    const char *ALtol, *Ta;
    int acloss, lossfit;
    const char* tsw;
    CalcOptions options;
    const char *ALtolText, *TaText;
  } cases[] = {
      {"0", "25", 0, 0, "0", {}, "0", "25"},
      {"8", "40", 1, 0, "50", {.ALtol = 8, .Ta = 40, .acloss = true, .tsw = 50}, "8", "40"},
      {"7,5", "-10,5", 2, -1, "1e2", {7.5, -10.5, true, true, 100}, "7.5", "-10.5"},
      {"", " \t", 0, 0, "", {}, "", " \t"},
      {"8%", "40 C", 0, 0, "50ns", {.ALtol = 8, .Ta = 40, .tsw = 50}, "8%", "40 C"},
      {"1e999", "-1e999", 0, 0, "0", {.ALtol = kInf, .Ta = -kInf}, "1e999", "-1e999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ALtol) + " " + c.Ta + " " + c.tsw);
    DesignInputs inputs;
    inputs.ALtol = c.ALtol;
    inputs.Ta = c.Ta;
    inputs.acloss = c.acloss;
    inputs.lossfit = c.lossfit;
    inputs.tsw = c.tsw;
    // OptionsOf and ConvertInputs must agree on the values, and only ConvertInputs may change the
    // texts.
    EXPECT_EQ(OptionsOf(inputs), c.options);
    EXPECT_EQ(inputs.ALtol, c.ALtol) << "OptionsOf leaves the texts alone";
    EXPECT_EQ(ConvertInputs(inputs).options, c.options);
    EXPECT_EQ(inputs.ALtol, c.ALtolText);
    EXPECT_EQ(inputs.Ta, c.TaText);
  }
  // Texts with no number give NaN, and so does the text "nan". A lone comma is still rewritten to
  // "." but yields NaN.
  DesignInputs inputs;
  inputs.ALtol = "abc";
  inputs.Ta = "nan";
  inputs.tsw = ",";
  const CalcOptions none = ConvertInputs(inputs).options;
  EXPECT_TRUE(std::isnan(none.ALtol) && std::isnan(none.Ta) && std::isnan(none.tsw));
  EXPECT_EQ(inputs.tsw, ".");
}

// Only options that differ from their defaults are named, in the order ALtol, Ta, acloss, lossfit,
// tsw. With none, the text is empty rather than a bare heading.
TEST(OptionsInForce, NamesEveryOptionOffItsDefault) {
  EXPECT_EQ(OptionsInForce({}), "");
  EXPECT_EQ(OptionsInForce({.Ta = -5.5}), "Параметры расчета: Ta -5.5 °C"_w);
  EXPECT_EQ(OptionsInForce({.ALtol = 8, .Ta = 40, .acloss = true, .lossfit = true, .tsw = 50}),
            "Параметры расчета: допуск AL 8 %, Ta 40 °C, потери от переменного тока, текущие данные Kool Mu, "
            "tsw 50 нс"_w);
}

// How far the current may rise, in the L row's and the current limit's
// tooltips, and what the current density's and the core loss's add; an
// ILreq past the curve's end is a lower bound, an infinite limit no tip.
TEST(MarginTooltips, TellWhereLFallsAndWhatTheOtherRowsLeaveUnsaid) {
  // The numbers are worked out here. LpkRatio 0.933038 shows as 93.3 %. ILreqPastCurve adds
  // "более" and the curve note to ILreq and to its margin, 4.0561 → 405.6 %. LIlimit/Lreq =
  // 7.24466/16.46552 gives 44.0 %. Irms/Acu = 12.42083/2.736954 gives 4.538. Pcore 0.6 against
  // PcoreFit 0.4 is 50.0 % more.
  DesignResults r;
  r.Lpk = 15.36296;
  r.LpkRatio = 0.933038;
  r.Lreq = 16.46552;
  r.ILreq = 56.2;
  r.ILreqMargin = 4.0561;
  r.ILreqPastCurve = true;
  r.Ilimit = 37.4858;
  r.LIlimit = 7.24466;
  r.Irms = 12.42083;
  r.Acu = 2.736954;
  r.Pcore = 0.6;
  r.PcoreFit = 0.4;
  EXPECT_EQ(InductanceChecks(r, {}),
            "Индуктивность при пиковом токе\n15.363 мкГн (93.3 % от требуемой)\n"
            "Ток, при котором L падает до требуемой\nболее 56.200 A (более 405.6 % от пикового тока), за пределами "
            "кривой"_w);
  EXPECT_EQ(RequiredInductanceCurrentText(r), "более 56.200"_w);
  EXPECT_EQ(CurrentLimitTip(r), "L при этом токе 7.245 мкГн (44.0 % от требуемой)"_w);
  EXPECT_EQ(CurrentDensityTip(r), "Действующая плотность тока Irms/Acu\n4.538 А/мм2"_w);
  EXPECT_EQ(CoreLossTip(r, {}), "Потери по текущим данным Kool Mu\n0.400 Вт\nПоказанные больше на 50.0 %"_w);
  // With lossfit on, Pcore is already the fitted loss, so there is nothing to compare.
  EXPECT_EQ(CoreLossTip(r, {.lossfit = true}), "") << "Pcore is that loss itself";
  // (0.3 − 0.4)/0.4 gives 25.0 % less.
  r.Pcore = 0.3;
  EXPECT_EQ(CoreLossTip(r, {}), "Потери по текущим данным Kool Mu\n0.400 Вт\nПоказанные меньше на 25.0 %"_w);
  r.PcoreFit = 0;
  EXPECT_EQ(CoreLossTip(r, {}), "") << "no current data";
  // An infinite current limit produces no tooltip at all.
  r.Ilimit = kInf;
  EXPECT_EQ(CurrentLimitTip(r), "");

  // PresentResults keeps them for the window.
  r.Ilimit = 37.4858;
  r.PcoreFit = 0.4;
  // The margin tooltips are stored under the ids of their rows: 1010, 1008 and 1105.
  const auto p = Present(r);
  EXPECT_EQ(p.state.tip1010, CurrentLimitTip(r));
  EXPECT_EQ(p.state.tip1008, CurrentDensityTip(r));
  EXPECT_EQ(p.state.tip1105, CoreLossTip(r, {}));
}

// What the refinements add to the tooltips of the result rows.
TEST(OptionTooltips, ShowTheRefinementsOfTheirRows) {
  // With ALtol set, the inductance checks add the Lmin..Lmax range and the peak L at the least AL.
  // 1017.8 µH switches to 1.018 mH inside the text. Without options only the peak-L and current
  // lines remain.
  DesignResults r;
  r.Lmin = 15.1823;
  r.Lmax = 1017.8;
  r.Lpk = 15.36296;
  r.LpkRatio = 0.933038;
  r.LpkMin = 14.13392;
  r.LpkMinRatio = 0.858395;
  r.ILreq = 12.84519;
  r.ILreqMargin = 0.912346;
  r.Pac = 0.048066;
  r.RacRdc = 13.4477;
  r.Psw = 0.607212;
  r.Pconv = 6.909875;
  r.Tw = 87.4;
  const CalcOptions all{.ALtol = 8, .Ta = 40, .acloss = true, .lossfit = true, .tsw = 50};
  EXPECT_EQ(InductanceChecks(r, all),
            "Индуктивность при допуске AL ±8 %\nот 15.182 мкГн до 1.018 мГн\n"
            "Индуктивность при пиковом токе\n15.363 мкГн (93.3 % от требуемой)\n"
            "Индуктивность при пиковом токе и наименьшем AL\n14.134 мкГн (85.8 % от требуемой)\n"
            "Ток, при котором L падает до требуемой\n12.845 A (91.2 % от пикового тока)"_w);
  EXPECT_EQ(InductanceChecks(r, {}),
            "Индуктивность при пиковом токе\n15.363 мкГн (93.3 % от требуемой)\n"
            "Ток, при котором L падает до требуемой\n12.845 A (91.2 % от пикового тока)"_w);
  EXPECT_EQ(WindingLossTip(r, all),
            "Добавка от переменного тока Pac\n0.048 Вт\nRac/Rdc на частоте преобразования\n13.45"_w);
  EXPECT_EQ(
      TotalLossTip(r, all),
      "Потери переключения транзистора Psw\n0.607 Вт\n(оценка 0,5·U·I·tsw·F: без выходной емкости ключа, обратного "
      "восстановления диода и управления затвором)\nПотери преобразователя Pconv\n6.910 Вт"_w);
  // With default options neither loss refinement is shown, so both tips are empty.
  EXPECT_EQ(WindingLossTip(r, {}), "");
  EXPECT_EQ(TotalLossTip(r, {}), "");
  // Tw 87.4 is shown with no decimals, as 87.
  EXPECT_EQ(TemperatureTip(r), "Температура обмотки\n87 °C"_w);
  EXPECT_EQ(AgingWarning(r), "");
  EXPECT_FALSE(AgingNotice(r));

  // The coreAging flag appends the warning to the temperature tip and makes AgingNotice return a
  // message with a caption.
  r.coreAging = true;
  const std::string warning("Температура обмотки 87 °C: порошковое железо стареет при 85 °C и выше"_w);
  EXPECT_EQ(AgingWarning(r), warning);
  EXPECT_EQ(TemperatureTip(r), std::string("Температура обмотки\n87 °C\n"_w) + warning);
  ASSERT_TRUE(AgingNotice(r));
  EXPECT_EQ(AgingNotice(r)->text, warning);
  EXPECT_EQ(AgingNotice(r)->caption, "Внимание!"_w);

  // PresentResults keeps them with the options of the inputs.
  DesignInputs inputs;
  // Only ALtol and tsw are set. PresentResults converts these texts into the options its tips use,
  // so acloss stays off.
  inputs.ALtol = "8";
  inputs.tsw = "50";
  ControlTexts texts;
  PresentationState state;
  PresentResults(r, inputs, texts, state);
  EXPECT_EQ(state.inductanceChecks, InductanceChecks(r, {.ALtol = 8, .tsw = 50}));
  // The L tooltip is tip1037 joined to the checks by a newline. Before any run the checks are
  // empty and only the bare label is returned, with no trailing newline.
  EXPECT_EQ(InductanceTip(state), state.tip1037 + "\n" + state.inductanceChecks);
  EXPECT_EQ(state.tip1107, "");
  EXPECT_EQ(state.tip1108, TotalLossTip(r, {.tsw = 50}));
  EXPECT_EQ(state.tip1109, TemperatureTip(r));
  // A default-constructed state stands for the window before any calculation.
  EXPECT_EQ(InductanceTip(PresentationState{}), "Эффективная магнитная проницаемость"_w) << "before any run";
}

// Each out-of-range option names its label, its key and its range, and ends with the common
// request to correct the parameters.
TEST(OptionMessages, NameTheOptionItsKeyAndItsRange) {
  const struct {
    InputField field;
    std::string_view text;
  } cases[] = {
      {InputField::ALtol, "Значение параметра расчета \"Допуск AL, %\" (ALtol) должно быть от 0 до 50."_w},
      {InputField::Ta,
       "Значение параметра расчета \"Температура окружающей среды, °C\" (Ta) должно быть от -60 до 200."_w},
      {InputField::tsw,
       "Значение параметра расчета \"Время переключения транзистора, нс\" (tsw) должно быть от 0 до 10000."_w},
  };
  for (const auto& c : cases) {
    const Message m = StopMessage(Stop::OptionOutOfRange, c.field);
    EXPECT_EQ(m.caption, "Внимание! Ошибка!"_w);
    EXPECT_EQ(m.text, std::string(c.text) + std::string("\nИсправьте параметры расчета."_w));
  }
  // The parameters window's rows, in the file's order, name the same labels.
  std::string keys;
  // The parameters window's rows must come in the order ALtol, Ta, acloss, lossfit, tsw. A row
  // tied to a field shows that field's label, and every row explains its default.
  for (const OptionRow& row : OptionRows()) {
    keys += std::string(row.key) + " ";
    if (row.field != InputField::None) {
      EXPECT_EQ(row.label, FieldLabel(row.field));
    }
    EXPECT_NE(row.explanation.find("По умолчанию"_w), std::string_view::npos) << row.key;
  }
  EXPECT_EQ(keys, "ALtol Ta acloss lossfit tsw ");
}

}  // namespace
}  // namespace velmora
