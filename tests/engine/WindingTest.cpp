/*
 * Tests the engine's winding layout and wire choice. LayWinding fills a ring's hole with wire at a
 * fixed pitch and records, for each layer, a wire count and a turn length, plus the total Nfit.
 * WindingFits compares the passes (turns × strands) against Nfit. ChooseWireAutomatically and
 * StrandsOfDesiredWire decide the wire size and the number of strands. Full Calc runs cover the
 * desired-wire path and the stop after layout when the winding does not fit. Every expected number
 * is a worked value compared through Worked.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numeric>

#include "CalcFixture.h"
#include "Formulas.h"
#include "Winding.h"
#include "WireTable.h"

namespace velmora {
namespace {

using test::Calc;
using test::Worked;

// Sets only the wire index, so the layout depends on nothing but the core and that wire.
DesignResults LaidOut(const CoreGeometry& core, int wire) {
  DesignResults r;
  r.wire = wire;
  LayWinding(core, r);
  return r;
}

// With a single ring, the table starts with an empty entry 0, holds the five filled layers, and
// ends with a terminator whose count and length are 0. The counts 31 + 24 + 18 + 12 + 5 add up to
// Nfit 90.
TEST(WindingLayout, LayersOfTheWorkedExample) {
  CoreGeometry core = test::kWorkedRing;
  core.rings = 1;
  const DesignResults r = LaidOut(core, 48);
  EXPECT_TRUE(Worked(r.pitch, 1.32825));  // 1.15 × 1.155 mm
  const int counts[] = {0, 31, 24, 18, 12, 5, 0};
  const double lengths[] = {34.6, 39.913, 42.5695, 47.8825, 50.539, 55.852, 0};
  ASSERT_EQ(r.layers.size(), 7u);
  for (std::size_t s = 0; s < r.layers.size(); ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(r.layers[s].count, counts[s]);
    // The terminator is skipped here and checked below as exactly 0, not as a worked value.
    if (s + 1 < r.layers.size()) {
      EXPECT_TRUE(Worked(r.layers[s].turn_len, lengths[s]));
    }
  }
  EXPECT_EQ(r.layers.back().turn_len, 0);
  EXPECT_EQ(r.Nfit, 90);
}

// The layer table keeps entry 0 and the terminator in every case. A hole of exactly one pitch
// still yields a layer entry, only an empty one.
TEST(WindingLayout, NarrowHoles) {
  const double p = 1.32825;  // mm, the pitch of the 1.06 mm wire
  struct Case {
    const char* name;
    double ID;
    int Nfit;
    std::size_t layers;  // with entry 0 and the terminator
  };
  const Case cases[] = {
      {"one pitch and a half: one wire", 1.5 * p, 1, 3},
      {"exactly one pitch: an empty layer", p, 0, 3},
      {"less than a pitch: no layer", 0.9 * p, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoreGeometry core = test::kWorkedRing;
    core.ID = c.ID;
    const DesignResults r = LaidOut(core, 48);
    EXPECT_EQ(r.Nfit, c.Nfit);
    ASSERT_EQ(r.layers.size(), c.layers);
    EXPECT_EQ(r.layers.back().count, 0);
    EXPECT_EQ(r.layers.back().turn_len, 0);
  }
}

// A wide hole gives far more than 200 layer entries. Nfit must equal the sum of all counts, so no
// layer is lost as the table grows, and the table still ends in a zero-length terminator.
TEST(WindingLayout, TheTableGrowsPastNinetyEightLayers) {
  CoreGeometry core = test::kWorkedRing;
  core.ID = 40;
  core.OD = 60;
  const DesignResults r = LaidOut(core, 0);
  EXPECT_GT(r.layers.size(), 200u);
  const int sum = std::accumulate(r.layers.begin(), r.layers.end(), 0,
                                  [](int total, const WindingLayer& layer) { return total + layer.count; });
  EXPECT_EQ(r.Nfit, sum);
  EXPECT_EQ(r.layers.back().turn_len, 0);
}

// 45 × 2 = 90 passes just fit Nfit 90, and 91 × 1 does not. INT_MAX × 3 would overflow int, so
// passes must saturate at INT_MAX and fail.
TEST(WindingLayout, PassesUpToNfitFit) {
  DesignResults r;
  r.Nfit = 90;
  struct Case {
    int N, Ns;
    bool fits;
  };
  for (const Case& c : {Case{45, 2, true}, Case{91, 1, false}, Case{0, 1, true}, Case{INT_MAX, 3, false}}) {
    SCOPED_TRACE(c.N);
    r.N = c.N;
    r.Ns = c.Ns;
    EXPECT_EQ(WindingFits(r), c.fits);
  }
  // Shows that the last, overflowing case left passes at INT_MAX.
  EXPECT_EQ(r.passes, INT_MAX);
}

// Skin depth falls as one over the square root of frequency: quadrupling 100 kHz to 400 kHz halves
// it, from 0.20871 to 0.104355 mm. The thinner skin moves the choice from wire 55 with 2 strands
// to wire 48 with 4. With no ripple current the depth plays no part.
TEST(WireChoice, AutomaticStrandsCarryTheRippleInTheSkinDepth) {
  struct Case {
    double F, Iac;
    int wire, Ns;
  };
  // Irms 10 A, Iac 6 A, j 5 A/mm²: Aneed 3.2 mm²; without ripple the first choice stands.
  const Case cases[] = {{100, 6, 55, 2}, {400, 6, 48, 4}, {400, 0, 55, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.F << " kHz, Iac " << c.Iac);
    const WireChoice choice = ChooseWireAutomatically(3.2, c.Iac, 5, SkinDepth(c.F));
    EXPECT_EQ(choice.wire, c.wire);
    EXPECT_EQ(choice.Ns, c.Ns);
  }
  EXPECT_TRUE(Worked(SkinDepth(100), 0.20871));
  EXPECT_TRUE(Worked(SkinDepth(400), 0.104355));
  // 1.45 mm wire, a ring 0.20871 mm deep: π × 0.20871 × (1.45 − 0.20871).
  EXPECT_TRUE(Worked(ChooseWireAutomatically(3.2, 6, 5, SkinDepth(100)).Aeff, 0.81389126));
}

// Requirements that are NaN or infinite must still end the search: NaN stops at one strand,
// infinity at INT_MAX strands. Huge finite values still give at least one strand.
TEST(WireChoice, AutomaticLoopEndsOnAnyRequirement) {
  const double delta = SkinDepth(100);
  EXPECT_EQ(ChooseWireAutomatically(NAN, NAN, 5, delta).Ns, 1);
  EXPECT_EQ(ChooseWireAutomatically(3.2, INFINITY, 5, delta).Ns, INT_MAX);
  EXPECT_EQ(ChooseWireAutomatically(INFINITY, 1, 5, delta).Ns, INT_MAX);
  EXPECT_GE(ChooseWireAutomatically(1e12, 1e12, 1, delta).Ns, 1);
}

// A fraction of up to a tenth is dropped and anything more adds a strand: 2.2 gives 2, 2.21 gives
// 3, 1.5 gives 2. An infinite ratio saturates at INT_MAX.
TEST(WireChoice, DesiredWireDropsAFractionUpToATenth) {
  struct Case {
    double Nr;
    int Ns;
  };
  for (const Case& c : {Case{2.2, 2}, Case{2.21, 3}, Case{1.1, 1}, Case{1, 1}, Case{1.5, 2}, Case{INFINITY, INT_MAX}}) {
    SCOPED_TRACE(c.Nr);
    EXPECT_EQ(StrandsOfDesiredWire(c.Nr), c.Ns);
  }
}

// A desired diameter above 1.5 mm is cut to 1.5. A diameter that is not a table size is replaced,
// with the flag set: 1.07 becomes 1.08 and 0 becomes 0.063. A value within 0.001 mm of a size also
// counts as replaced.
TEST(WireChoice, DesiredDiameterIsLimitedOrReplacedByAStandardSize) {
  struct Case {
    double dprov;
    double desired;  // after the limit
    bool replaced;
    double dw;
  };
  const Case cases[] = {{1.06, 1.06, false, 1.06},
                        {2, 1.5, false, 1.5},
                        {1.07, 1.07, true, 1.08},
                        {1.0605, 1.0605, true, 1.06},  // within 0.001 mm of a size: that size
                        {0, 0, true, 0.063}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dprov);
    Calc calc;
    calc.design.desiredWire = true;
    calc.design.dprov = c.dprov;
    const Calculation& out = calc.Run();
    // The run must get past the winding stage, or dw would not be set.
    ASSERT_GT(out.reached, Stage::Winding);
    EXPECT_EQ(out.desiredDiameter, c.desired);
    EXPECT_EQ(out.diameterReplaced, c.replaced);
    EXPECT_EQ(out.results.dw, c.dw);
  }
  // Without the desired wire neither is set.
  Calc automatic;
  // Setting dprov without desiredWire leaves the automatic choice in charge, so nothing is
  // replaced.
  automatic.design.dprov = 1.07;
  EXPECT_FALSE(automatic.Run().diameterReplaced);
}

// Needs 2.89 strands of 1.08 mm wire, more than a tenth over 2, so 3 strands are taken.
TEST(WireChoice, DesiredWireTakesStrandsForDensityAndRipple) {
  Calc calc;
  calc.design.desiredWire = true;
  calc.design.dprov = 1.08;
  ASSERT_TRUE(calc.Run().Completed());
  // Aneed 2.6511 mm² over π × 1.08² / 4 = 0.9160884 mm² is 2.89 strands: more
  // than a tenth over 2.
  EXPECT_EQ(calc.results().Ns, 3);
  EXPECT_TRUE(Worked(calc.results().Acu, 2.748264));  // 3 × the table's 0.916088 mm²
}

// The run stops with NoFit at the Layout stage, after the wire was chosen and laid, so the
// replacement and a positive Nfit below the passes are still readable.
TEST(FitCheck, AWindingThatDoesNotFitStopsAfterTheLayout) {
  Calc calc;
  calc.design.desiredWire = true;
  calc.design.dprov = 1.07;
  calc.ring = {12, 5, 10, 34, 25};  // a thick ring with a small hole
  const Calculation& out = calc.Run();
  EXPECT_EQ(out.stop, Stop::NoFit);
  EXPECT_EQ(out.reached, Stage::Layout);
  // The wire was chosen and laid: the replaced diameter and the layers stand.
  EXPECT_TRUE(out.diameterReplaced);
  EXPECT_EQ(out.results.dw, 1.08);
  EXPECT_TRUE(Worked(out.core.An, 19.634954));  // π × 5² / 4
  EXPECT_GT(out.results.passes, out.results.Nfit);
  EXPECT_GT(out.results.Nfit, 0);
}

}  // namespace
}  // namespace velmora
