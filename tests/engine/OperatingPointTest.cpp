#include <gtest/gtest.h>

#include <cmath>

#include "CalcFixture.h"
#include "Formulas.h"
#include "Magnetics.h"
#include "OperatingPoint.h"

namespace velmora {
namespace {

using test::Calc;
using test::Worked;

// Ud and the saturation voltage 0.5 V each, 100 kHz, 25 % ripple.
Design Converter(Converter converter, double Umin, double Umax, double U2, double I2) {
  Design d = test::StartingDesign();
  d.converter = converter;
  d.Umin = Umin;
  d.Umax = Umax;
  d.U2 = U2;
  d.I2 = I2;
  d.Ud = 0.5;
  d.Unas = 0.5;
  d.drop = SwitchDrop::Saturation;
  return d;
}

TEST(OperatingPoint, StepDownDutyRatiosAndInputCurrents) {
  const Design d = Converter(Converter::StepDown, 10, 20, 5, 2);
  DesignResults r;
  ASSERT_EQ(SolveOperatingPoint(d, d.Irip, r), Stop::None);
  EXPECT_TRUE(Worked(r.D_Umin, 0.55));   // 5.5 / 10
  EXPECT_TRUE(Worked(r.D_Umax, 0.275));  // 5.5 / 20
  EXPECT_TRUE(Worked(r.Iin_Umin, 1.1));
  EXPECT_TRUE(Worked(r.Iin_Umax, 0.55));
  // The larger volt-seconds at Umax, 0.275 × 14.5 V × 10 µs, over a ripple of 0.25 × 2 A.
  EXPECT_TRUE(Worked(r.VTmax, 39.875));
  EXPECT_TRUE(Worked(r.Lreq, 79.75));
  EXPECT_EQ(r.Idc, 2);
}

TEST(OperatingPoint, StepUpDutyRatioAndInputCurrent) {
  const Design d = Converter(Converter::StepUp, 10, 12, 24, 1);
  DesignResults r;
  ASSERT_EQ(SolveOperatingPoint(d, d.Irip, r), Stop::None);
  EXPECT_TRUE(Worked(r.D_Umin, 0.60416667));   // 14.5 / 24
  EXPECT_TRUE(Worked(r.Iin_Umin, 2.5263158));  // 1 / (1 − D)
  EXPECT_EQ(r.Idc, r.Iin_Umin);
}

TEST(OperatingPoint, ZeroResistanceEqualsZeroSaturationVoltage) {
  Calc byRds, byUnas;
  byRds.design.Rds = 0;
  byUnas.design.drop = SwitchDrop::Saturation;
  byUnas.design.Unas = 0;
  ASSERT_TRUE(byRds.Run().Completed());
  ASSERT_TRUE(byUnas.Run().Completed());
  EXPECT_EQ(byRds.results().D_Umin, byUnas.results().D_Umin);
  EXPECT_EQ(byRds.results().Lreq, byUnas.results().Lreq);
  EXPECT_EQ(byRds.results().N, byUnas.results().N);
  EXPECT_EQ(byRds.results().dT, byUnas.results().dT);
}

TEST(OperatingPoint, TheDropOfTheSwitchCanPushTheDutyRatioOverTheLimit) {
  // Without drop D = 17.99 / 20 = 0.8995; 10 A through 10 mOhm raise it above 0.9.
  Design d = Converter(Converter::StepUp, 2.01, 10, 19.5, 1);
  d.drop = SwitchDrop::FromRds;
  d.Rds = 0.01;
  DesignResults r;
  EXPECT_EQ(SolveOperatingPoint(d, d.Irip, r), Stop::OutputTooHigh);
  EXPECT_GT(r.D_Umin, 0.9);
  EXPECT_GT(r.Usw_Umin, 0);
}

// A stop keeps the duty ratios and drops of the round that failed, and the
// input currents of the round before.
TEST(OperatingPoint, AStopKeepsTheFailingRoundsValues) {
  Calc calc;
  calc.design.Umax = 25;  // step-up above U2 + Ud: a negative duty ratio at Umax
  const Calculation& out = calc.Run();
  ASSERT_EQ(out.stop, Stop::OutputTooLow);
  EXPECT_TRUE(Worked(out.results.D_Umax, -0.27551020));  // (19.6 − 25) / 19.6: no drop in the first round
  EXPECT_EQ(out.results.Iin_Umin, 0);                    // the first round failed
  EXPECT_EQ(out.results.Usw_Umax, 0);
}

// The operating point and the turns are fixed-point iterations of 20 and 10
// rounds. A round that reproduces its predecessor ends them early; the
// results must be those of all the rounds.
TEST(OperatingPoint, EndingEarlyGivesWhatEveryRoundGives) {
  struct Case {
    const char* name;
    Design design;
  };
  Design rds = Converter(Converter::StepUp, 10.8, 14.4, 19, 6.8);
  rds.drop = SwitchDrop::FromRds;
  rds.Rds = 0.05;
  Design buck = Converter(Converter::StepDown, 24, 36, 12, 5);
  buck.drop = SwitchDrop::FromRds;
  buck.Rds = 0.3;
  const Case cases[] = {{"starting design", test::StartingDesign()},
                        {"saturation voltage", Converter(Converter::StepUp, 10.8, 14.4, 19, 6.8)},
                        {"large Rds", rds},
                        {"step-down, large Rds", buck}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Design& d = c.design;
    const bool down = d.converter == Converter::StepDown;
    double Iin[2] = {0, 0}, Usw[2] = {d.Unas, d.Unas}, D[2] = {};
    const double U[2] = {d.Umin, d.Umax};
    for (int round = 0; round < 20; ++round)
      for (int end = 0; end < 2; ++end) {
        if (d.drop == SwitchDrop::FromRds) Usw[end] = d.Rds * Iin[end];
        D[end] = down ? (d.U2 + d.Ud) / (U[end] + d.Ud - Usw[end]) : (d.U2 + d.Ud - U[end]) / (d.U2 + d.Ud - Usw[end]);
        Iin[end] = down ? D[end] * d.I2 : d.I2 / (1 - D[end]);
      }
    DesignResults r;
    ASSERT_EQ(SolveOperatingPoint(d, d.Irip, r), Stop::None);
    EXPECT_EQ(r.D_Umin, D[0]);
    EXPECT_EQ(r.D_Umax, D[1]);
    EXPECT_EQ(r.Usw_Umin, Usw[0]);
    EXPECT_EQ(r.Iin_Umax, Iin[1]);

    for (int row = 1; row <= 14; ++row) {
      SCOPED_TRACE(row);
      const MaterialCurve& curve = CatalogueCurve(test::Row(row));
      CoreGeometry core = test::kWorkedRing;
      PrepareStack(1, core);
      double AL = InductanceFactor(curve.Row().mu_i, core.AeTotal, core.le), N = 0;
      bool inRange = true;
      for (int round = 0; round < 10 && inRange; ++round) {
        N = std::ceil(std::sqrt(r.Lreq / AL));
        const double H = FieldStrength(N, r.Idc, core.le);
        inRange = curve.InRange(H);
        if (inRange) AL = InductanceFactor(curve.Permeability(H), core.AeTotal, core.le);
      }
      DesignResults turns = r;
      EXPECT_EQ(FindTurns(curve, core, turns), inRange);
      EXPECT_EQ(turns.N, static_cast<int>(N));
      if (inRange) {
        EXPECT_EQ(turns.AL, AL);
      }
    }
  }
}

}  // namespace
}  // namespace velmora
