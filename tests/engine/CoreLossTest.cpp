#include <gtest/gtest.h>

#include <cmath>

#include "CalcFixture.h"
#include "CoreLoss.h"
#include "Magnetics.h"

namespace velmora {
namespace {

using test::Printed;
using test::Row;

TEST(CoreLoss, SpecificLossOfBothFamilies) {
  struct Case {
    int row;
    double Bac, F;
    std::string printed;
  };
  const Case cases[] = {{3, 0.05, 100, "1173.8"}, {8, 0.05, 100, "178.0"}, {12, 0.1, 50, "796.9"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(Printed(SpecificCoreLoss(Row(c.row), c.Bac, c.F), 1), c.printed);
  }
  EXPECT_EQ(Printed(SpecificCoreLoss(Row(8), 0.05, 100), 2), "178.03");
  // The family of the data in use decides, not the name.
  CoreMaterial ironAsPowerLaw = Row(3);
  ironAsPowerLaw.family = LossFamily::powerLaw;
  EXPECT_DOUBLE_EQ(SpecificCoreLoss(ironAsPowerLaw, 0.05, 100),
                   0.001 * std::pow(0.05, 0.0694) * std::pow(100, 0.47726));
}

TEST(CoreLoss, PeakFluxReadsThePointAtOrBelowTheFieldWithinTheCurve) {
  DesignResults r;
  r.Bcurve.fill(99);  // left from some other material
  IntegrateCurve(Row(14), r);
  struct Case {
    double Hpk;
    double B;
  };
  const Case cases[] = {{1234, r.Bcurve[12]}, {1200, r.Bcurve[12]}, {1299.99, r.Bcurve[12]}, {99, 0},           {-5, 0},
                        {6399, r.Bcurve[63]}, {6400, r.Bend},       {50000, r.Bend},         {INFINITY, r.Bend}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Hpk);
    EXPECT_EQ(FluxAtField(Row(14), r, c.Hpk), c.B);
  }
  EXPECT_TRUE(std::isnan(FluxAtField(Row(14), r, NAN)));
}

TEST(CoreLoss, PeakFieldBelowTheFirstPointGivesAnInfiniteLimit) {
  CoreGeometry core = test::T106();
  core.AeTotal = core.Ae;
  DesignResults r;
  IntegrateCurve(Row(3), r);
  r.N = 1;
  r.Ipk = 0.005;  // 1 turn: 82 A/m
  r.VTmax = 10;
  ComputeFluxAndCoreLoss(Row(3), core, 100, r);
  EXPECT_EQ(r.Bpk, 0);
  EXPECT_TRUE(std::isinf(r.Ilimit));
  EXPECT_DOUBLE_EQ(r.Bac, 10 / 66.7 / 1 * 0.5);
}

}  // namespace
}  // namespace velmora
