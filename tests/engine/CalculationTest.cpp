/*
 * Runs whole calculations through the Calc fixture and checks the Calculation each run leaves: the
 * stage reached, the stop and the input a refusal names, and the design results. The starting
 * design is pinned to hand-worked values, and a step-down design is checked against a few of them.
 * A Calc reused across many changes must match a fresh one built from the same design, ring and
 * material. Stops are checked against the stage that ends them, and degenerate inputs must end
 * with finite numbers. Values made non-finite by hand must be traced by FirstNonFinite to the
 * input they came from.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <vector>

#include "CalcFixture.h"
#include "Finite.h"

namespace velmora {
namespace {

using test::Calc;
using test::Worked;

// The window's starting design on the worked ring of -26, worked through by
// hand.
TEST(Calculation, StartingDesign) {
  // A default Calc carries the starting design on the worked ring; Run hands back a reference to
  // the Calculation it filled.
  Calc calc;
  const Calculation& c = calc.Run();
  ASSERT_TRUE(c.Completed());
  // Losses is the stage a completed run ends at, as the degenerate-design test checks for every
  // case.
  EXPECT_EQ(c.reached, Stage::Losses);
  const DesignResults& r = c.results;
  // Each pin carries its own name so that a failing comparison in the loop below reports which
  // result drifted.
  struct Pin {
    const char* name;
    double value;
    double worked;
  };
  const Pin pins[] = {
      {"D_Umin", r.D_Umin, 0.45126207},
      {"D_Umax", r.D_Umax, 0.26631358},
      {"Usw_Umin", r.Usw_Umin, 0.099136577},
      {"Iin_Umin", r.Iin_Umin, 12.392072},
      {"Iin_Umax", r.Iin_Umax, 9.2682647},
      {"VT_Umin", r.VT_Umin, 48.288938},
      {"VT_Umax", r.VT_Umax, 38.151694},
      {"Lreq", r.Lreq, 16.465518},
      {"An", c.core.An, 165.12996},
      {"Ve", c.core.Ve, 4.07537},
      {"Hdc", r.Hdc, 3447.8760},
      {"mu", r.mu, 42.093279},
      {"AL", r.AL, 0.057744051},
      {"AL0", r.AL0, 0.10288587},
      {"L", r.L, 16.688031},
      {"L0", r.L0, 29.734018},
      {"Bend", r.Bend, 0.72661241},
      {"Ipk_Umin", r.Ipk_Umin, 13.838886},
      {"Ipk_Umax", r.Ipk_Umax, 10.411350},
      {"Irms", r.Irms, 12.420194},
      {"Icap", r.Icap, 6.1974975},
      {"eff_Umin", r.eff_Umin, 96.537228},
      {"eff_Umax", r.eff_Umax, 96.805847},
      {"Hpk", r.Hpk, 3850.4265},
      {"Bpk", r.Bpk, 0.27359090},
      {"Bac", r.Bac, 0.021293297},
      {"Pv", r.Pv, 202.02983},
      {"Ilimit", r.Ilimit, 36.753802},
      {"Iac", r.Iac, 0.83531820},
      {"Aneed", r.Aneed, 2.6511023},
      {"dw", r.dw, 1.32},
      {"Aeff", r.Aeff, 0.72865263},
      {"Jmax", r.Jmax, 4.8431621},
      {"fill", r.fill, 0.28176726},
      {"pitch", r.pitch, 1.63645},
      {"wireLength", r.wireLength, 0.7158431},
      {"Aocc", r.Aocc, 93.524551},
      {"ODw", r.ODw, 29.029109},
      {"Hw", r.Hw, 13.313367},
      {"Sw", r.Sw, 25.378406},
      {"Pcore", r.Pcore, 0.82334630},
      {"Rw", r.Rw, 0.0053067267},
      {"Pw", r.Pw, 0.81862207},
      {"Ptot", r.Ptot, 1.6419684},
      {"dT", r.dT, 32.246313},
  };
  // The streamed name travels with the failure message, since every pin is checked by the same
  // line.
  for (const Pin& pin : pins) EXPECT_TRUE(Worked(pin.value, pin.worked)) << pin.name;
  // Counts are compared exactly rather than through Worked.
  EXPECT_EQ(r.N, 17);
  EXPECT_EQ(r.wire, 53);
  EXPECT_EQ(r.Ns, 2);
  EXPECT_EQ(r.Nfit, 58);
  EXPECT_EQ(r.passes, 34);
  EXPECT_EQ(c.core.rings, 1);
  // 257 points is 0 to 25600 A/m in steps of 100 A/m, the extent of the -26 curve in the magnetics
  // tests.
  EXPECT_EQ(r.Bcurve.size(), 257u);
}

// A step-down design from 24–36 V down to 12 V at 5 A, changed from the starting design's step-up.
TEST(Calculation, StepDownDesignCompletes) {
  Calc calc;
  calc.design.converter = Converter::StepDown;
  calc.design.Umin = 24;
  calc.design.Umax = 36;
  calc.design.U2 = 12;
  calc.design.I2 = 5;
  ASSERT_TRUE(calc.Run().Completed());
  const DesignResults& r = calc.results();
  EXPECT_EQ(r.Idc, 5);  // the inductor carries the output current
  // Slightly above U2 / Umin = 12 / 24 = 0.5.
  EXPECT_TRUE(Worked(r.D_Umin, 0.51262241));
  EXPECT_TRUE(Worked(r.Lreq, 66.085295));
  EXPECT_EQ(r.N, 32);
  // The larger ripple is at Umax; the capacitor takes its triangle, dI / (2√3).
  EXPECT_TRUE(Worked(r.dImax, 1.2048078));
  // 1.2048078 / 3.4641016 = 0.34779806.
  EXPECT_TRUE(Worked(r.Icap, 0.34779806));
  EXPECT_TRUE(Worked(r.dT, 27.070484));
}

// Runs of one Calculation after another give what fresh ones give, whether
// the converter and the winding stay (their operating point and layout are
// then taken over) or change.
TEST(Calculation, AReusedCalculationGivesWhatAFreshOneGives) {
  // A labelled change applied to the reused Calc; changes accumulate, so each step runs on top of
  // all earlier ones.
  struct Step {
    const char* name;
    std::function<void(Calc&)> change;
  };
  // Order matters: the refused ring is undone by the next step, and the unreachable Umax = 30
  // stays in force for the ring changes until the saturation-voltage step sets Umax to 14.4.
  const Step steps[] = {
      {"the starting design", [](Calc&) {}},
      {"the same again", [](Calc&) {}},
      {"another material and stack", [](Calc& c) { c.material = 8, c.design.rings = 2; }},
      {"another output voltage", [](Calc& c) { c.design.U2 = 19.5; }},
      {"a ring that is refused", [](Calc& c) { c.ring.le = 0; }},
      {"back on the worked ring", [](Calc& c) { c.ring = test::kWorkedRing; }},
      {"an output the converter cannot reach", [](Calc& c) { c.design.Umax = 30; }},
      {"the same converter on another ring", [](Calc& c) { c.ring.Ae = 80; }},
      {"a wider hole", [](Calc& c) { c.ring.ID = 16; }},
      {"a taller ring", [](Calc& c) { c.ring.H = 14; }},
      {"three of them", [](Calc& c) { c.design.rings = 3; }},
      {"the saturation voltage instead", [](Calc& c) { c.design.Umax = 14.4, c.design.drop = SwitchDrop::Saturation; }},
      {"another wire", [](Calc& c) { c.design.desiredWire = true, c.design.dprov = 1.07; }},
  };
  // Only reused lives across steps; fresh is rebuilt each time from reused's design, ring and
  // material, so any difference can only come from what earlier runs left in reused.
  Calc reused;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(reused);
    Calc fresh;
    fresh.design = reused.design;
    fresh.ring = reused.ring;
    fresh.material = reused.material;
    // reused runs first; fresh shares no state with it, so the order of the two runs cannot change
    // b.
    const Calculation& a = reused.Run();
    const Calculation& b = fresh.Run();
    EXPECT_EQ(a.stop, b.stop);
    EXPECT_EQ(a.reached, b.reached);
    // A refusal at Inputs leaves the results as they were, so comparing them would compare
    // leftovers of earlier steps.
    if (b.reached == Stage::Inputs) continue;  // nothing calculated
    EXPECT_EQ(a.results.D_Umin, b.results.D_Umin);
    EXPECT_EQ(a.results.Usw_Umax, b.results.Usw_Umax);
    EXPECT_EQ(a.results.Iin_Umin, b.results.Iin_Umin);
    // A run stopped past Inputs has its operating-point values, compared above, but nothing later
    // is compared.
    if (!b.Completed()) continue;
    EXPECT_EQ(a.results.Lreq, b.results.Lreq);
    EXPECT_EQ(a.results.N, b.results.N);
    EXPECT_EQ(a.results.Pv, b.results.Pv);
    // ASSERT ends the test on a mismatch, so back() and [1] below are only read when both runs
    // have the same layers.
    ASSERT_EQ(a.results.layers.size(), b.results.layers.size());
    EXPECT_EQ(a.results.layers.back().turn_len, b.results.layers.back().turn_len);
    EXPECT_EQ(a.results.layers[1].turn_len, b.results.layers[1].turn_len);
    EXPECT_EQ(a.results.Nfit, b.results.Nfit);
    EXPECT_EQ(a.results.wireLength, b.results.wireLength);
    EXPECT_EQ(a.results.dT, b.results.dT);
    EXPECT_EQ(a.diameterReplaced, b.diameterReplaced);
  }
}

// Where each kind of stop ends a run, and which input a refusal names.
TEST(Calculation, StopsAtTheirStage) {
  // The stop, the stage it ends at, and the input named; stops past the input check name
  // InputField::None.
  struct Case {
    const char* name;
    std::function<void(Calc&)> change;
    Stop stop;
    Stage stage;
    InputField field;
  };
  // The cases end at successive stages: Inputs, OperatingPoint, Magnetics, Layout.
  const Case cases[] = {
      {"no frequency", [](Calc& c) { c.design.F = 0; }, Stop::NotPositive, Stage::Inputs, InputField::F},
      {"step-up, Umax above U2 + Ud", [](Calc& c) { c.design.Umax = 25; }, Stop::OutputTooLow, Stage::OperatingPoint,
       InputField::None},
      {"step-down, U2 = Umin",
       [](Calc& c) {
         c.design.converter = Converter::StepDown;
         // 10.8 V is the starting Umin, so the step-down output equals the lowest supply.
         c.design.U2 = 10.8;
       },
       Stop::OutputTooHigh, Stage::OperatingPoint, InputField::None},
      {"МП60 at 20 A",
       [](Calc& c) {
         // The magnetics tests give this row a curve up to 6400 A/m, which 20 A drives past.
         c.material = 12;
         c.design.I2 = 20;
       },
       Stop::FieldTooHigh, Stage::Magnetics, InputField::None},
      {"a thick ring with a small hole",
       [](Calc& c) {
         // The fields are OD, ID, H, Ae, le: a section of (12 − 5) / 2 × 10 = 35 mm² holds Ae =
         // 34, so the ring passes the input check and fails only at layout.
         c.ring = {12, 5, 10, 34, 25};
       },
       Stop::NoFit, Stage::Layout, InputField::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calc calc;
    c.change(calc);
    const Calculation& out = calc.Run();
    EXPECT_FALSE(out.Completed());
    EXPECT_EQ(out.stop, c.stop);
    EXPECT_EQ(out.reached, c.stage);
    EXPECT_EQ(out.field, c.field);
  }
}

// Every number a completed run leaves, but the current limit, which is
// infinite when the peak field is too weak for any flux.
std::vector<double> Numbers(const Calculation& c) {
  // Gathers every number a completed run leaves, to check each one for finiteness.
  const DesignResults& r = c.results;
  std::vector<double> all = {r.delta,      r.Usw_Umin, r.Usw_Umax, r.D_Umin,       r.D_Umax,  r.Iin_Umin, r.Iin_Umax,
                             r.VT_Umin,    r.VT_Umax,  r.VTmax,    r.Lreq,         r.Idc,     r.mu,       r.AL,
                             r.AL0,        r.L,        r.L0,       r.Hdc,          r.Bend,    r.dI_Umin,  r.dI_Umax,
                             r.dImax,      r.Ipk_Umin, r.Ipk_Umax, r.Ipk,          r.Irms,    r.Icap,     r.eff_Umin,
                             r.eff_Umax,   r.Hpk,      r.Bpk,      r.Bac,          r.Pv,      r.Iac,      r.Aneed,
                             r.dw,         r.Astrand,  r.Aeff,     r.Acu,          r.Jmax,    r.fill,     r.pitch,
                             r.wireLength, r.Rw,       r.Pcore,    r.Pw,           r.Ptot,    r.dT,       r.Aocc,
                             r.ODw,        r.Hw,       r.Sw,       c.core.AeTotal, c.core.An, c.core.Ve};
  // Bpk of 0 is skipped: the current limit scales by Bend / Bpk, as the core-loss test works it
  // out, and would be infinite there.
  if (r.Bpk != 0) all.push_back(r.Ilimit);
  // One turn length per winding layer, however many layers the run made.
  for (const WindingLayer& layer : r.layers) all.push_back(layer.turn_len);
  return all;
}

// Valid but degenerate designs: whatever they give, they end, nothing
// undefined happens on the way (the sanitizers watch), and a run that
// completes has finite numbers only.
TEST(Calculation, DegenerateDesignsEndWithoutHarm) {
  struct Case {
    const char* name;
    std::function<void(Calc&)> change;
  };
  const Case cases[] = {
      {"supply at U2 + Ud", [](Calc& c) { c.design.Umin = c.design.Umax = 19.6; }},
      {"huge saturation voltage",
       [](Calc& c) {
         c.design.drop = SwitchDrop::Saturation;
         c.design.Unas = 100;
       }},
      {"negative saturation voltage",
       [](Calc& c) {
         c.design.drop = SwitchDrop::Saturation;
         c.design.Unas = -100;
       }},
      {"drop above the supply",
       [](Calc& c) {
         c.design.drop = SwitchDrop::Saturation;
         // 12 V lies above the starting Umin of 10.8 V.
         c.design.Unas = 12;
       }},
      {"negative diode drop", [](Calc& c) { c.design.Ud = -19; }},
      {"tiny frequency", [](Calc& c) { c.design.F = 1e-300; }},
      {"huge frequency", [](Calc& c) { c.design.F = 1e300; }},
      {"tiny current", [](Calc& c) { c.design.I2 = 1e-300; }},
      {"huge current", [](Calc& c) { c.design.I2 = 1e300; }},
      {"tiny current density", [](Calc& c) { c.design.j = 1e-300; }},
      {"huge current density", [](Calc& c) { c.design.j = 1e300; }},
      {"huge supply",
       [](Calc& c) {
         // Umax of 1e308 sits next to the largest double, so any sum or product with it overflows.
         c.design.Umin = 1e300;
         c.design.Umax = 1e308;
       }},
      {"huge ring count", [](Calc& c) { c.design.rings = INT_MAX; }},
      {"huge hole",
       [](Calc& c) {
         // Beyond the 1000 mm OD limit, so this is refused at the input check, which must still
         // end without harm.
         c.ring.ID = 1e6;
         c.ring.OD = 2e6;
       }},
      {"enormous hole",
       [](Calc& c) {
         c.ring.ID = 1e300;
         c.ring.OD = 1e301;
       }},
      {"tiny hole", [](Calc& c) { c.ring.ID = 1e-300; }},
      {"tiny path", [](Calc& c) { c.ring.le = 1e-300; }},
      {"huge path", [](Calc& c) { c.ring.le = 1e300; }},
      {"tiny section", [](Calc& c) { c.ring.Ae = 1e-300; }},
      {"huge section", [](Calc& c) { c.ring.Ae = 1e300; }},
      {"huge height", [](Calc& c) { c.ring.H = 1e308; }},
      {"negative desired wire",
       [](Calc& c) {
         c.design.desiredWire = true;
         c.design.dprov = -5;
       }},
      {"desired wire, tiny density",
       [](Calc& c) {
         c.design.desiredWire = true;
         c.design.j = 1e-300;
       }},
      {"power-law stack",
       [](Calc& c) {
         // Eight rings, well within the limit of 100 rings the input check allows.
         c.material = 14;
         c.design.rings = 8;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calc calc;
    c.change(calc);
    const Calculation& out = calc.Run();
    // Holds for refused and stopped runs alike: completion means reaching Losses and nothing else.
    EXPECT_EQ(out.Completed(), out.reached == Stage::Losses);
    if (!out.Completed()) continue;
    // The streamed value shows which non-finite number it was, be it NaN or an infinity.
    for (const double value : Numbers(out)) EXPECT_TRUE(std::isfinite(value)) << value;
  }
}

// A value that overflows on the way refuses the run as too large, naming the
// input it came from, after the stage that made it.
TEST(Calculation, ValuesThatAreNotFiniteRefuseTheRun) {
  // The starting design with only the frequency changed.
  Calc calc;
  calc.design.F = 1e-306;  // kHz: the period overflows
  const Calculation& out = calc.Run();
  EXPECT_EQ(out.stop, Stop::TooLarge);
  // The named input is the one the non-finite value came from, not one the input check refused.
  EXPECT_EQ(out.field, InputField::F);
  EXPECT_EQ(out.reached, Stage::OperatingPoint);
  // stageDone shows the operating-point stage finished before its output was found not finite.
  EXPECT_TRUE(out.stageDone);
}

// Rings beyond the limits, which alone made the later stages overflow, are
// refused before the run; should a later value overflow all the same, the
// input named is the one it came from.
TEST(Calculation, ALaterValueThatIsNotFiniteNamesTheInputItCameFrom) {
  // A change that makes one value of a completed Calculation non-finite, the input it should be
  // blamed on, and the stage that makes that value.
  struct Case {
    const char* name;
    std::function<void(Calculation&)> change;
    InputField field;
    Stage stage;
  };
  const Case cases[] = {
      {"a section of 1e308 mm²: the volume", [](Calculation& c) { c.core.Ae = 1e308, c.core.Ve = INFINITY; },
       InputField::Ae, Stage::Stack},
      {"an outer diameter of 1e200 mm: the wound ring",
       [](Calculation& c) { c.core.OD = 1e200, c.results.ODw = INFINITY; }, InputField::OD, Stage::Losses},
      {"a hole of 1e200 mm: its area",
       [](Calculation& c) { c.core.ID = 1e200, c.core.OD = 1e201, c.core.An = INFINITY; }, InputField::ID,
       Stage::Stack},
      {"a height of 1e308 mm: the turns",
       [](Calculation& c) { c.core.H = 1e308, c.results.layers.front().turn_len = INFINITY; }, InputField::H,
       Stage::Layout},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calc calc;
    // Each case starts from the completed starting design, so the only non-finite value is the one
    // the case sets.
    ASSERT_TRUE(calc.Run().Completed());
    // A copy, so each change works on its own Calculation and the fixture's output stays as it
    // was.
    Calculation out = calc.out;
    c.change(out);
    // FirstNonFinite checks the values of every stage up to Losses and reports the first
    // non-finite one by its source input and stage.
    const NonFinite first = FirstNonFinite(calc.design, out, Stage::Losses);
    EXPECT_EQ(first.from, c.field);
    EXPECT_EQ(first.stage, c.stage);
  }
}

}  // namespace
}  // namespace velmora
