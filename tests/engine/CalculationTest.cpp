#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "CalcFixture.h"
#include "Calculation.h"

namespace velmora {
namespace {

using test::Calc;
using test::Printed;

// The window's starting design on a T106 ring of -26, worked through by hand.
TEST(Calculation, StartingDesign) {
  Calc calc;
  ASSERT_EQ(calc.Run(), Outcome::Completed);
  EXPECT_TRUE(calc.observer.events.empty());
  const DesignResults& r = calc.results;
  struct Pin {
    const char* name;
    double value;
    int decimals;
    const char* printed;
  };
  const Pin pins[] = {
      {"D_Umin", r.D_Umin, 6, "0.451262"},
      {"D_Umax", r.D_Umax, 6, "0.266314"},
      {"Usw_Umin", r.Usw_Umin, 6, "0.099137"},
      {"Iin_Umin", r.Iin_Umin, 5, "12.39207"},
      {"Iin_Umax", r.Iin_Umax, 5, "9.26826"},
      {"VT_Umin", r.VT_Umin, 5, "48.28894"},
      {"VT_Umax", r.VT_Umax, 5, "38.15169"},
      {"Lreq", r.Lreq, 5, "16.46552"},
      {"Hdc", r.Hdc, 3, "3447.876"},
      {"mu", r.mu, 5, "42.09328"},
      {"L", r.L, 5, "16.68803"},
      {"L0", r.L0, 5, "29.73402"},
      {"Bend", r.Bend, 6, "0.726612"},
      {"Ipk_Umin", r.Ipk_Umin, 5, "13.83889"},
      {"Ipk_Umax", r.Ipk_Umax, 5, "10.41135"},
      {"Irms", r.Irms, 5, "12.42019"},
      {"Icap", r.Icap, 5, "6.19750"},
      {"eff_Umin", r.eff_Umin, 4, "96.5372"},
      {"eff_Umax", r.eff_Umax, 4, "96.8058"},
      {"Hpk", r.Hpk, 3, "3850.426"},
      {"Bpk", r.Bpk, 6, "0.273591"},
      {"Bac", r.Bac, 6, "0.021293"},
      {"Pv", r.Pv, 4, "202.0298"},
      {"Ilimit", r.Ilimit, 4, "36.7538"},
      {"Iac", r.Iac, 6, "0.835318"},
      {"Aneed", r.Aneed, 6, "2.651102"},
      {"dw", r.dw, 2, "1.32"},
      {"Aeff", r.Aeff, 6, "0.728653"},
      {"Jmax", r.Jmax, 6, "4.843162"},
      {"fill", r.fill, 6, "0.281767"},
      {"pitch", r.pitch, 5, "1.63645"},
      {"wireLength", r.wireLength, 7, "0.7158431"},
      {"Aocc", r.Aocc, 4, "93.5246"},
      {"Sw", r.Sw, 4, "25.3784"},
      {"Pcore", r.Pcore, 6, "0.823346"},
      {"Rw", r.Rw, 7, "0.0053067"},
      {"Pw", r.Pw, 6, "0.818622"},
      {"Ptot", r.Ptot, 6, "1.641968"},
      {"dT", r.dT, 4, "32.2463"},
  };
  for (const Pin& pin : pins) {
    SCOPED_TRACE(pin.name);
    EXPECT_EQ(Printed(pin.value, pin.decimals), pin.printed);
  }
  EXPECT_EQ(r.N, 17);
  EXPECT_EQ(r.wire, 53);
  EXPECT_EQ(r.Ns, 2);
  EXPECT_EQ(r.Nfit, 58);
  EXPECT_EQ(r.passes, 34);
  EXPECT_EQ(calc.Text(ctl::kAn), "165.1");
  EXPECT_EQ(calc.Text(ctl::kVe), "4.08");
  EXPECT_EQ(calc.Text(ctl::kRippleUmin), "23.4");
  EXPECT_EQ(calc.Text(ctl::kRippleUmax), "24.7");
  EXPECT_EQ(calc.texts.size(), 4u);
  EXPECT_EQ(calc.inputs.Irip, "25");
  EXPECT_EQ(calc.inputs.dprov, "1.06");
}

TEST(Calculation, ARepeatedRunGivesTheSameResults) {
  Calc calc;
  calc.inputs.U2 = "19,0";
  calc.inputs.mater = "60u Kool Mu Magnetics"_w;
  ASSERT_EQ(calc.Run(), Outcome::Completed);
  const DesignResults first = calc.results;
  const ControlTexts texts = calc.texts;
  EXPECT_EQ(calc.inputs.U2, "19.0");
  ASSERT_EQ(calc.Run(), Outcome::Completed);
  EXPECT_EQ(calc.results.dT, first.dT);
  EXPECT_EQ(calc.results.Bcurve, first.Bcurve);
  EXPECT_EQ(calc.results.Pv, first.Pv);
  EXPECT_EQ(calc.texts, texts);
}

TEST(Calculation, StepDownDesignCompletes) {
  Calc calc;
  calc.inputs.chopper = 1;
  calc.inputs.Umin = "24";
  calc.inputs.Umax = "36";
  calc.inputs.U2 = "12";
  calc.inputs.I2 = "5";
  ASSERT_EQ(calc.Run(), Outcome::Completed);
  const DesignResults& r = calc.results;
  EXPECT_EQ(r.Idc, 5);
  // The ripple is relative to the output current at both supply voltages.
  EXPECT_EQ(calc.Text(ctl::kRippleUmax), Printed(r.dI_Umax / 5 * 100, 1));
  EXPECT_DOUBLE_EQ(r.Icap, r.dImax * 0.5 / std::sqrt(3.0));
  EXPECT_GT(r.dT, 0);
}

// Valid but degenerate designs: whatever they give, they end, and nothing
// undefined happens on the way (the sanitizers watch).
TEST(Calculation, DegenerateDesignsEndWithoutHarm) {
  struct Case {
    const char* name;
    std::function<void(Calc&)> change;
  };
  const Case cases[] = {
      {"supply at U2 + Ud", [](Calc& c) { c.inputs.Umin = c.inputs.Umax = "19.6"; }},
      {"huge saturation voltage",
       [](Calc& c) {
         c.inputs.rds = 0;
         c.inputs.Unas = "100";
       }},
      {"negative saturation voltage",
       [](Calc& c) {
         c.inputs.rds = 0;
         c.inputs.Unas = "-100";
       }},
      {"drop above the supply",
       [](Calc& c) {
         c.inputs.rds = 0;
         c.inputs.Unas = "12";
       }},
      {"negative diode drop", [](Calc& c) { c.inputs.Ud = "-19"; }},
      {"tiny frequency", [](Calc& c) { c.inputs.F = "1e-300"; }},
      {"huge frequency", [](Calc& c) { c.inputs.F = "1e300"; }},
      {"tiny current", [](Calc& c) { c.inputs.I2 = "1e-300"; }},
      {"huge current", [](Calc& c) { c.inputs.I2 = "1e300"; }},
      {"tiny current density", [](Calc& c) { c.inputs.j = "1e-300"; }},
      {"huge current density", [](Calc& c) { c.inputs.j = "1e300"; }},
      {"huge supply",
       [](Calc& c) {
         c.inputs.Umin = "1e300";
         c.inputs.Umax = "1e308";
       }},
      {"huge ring count", [](Calc& c) { c.inputs.rings = "99999999999"; }},
      {"huge hole",
       [](Calc& c) {
         c.core.ID = 1e6;
         c.core.OD = 2e6;
       }},
      {"enormous hole",
       [](Calc& c) {
         c.core.ID = 1e300;
         c.core.OD = 1e301;
       }},
      {"tiny hole", [](Calc& c) { c.core.ID = 1e-300; }},
      {"tiny path", [](Calc& c) { c.core.le = 1e-300; }},
      {"huge path", [](Calc& c) { c.core.le = 1e300; }},
      {"tiny section", [](Calc& c) { c.core.Ae = 1e-300; }},
      {"huge section", [](Calc& c) { c.core.Ae = 1e300; }},
      {"huge height", [](Calc& c) { c.core.H = 1e308; }},
      {"negative desired wire",
       [](Calc& c) {
         c.inputs.use_D = 1;
         c.inputs.dprov = "-5";
       }},
      {"desired wire, tiny density",
       [](Calc& c) {
         c.inputs.use_D = 1;
         c.inputs.j = "1e-300";
       }},
      {"neither converter",
       [](Calc& c) {
         c.inputs.chopper = -1;
         c.inputs.rds = 7;
       }},
      {"power-law stack",
       [](Calc& c) {
         c.inputs.mater = "МП140 Россия"_w;
         c.inputs.rings = "8";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calc calc;
    c.change(calc);
    const Outcome outcome = calc.Run();
    const auto& events = calc.observer.events;
    const std::size_t stops = std::count_if(events.begin(), events.end(), [](const auto& e) { return e.stop; });
    EXPECT_EQ(stops, outcome == Outcome::Stopped ? 1u : 0u);
  }
}

}  // namespace
}  // namespace velmora
