#include <gtest/gtest.h>

#include <vector>

#include "CalcFixture.h"
#include "Formulas.h"
#include "Winding.h"
#include "WindingLoss.h"
#include "WireTable.h"

namespace velmora {
namespace {

using test::Worked;

// The worked ring laid with the 1.06 mm wire (Nfit 90), 1.2 W of core loss at 8 A.
struct WoundRing {
  CoreGeometry core = test::kWorkedRing;
  DesignResults r;

  explicit WoundRing(int passes, int Ns = 2) {
    core.rings = 1;
    core.Ve = 1;
    r.wire = 48;
    r.Ns = Ns;
    r.Astrand = WireTable()[48].area;
    r.Irms = 8;
    r.Pv = 1200;
    LayWinding(core, r);
    r.passes = passes;
    ComputeWindingLoss(core, r);
  }
};

TEST(WindingLoss, WorkedExampleOfEightyPasses) {
  const DesignResults& r = WoundRing(80).r;
  struct Pin {
    const char* name;
    double value, worked;
  };
  const Pin pins[] = {{"wireLength", r.wireLength, 1.7373145},
                      {"Aocc", r.Aocc, 144.29778},
                      {"ODw", r.ODw, 30.122013},
                      {"Hw", r.Hw, 14.514975},
                      {"Sw", r.Sw, 27.988074},
                      {"Pcore", r.Pcore, 1.2},
                      {"Rw", r.Rw, 0.020732615},
                      {"Pw", r.Pw, 1.3268874},
                      {"Ptot", r.Ptot, 2.5268874},
                      {"dT", r.dT, 42.562342}};
  for (const Pin& pin : pins) EXPECT_TRUE(Worked(pin.value, pin.worked)) << pin.name;
}

TEST(WindingLoss, PassesFillTheLayersFromTheWallInward) {
  struct Case {
    const char* name;
    int passes;
    double wireLength;  // m, one strand
    double Aocc;        // mm²
  };
  const Case cases[] = {
      // 20 of the 31 wires of the first layer, inside which D stays 14.5 mm.
      {"part of the first layer", 20, 0.79826, 35.460224},
      {"one wire: a circle of one pitch", 1, 0.039913, 1.3856372},
      // Nfit: the last layer is the partly filled one with all its 5 wires.
      {"every layer", 90, 4.006584, 163.96576},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DesignResults& r = WoundRing(c.passes, 1).r;
    EXPECT_TRUE(Worked(r.wireLength, c.wireLength));
    EXPECT_TRUE(Worked(r.Aocc, c.Aocc));
  }
}

// The turns the layers of 31, 24, 18, 12 and 5 wires hold: a turn of two or
// three strands that starts at the end of a layer belongs to the next one.
TEST(WindingLoss, TurnsFillTheLayersTheLossCounts) {
  struct Case {
    int passes, Ns;
    std::vector<int> turns;
  };
  const Case cases[] = {
      {1, 1, {1}},      {31, 1, {31}},        {32, 1, {31, 1}},          {90, 1, {31, 24, 18, 12, 5}},
      {34, 2, {15, 2}}, {62, 2, {15, 12, 4}}, {90, 3, {10, 8, 6, 4, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.passes << " passes of " << c.Ns);
    const DesignResults& r = WoundRing(c.passes, c.Ns).r;
    EXPECT_EQ(TurnsPerLayer(r), c.turns);
    EXPECT_EQ(static_cast<int>(c.turns.size()), FilledLayers(r));
  }
  EXPECT_EQ(FilledLayers(DesignResults{}), 0);
  EXPECT_TRUE(TurnsPerLayer(DesignResults{}).empty());
}

TEST(WindingLoss, TheFirstRoundTakesTheWindingAt25Degrees) {
  // Without any loss the copper stays at 25 °C: 0.0175 Ω·mm²/m × (1 + 0.00428 × 5)
  // × 0.039913 m / 0.882473 mm².
  WoundRing w(1, 1);
  constexpr double kAt25 = 0.00080843824;  // Ω
  EXPECT_GT(w.r.Rw, kAt25);                // five rounds warm it up
  w.r.Pv = 0;
  w.r.Irms = 0;
  ComputeWindingLoss(w.core, w.r);
  EXPECT_TRUE(Worked(w.r.Rw, kAt25));
  EXPECT_EQ(w.r.dT, 0);
}

// The bench reads the copper at 20 °C: ρ20·l / (A·Ns), and the working value
// is that times the copper's rise at the temperature Rw was taken at.
TEST(WindingLoss, TheColdResistanceIsTheCopperAt20Degrees) {
  const WoundRing w(80);
  // 0.0175 Ω·mm²/m × 1.7373145 m / 0.882473 mm² / 2.
  EXPECT_TRUE(Worked(ColdResistance(w.r), 0.017226025));
  // Rw is taken at the rise of the round before the last, a little under dT.
  const double ratio = w.r.Rw / ColdResistance(w.r);
  EXPECT_LT(ratio, CopperResistivityRatio(25 + w.r.dT));
  EXPECT_NEAR(ratio, CopperResistivityRatio(25 + w.r.dT), 0.01);
  EXPECT_EQ(ColdResistance(DesignResults{}), 0);
}

}  // namespace
}  // namespace velmora
