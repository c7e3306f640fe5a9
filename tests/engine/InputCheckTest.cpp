#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "CalcFixture.h"
#include "InputCheck.h"

namespace velmora {
namespace {

using test::Calc;

TEST(InputConversion, CommasBecomePointsInTheTextsThemselves) {
  DesignInputs in;
  in.U2 = "12,5";
  in.I2 = "6,8A";
  in.F = "12V";
  in.Rds = "";
  in.Ud = "abc";
  in.j = "  -5,5e1";
  in.dprov = "1,06,3";
  in.rings = "2,5";
  ConvertInputs(in);
  EXPECT_EQ(in.num.U2, 12.5);
  EXPECT_EQ(in.U2, "12.5");
  EXPECT_EQ(in.num.I2, 6.8);
  EXPECT_EQ(in.I2, "6.8A");
  EXPECT_EQ(in.num.F, 12);
  EXPECT_EQ(in.num.Rds, 0);
  EXPECT_EQ(in.num.Ud, 0);
  EXPECT_EQ(in.num.j, -55);
  EXPECT_EQ(in.num.dprov, 1.06);
  EXPECT_EQ(in.dprov, "1.06.3");
  // The ring count keeps its comma and reads only the digits before it.
  EXPECT_EQ(in.num.rings, 2);
  EXPECT_EQ(in.rings, "2,5");
  EXPECT_EQ(in.num.Umin, 10.8);  // untouched starting values convert as they are
}

TEST(InputConversion, RippleIsLimitedAndItsTextRewrittenOnlyThen) {
  struct Case {
    std::string text;
    double value;
    std::string after;
  };
  const Case cases[] = {{"0", 1, "1"},         {"0,5", 1, "1"},       {"-3", 1, "1"},    {"abc", 1, "1"},
                        {"1", 1, "1"},         {"200", 200, "200"},   {"1.0", 1, "1.0"}, {"250", 200, "200"},
                        {"1e999", 200, "200"}, {"25,5", 25.5, "25.5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DesignInputs in;
    in.Irip = c.text;
    ConvertInputs(in);
    LimitRipple(in);
    EXPECT_EQ(in.num.Irip, c.value);
    EXPECT_EQ(in.Irip, c.after);
  }
}

constexpr std::string_view kFix = "\nИсправьте исходные данные."_w;

std::string Positive(std::string_view label) {
  return std::string("Значение поля \""_w) + std::string(label) + std::string("\" должно быть больше нуля."_w) +
         std::string(kFix);
}

std::string TooLarge(std::string_view label) {
  return std::string("Значение поля \""_w) + std::string(label) + std::string("\" слишком велико."_w) +
         std::string(kFix);
}

TEST(InputCheck, RefusesUnworkableInputsBeforeTheOperatingPoint) {
  constexpr std::string_view kSupply = "Напряжение питания (мин.,  макс.), В"_w;
  struct Case {
    const char* name;
    std::function<void(Calc&)> change;
    std::string text;
  };
  const Case cases[] = {
      {"F", [](Calc& c) { c.inputs.F = "0"; }, Positive("Частота преобразования, кГц"_w)},
      {"F first",
       [](Calc& c) {
         c.inputs.F = "-1";
         c.inputs.I2 = "0";
       },
       Positive("Частота преобразования, кГц"_w)},
      {"I2", [](Calc& c) { c.inputs.I2 = ""; }, Positive("Номинальный выходной ток, А"_w)},
      {"j", [](Calc& c) { c.inputs.j = "-5"; }, Positive("Плотность тока, А/мм2"_w)},
      {"Umin", [](Calc& c) { c.inputs.Umin = "0"; }, Positive(kSupply)},
      {"U2", [](Calc& c) { c.inputs.U2 = "x"; }, Positive("Номинальное выходное напряжение, В"_w)},
      {"Umax", [](Calc& c) { c.inputs.Umax = "10,7"; },
       std::string("Максимальное напряжение питания должно быть не меньше минимального."_w) + std::string(kFix)},
      {"ID", [](Calc& c) { c.core.ID = 0; }, Positive("Внутрнний диамтр, мм"_w)},
      {"OD", [](Calc& c) { c.core.OD = c.core.ID; },
       std::string("Диаметр в поле \"Наружный диаметр, мм\" должен быть больше внутреннего."_w) + std::string(kFix)},
      {"H", [](Calc& c) { c.core.H = 0; }, Positive("Высота кольца, мм"_w)},
      {"Ae", [](Calc& c) { c.core.Ae = -1; }, Positive("Площадь сечения магнитопровода"_w)},
      {"le", [](Calc& c) { c.core.le = 0; }, Positive("Длина средней линии"_w)},
      {"rings", [](Calc& c) { c.inputs.rings = "-1"; },
       std::string("Значение поля \"Число колец в пакете\" не должно быть отрицательным."_w) + std::string(kFix)},
      {"Umax infinite", [](Calc& c) { c.inputs.Umax = "1e999"; }, TooLarge(kSupply)},
      {"Rds infinite", [](Calc& c) { c.inputs.Rds = "1e999"; }, TooLarge("Сопротивление канала Rds(on), Ом"_w)},
      {"Ud infinite", [](Calc& c) { c.inputs.Ud = "-1e400"; }, TooLarge("Падение на диоде, В"_w)},
      {"dprov infinite", [](Calc& c) { c.inputs.dprov = "9e9999"; }, TooLarge("Диаметр провода, мм"_w)},
      {"OD infinite", [](Calc& c) { c.core.OD = INFINITY; }, TooLarge("Наружный диаметр, мм"_w)},
      {"le infinite", [](Calc& c) { c.core.le = INFINITY; }, TooLarge("Длина средней линии"_w)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calc calc;
    calc.inputs.Irip = "0";
    calc.inputs.Unas = "0,2";
    c.change(calc);
    EXPECT_EQ(calc.Run(), Outcome::Stopped);
    ASSERT_EQ(calc.observer.events.size(), 1u);
    const auto& e = calc.observer.events[0];
    EXPECT_TRUE(e.stop);
    EXPECT_EQ(e.kind, StopKind::Validation);
    EXPECT_EQ(e.refresh, Refresh::BeforeMessage);
    EXPECT_EQ(e.message.caption, "Внимание! Ошибка!"_w);
    EXPECT_EQ(e.message.text, c.text);
    // The window shows the converted and limited texts, and nothing of later stages.
    EXPECT_EQ(e.inputs.Unas, "0.2");
    EXPECT_EQ(e.inputs.Irip, "1");
    EXPECT_TRUE(e.texts.empty());
  }
}

}  // namespace
}  // namespace velmora
