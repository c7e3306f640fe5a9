#include <gtest/gtest.h>

#include <cmath>

#include "CalcFixture.h"
#include "CoreLoss.h"

namespace velmora {
namespace {

using test::Row;
using test::Worked;

TEST(CoreLoss, SpecificLossOfBothFamilies) {
  struct Case {
    const char* name;
    CoreMaterial material;
    double Bac, F;  // T, kHz
    double Pv;      // mW/cm³
  };
  CoreMaterial ironAsPowerLaw = Row(3);
  ironAsPowerLaw.family = LossFamily::powerLaw;
  const Case cases[] = {
      // 1000·100 / (0.001/0.05³ + 0.0694/0.05^2.3 + 0.47726/0.05^1.65) + 19·100²·0.05²: 698.8 + 475
      {"-26", Row(3), 0.05, 100, 1173.8335},
      {"60u Kool Mu", Row(8), 0.05, 100, 178.02747},
      {"МП60", Row(12), 0.1, 50, 796.90851},  // 215 × 0.1^1.13 × 50
      // The family of the data in use decides, not the name: 0.001 × 0.05^0.0694 × 100^0.47726.
      {"-26 as a power law", ironAsPowerLaw, 0.05, 100, 0.0073152390},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Worked(SpecificCoreLoss(c.material, c.Bac, c.F), c.Pv));
  }
}

TEST(CoreLoss, PeakFluxReadsThePointAtOrBelowTheFieldWithinTheCurve) {
  const MaterialCurve& curve = CatalogueCurve(Row(14));  // up to 6400 A/m
  const auto B = curve.Points();
  struct Case {
    double Hpk;
    double B;
  };
  const Case cases[] = {{1234, B[12]}, {1200, B[12]}, {1299.99, B[12]}, {99, 0},          {-5, 0},
                        {6399, B[63]}, {6400, B[64]}, {50000, B[64]},   {INFINITY, B[64]}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Hpk);
    EXPECT_EQ(curve.FluxAt(c.Hpk), c.B);
  }
  EXPECT_TRUE(Worked(B[12], 0.18770906));
  EXPECT_TRUE(Worked(B[63], 0.67333676));
  EXPECT_TRUE(std::isnan(curve.FluxAt(NAN)));
}

TEST(CoreLoss, PeakFieldBelowTheFirstPointGivesAnInfiniteLimit) {
  CoreGeometry core = test::kWorkedRing;
  core.AeTotal = core.Ae;
  DesignResults r;
  const MaterialCurve& curve = CatalogueCurve(Row(3));
  r.Bend = curve.Bend();
  r.N = 1;
  r.Ipk = 0.005;  // 1 turn: 82 A/m
  r.VTmax = 10;
  ComputeFluxAndCoreLoss(curve, core, 100, r);
  EXPECT_EQ(r.Bpk, 0);
  EXPECT_TRUE(std::isinf(r.Ilimit));
  EXPECT_TRUE(Worked(r.Bac, 0.074962519));  // 10 V·µs / 66.7 mm² / 1 turn / 2
}

}  // namespace
}  // namespace velmora
