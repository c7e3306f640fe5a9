#include <gtest/gtest.h>

#include <numbers>

#include "CalcFixture.h"
#include "Winding.h"
#include "WindingLoss.h"
#include "WireTable.h"

namespace velmora {
namespace {

using test::Printed;

// The T106 ring laid with the 1.06 mm wire (Nfit 90), 1.2 W of core loss at 8 A.
struct WoundT106 {
  CoreGeometry core = test::T106();
  DesignResults r;

  explicit WoundT106(int passes, int Ns = 2) {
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
  const DesignResults& r = WoundT106(80).r;
  EXPECT_EQ(Printed(r.wireLength, 7), "1.7373145");
  EXPECT_EQ(Printed(r.Aocc, 4), "144.2978");
  EXPECT_EQ(Printed(r.ODw, 4), "30.1220");
  EXPECT_EQ(Printed(r.Hw, 4), "14.5150");
  EXPECT_EQ(Printed(r.Sw, 4), "27.9881");
  EXPECT_EQ(Printed(r.Pcore, 3), "1.200");
  EXPECT_EQ(Printed(r.Rw, 6), "0.020733");
  EXPECT_EQ(Printed(r.Pw, 6), "1.326887");
  EXPECT_EQ(Printed(r.Ptot, 6), "2.526887");
  EXPECT_EQ(Printed(r.dT, 3), "42.562");
}

TEST(WindingLoss, PassesFillTheLayersFromTheWallInward) {
  const double p = 1.15 * WireTable()[48].insulated;
  const double ID = 14.5;
  struct Case {
    int passes;
    double length;  // mm, all passes
    double Aocc;    // mm²
  };
  const Case cases[] = {
      // Within the first layer D stays ID.
      {20, 20 * 39.913, std::numbers::pi / 4 * 20 * (ID * ID - (ID - 2 * p) * (ID - 2 * p)) / 31},
      {1, 39.913, std::numbers::pi / 4 * p * p},
      // Nfit: the last layer is the partly filled one with all its 5 wires.
      {90, 31 * 39.913 + 24 * 42.5695 + 18 * 47.8825 + 12 * 50.539 + 5 * 55.852,
       std::numbers::pi / 4 *
           (ID * ID - (ID - 8 * p) * (ID - 8 * p) +
            5 * ((ID - 8 * p) * (ID - 8 * p) - (ID - 10 * p) * (ID - 10 * p)) / 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passes);
    const DesignResults& r = WoundT106(c.passes, 1).r;
    EXPECT_NEAR(r.wireLength, c.length / 1000, 1e-9);
    EXPECT_NEAR(r.Aocc, c.Aocc, 1e-9);
  }
}

TEST(WindingLoss, TheFirstRoundTakesTheWindingAt25Degrees) {
  // Without any loss the copper stays at 25 °C: resistivity factor 1 + 0.00428 × 5.
  WoundT106 w(1, 1);
  const double first = 0.0175 * 1.0214 * w.r.wireLength / w.r.Astrand;
  EXPECT_GT(w.r.Rw, first);  // five rounds warm it up
  w.r.Pv = 0;
  w.r.Irms = 0;
  ComputeWindingLoss(w.core, w.r);
  EXPECT_DOUBLE_EQ(w.r.Rw, first);
  EXPECT_EQ(w.r.dT, 0);
}

}  // namespace
}  // namespace velmora
