#include <gtest/gtest.h>

#include "CalcFixture.h"
#include "InputCheck.h"
#include "OperatingPoint.h"

namespace velmora {
namespace {

using test::Calc;
using test::Printed;

DesignInputs Converter(int chopper, const char* Umin, const char* Umax, const char* U2, const char* I2) {
  DesignInputs in;
  in.chopper = chopper;
  in.Umin = Umin;
  in.Umax = Umax;
  in.U2 = U2;
  in.I2 = I2;
  in.Ud = "0.5";
  in.Unas = "0.5";
  in.rds = 0;
  ConvertInputs(in);
  return in;
}

TEST(OperatingPoint, StepDownDutyRatiosAndInputCurrents) {
  const DesignInputs in = Converter(1, "10", "20", "5", "2");
  DesignResults r;
  ASSERT_EQ(SolveOperatingPoint(in, r), OperatingPointCheck::Passed);
  EXPECT_DOUBLE_EQ(r.D_Umin, 0.55);
  EXPECT_DOUBLE_EQ(r.D_Umax, 0.275);
  EXPECT_DOUBLE_EQ(r.Iin_Umin, 1.1);
  EXPECT_DOUBLE_EQ(r.Iin_Umax, 0.55);
  // Ripple r·I2 = 0.5 A at the larger volt-seconds, at Umax: 0.275·14.5·10 V·µs.
  EXPECT_DOUBLE_EQ(r.VTmax, 0.275 * 14.5 * 10);
  EXPECT_DOUBLE_EQ(r.Lreq, r.VTmax / 0.5);
  EXPECT_EQ(r.Idc, 2);
}

TEST(OperatingPoint, StepUpDutyRatioAndInputCurrent) {
  const DesignInputs in = Converter(0, "10", "12", "24", "1");
  DesignResults r;
  ASSERT_EQ(SolveOperatingPoint(in, r), OperatingPointCheck::Passed);
  EXPECT_EQ(Printed(r.D_Umin, 4), "0.6042");
  EXPECT_EQ(Printed(r.Iin_Umin, 3), "2.526");
  EXPECT_EQ(r.Idc, r.Iin_Umin);
}

TEST(OperatingPoint, ZeroResistanceEqualsZeroSaturationVoltage) {
  Calc byRds, byUnas;
  byRds.inputs.rds = 1;
  byRds.inputs.Rds = "0";
  byUnas.inputs.rds = 0;
  byUnas.inputs.Unas = "0";
  ASSERT_EQ(byRds.Run(), Outcome::Completed);
  ASSERT_EQ(byUnas.Run(), Outcome::Completed);
  EXPECT_EQ(byRds.results.D_Umin, byUnas.results.D_Umin);
  EXPECT_EQ(byRds.results.Lreq, byUnas.results.Lreq);
  EXPECT_EQ(byRds.results.N, byUnas.results.N);
  EXPECT_EQ(byRds.results.dT, byUnas.results.dT);
}

TEST(OperatingPoint, TheDropOfTheSwitchCanPushTheDutyRatioOverTheLimit) {
  // Without drop D = 17.99 / 20 = 0.8995; 10 A through 10 mOhm raise it above 0.9.
  DesignInputs in = Converter(0, "2.01", "10", "19.5", "1");
  in.rds = 1;
  in.Rds = "0.01";
  ConvertInputs(in);
  DesignResults r;
  EXPECT_EQ(SolveOperatingPoint(in, r), OperatingPointCheck::OutputTooHigh);
  EXPECT_GT(r.D_Umin, 0.9);
  EXPECT_GT(r.Usw_Umin, 0);
}

TEST(OperatingPoint, StopsRefreshTheWindowBeforeTheirMessage) {
  struct Case {
    const char* name;
    int chopper;
    const char* Umax;
    const char* U2;
    StopKind kind;
    std::string_view text;
  };
  const Case cases[] = {
      {"step-up, Umax above U2 + Ud", 0, "25", "19", StopKind::OutputTooLow,
       "Выходное напряжение слишком мало по сравнению с максимальным входным напряжением.\n"
       "Исправьте исходные данные."_w},
      {"step-down, U2 = Umin", 1, "14.4", "10.8", StopKind::OutputTooHigh,
       "Выходное напряжение слишком велико по сравнению с минимальным входным напряжением.\n"
       "Исправьте исходные данные."_w},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calc calc;
    calc.inputs.chopper = c.chopper;
    calc.inputs.Umax = c.Umax;
    calc.inputs.U2 = c.U2;
    calc.inputs.Irip = "300";
    EXPECT_EQ(calc.Run(), Outcome::Stopped);
    ASSERT_EQ(calc.observer.events.size(), 1u);
    const auto& e = calc.observer.events[0];
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.refresh, Refresh::BeforeMessage);
    EXPECT_EQ(e.message.caption, "Внимание! Ошибка!"_w);
    EXPECT_EQ(e.message.text, c.text);
    EXPECT_EQ(e.inputs.Irip, "200");
    EXPECT_TRUE(e.texts.empty());
  }
}

}  // namespace
}  // namespace velmora
