/*
 * Tests the check that comes before the operating point: the ripple is limited rather than
 * refused, and unworkable inputs are refused before anything is calculated. A refused run ends at
 * Stage::Inputs with its Stop and the InputField it names, and leaves earlier results untouched.
 * Stacks and rings are calculated up to their limits, including an Ae of up to 1 % above the
 * ring's section, and refused beyond them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

#include "CalcFixture.h"

namespace velmora {
namespace {

using test::Calc;

// Limits the ripple to the range from 1 % to 200 %.
TEST(InputCheck, RippleIsKeptWithinOneToTwoHundredPercent) {
  struct Case {
    double Irip, limited;
  };
  // Values below 1, including 0 and negatives, become 1; values above 200, including infinity,
  // become 200.
  for (const Case& c : {Case{0, 1}, Case{0.5, 1}, Case{-3, 1}, Case{1, 1}, Case{25.5, 25.5}, Case{200, 200},
                        Case{250, 200}, Case{INFINITY, 200}}) {
    SCOPED_TRACE(c.Irip);
    EXPECT_EQ(LimitedRipple(c.Irip), c.limited);
  }
  // A limited ripple is no reason to refuse: 0 % is calculated as 1 %.
  Calc zero, one;
  zero.design.Irip = 0;
  one.design.Irip = 1;
  // Reaching Magnetics shows the run got past the input check; each Run call calculates anew.
  EXPECT_EQ(zero.Run().reached, Stage::Magnetics);  // not refused
  // Equal Lreq at 0 % and 1 % shows that 0 was calculated as 1.
  EXPECT_EQ(zero.Run().results.Lreq, one.Run().results.Lreq);
}

TEST(InputCheck, RefusesUnworkableInputsBeforeTheOperatingPoint) {
  struct Case {
    const char* name;
    std::function<void(Calc&)> change;
    Stop stop;
    InputField field;
  };
  // NaN counts as not positive for U2, but as too large for Irip, so the NaN cases name different
  // stops.
  const Case cases[] = {
      {"F", [](Calc& c) { c.design.F = 0; }, Stop::NotPositive, InputField::F},
      {"F first",
       [](Calc& c) {
         // Both F and I2 are bad, and F is named, so F is checked before I2.
         c.design.F = -1;
         c.design.I2 = 0;
       },
       Stop::NotPositive, InputField::F},
      {"I2", [](Calc& c) { c.design.I2 = 0; }, Stop::NotPositive, InputField::I2},
      {"j", [](Calc& c) { c.design.j = -5; }, Stop::NotPositive, InputField::j},
      {"Umin", [](Calc& c) { c.design.Umin = 0; }, Stop::NotPositive, InputField::Umin},
      {"U2", [](Calc& c) { c.design.U2 = 0; }, Stop::NotPositive, InputField::U2},
      {"NaN U2", [](Calc& c) { c.design.U2 = NAN; }, Stop::NotPositive, InputField::U2},
      {"Umax", [](Calc& c) { c.design.Umax = 10.7; }, Stop::UmaxBelowUmin, InputField::Umax},
      {"ID", [](Calc& c) { c.ring.ID = 0; }, Stop::NotPositive, InputField::ID},
      {"OD", [](Calc& c) { c.ring.OD = c.ring.ID; }, Stop::OuterNotAboveInner, InputField::OD},
      {"H", [](Calc& c) { c.ring.H = 0; }, Stop::NotPositive, InputField::H},
      {"Ae", [](Calc& c) { c.ring.Ae = -1; }, Stop::NotPositive, InputField::Ae},
      {"le", [](Calc& c) { c.ring.le = 0; }, Stop::NotPositive, InputField::le},
      {"le before an infinite Rds",
       [](Calc& c) {
         // The zero path is named rather than the infinite Rds, so le is checked before Rds.
         c.ring.le = 0;
         c.design.Rds = INFINITY;
       },
       Stop::NotPositive, InputField::le},
      {"rings", [](Calc& c) { c.design.rings = -1; }, Stop::Negative, InputField::rings},
      {"Umax infinite", [](Calc& c) { c.design.Umax = INFINITY; }, Stop::TooLarge, InputField::Umax},
      {"Rds infinite", [](Calc& c) { c.design.Rds = INFINITY; }, Stop::TooLarge, InputField::Rds},
      {"Ud infinite", [](Calc& c) { c.design.Ud = -INFINITY; }, Stop::TooLarge, InputField::Ud},
      {"Irip not a number", [](Calc& c) { c.design.Irip = NAN; }, Stop::TooLarge, InputField::Irip},
      {"dprov infinite", [](Calc& c) { c.design.dprov = INFINITY; }, Stop::TooLarge, InputField::dprov},
      {"OD infinite", [](Calc& c) { c.ring.OD = INFINITY; }, Stop::TooLarge, InputField::OD},
      {"le infinite", [](Calc& c) { c.ring.le = INFINITY; }, Stop::TooLarge, InputField::le},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calc calc;
    // A sentinel: any operating-point work would overwrite it.
    calc.out.results.Lreq = -1;  // left from some earlier run
    c.change(calc);
    const Calculation& out = calc.Run();
    EXPECT_EQ(out.stop, c.stop);
    EXPECT_EQ(out.field, c.field);
    EXPECT_EQ(out.reached, Stage::Inputs);
    // The sentinel survives, so a refusal writes none of the results.
    EXPECT_EQ(out.results.Lreq, -1);  // nothing of the operating point
  }
}

// A stack or a ring beyond what a choke can be wound on is refused, naming
// the value; at the limit it is calculated. ID over its limit is never the
// first refusal: OD, above it, is over too.
TEST(InputCheck, RefusesStacksAndRingsBeyondTheirLimits) {
  // The worked ring's section (OD - ID) / 2 · H, mm².
  const double section = (test::kWorkedRing.OD - test::kWorkedRing.ID) / 2 * test::kWorkedRing.H;
  // A case left at Stop::None expects the run to be calculated; field then stays InputField::None.
  struct Case {
    const char* name;
    std::function<void(Calc&)> change;
    Stop stop;  // Stop::None: calculated
    InputField field = InputField::None;
  };
  // Its section (1000 − 500) / 2 × 400 = 100000 mm² equals Ae exactly, so the ring is at OD's and
  // Ae's limits without a section refusal.
  const auto big = [](Calc& c) { c.ring = {.OD = 1000, .ID = 500, .H = 400, .Ae = 100000, .le = 2000}; };
  // The worked ring's OD of 26.9 mm with ID 26.8 leaves (26.9 − 26.8) / 2 × 11.1 = 0.555 mm², far
  // below its Ae of 66.7 mm².
  const Case cases[] = {
      {"100 rings", [](Calc& c) { c.design.rings = 100; }, Stop::None},
      {"101 rings", [](Calc& c) { c.design.rings = 101; }, Stop::AboveLimit, InputField::rings},
      {"the most rings a text gives", [](Calc& c) { c.design.rings = INT_MAX; }, Stop::AboveLimit, InputField::rings},
      {"a ring at every limit", [&](Calc& c) { big(c), c.ring.le = 10000; }, Stop::None},
      {"OD", [&](Calc& c) { big(c), c.ring.OD = 1000.001; }, Stop::AboveLimit, InputField::OD},
      {"ID", [&](Calc& c) { big(c), c.ring.ID = 1000.5, c.ring.OD = 1001; }, Stop::AboveLimit, InputField::OD},
      {"H", [&](Calc& c) { big(c), c.ring.H = 1000.001; }, Stop::AboveLimit, InputField::H},
      {"Ae", [&](Calc& c) { big(c), c.ring.Ae = 100000.1; }, Stop::AboveLimit, InputField::Ae},
      {"Ae of 1e300", [](Calc& c) { c.ring.Ae = 1e300; }, Stop::AboveLimit, InputField::Ae},
      {"le", [&](Calc& c) { big(c), c.ring.le = 10000.01; }, Stop::AboveLimit, InputField::le},
      {"Ae 1 % above the section", [&](Calc& c) { c.ring.Ae = section * 1.01; }, Stop::None},
      {"Ae more than 1 % above the section", [&](Calc& c) { c.ring.Ae = section * 1.0101; }, Stop::SectionAboveRing,
       InputField::Ae},
      {"a thin ring's Ae", [](Calc& c) { c.ring.ID = 26.8; }, Stop::SectionAboveRing, InputField::Ae},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calc calc;
    c.change(calc);
    const Calculation& out = calc.Run();
    // A calculated case is judged only by getting past Inputs; it may still stop at a later stage.
    if (c.stop == Stop::None) {
      EXPECT_GT(out.reached, Stage::Inputs);
      continue;
    }
    EXPECT_EQ(out.stop, c.stop);
    EXPECT_EQ(out.field, c.field);
    EXPECT_EQ(out.reached, Stage::Inputs);
  }
}

}  // namespace
}  // namespace velmora
