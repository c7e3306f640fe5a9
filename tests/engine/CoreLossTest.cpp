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
  const Case cases[] = {{1234, B[12]}, {1200, B[12]}, {1299.99, B[12]}, {100, B[1]},    {0, 0},
                        {-5, 0},       {6399, B[63]}, {6400, B[64]},    {50000, B[64]}, {INFINITY, B[64]}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Hpk);
    EXPECT_EQ(curve.FluxAt(c.Hpk), c.B);
  }
  EXPECT_TRUE(Worked(B[12], 0.18770906));
  EXPECT_TRUE(Worked(B[63], 0.67333676));
  EXPECT_TRUE(std::isnan(curve.FluxAt(NAN)));
}

// Below 100 A/m the flux is µ0·µ·H with the mean µ of the curve's first
// interval, mu_i × (c0 + c1) / 2, rising to the first point without a step.
TEST(CoreLoss, BelowTheFirstPointTheFluxFollowsTheFirstInterval) {
  constexpr double mu0 = 4e-7 * 3.14159265358979323846;  // H/m
  for (const int row : {1, 3, 8, 12, 14}) {
    SCOPED_TRACE(row);
    const CoreMaterial& m = Row(row);
    const MaterialCurve& curve = CatalogueCurve(m);
    const double mu = m.mu_i * (m.rolloff[0] + m.rolloff[1]) / 2;
    for (const double H : {0.001, 1.0, 50.0, 82.0, 99.99}) {
      SCOPED_TRACE(H);
      EXPECT_TRUE(Worked(curve.FluxAt(H), mu0 * mu * H));
    }
    EXPECT_LT(curve.FluxAt(99.99), curve.FluxAt(100));
  }
}

// A peak field below the first point has a flux and a finite current limit;
// one just above it reads the first point exactly as before.
TEST(CoreLoss, TheCurrentLimitIsFiniteBelowTheFirstPointAndUnchangedAbove) {
  CoreGeometry core = test::kWorkedRing;
  core.AeTotal = core.Ae;
  const MaterialCurve& curve = CatalogueCurve(Row(3));
  DesignResults r;
  r.Bend = curve.Bend();
  r.N = 1;
  r.VTmax = 10;

  r.Ipk = 5;  // 1 turn: 81.8 A/m
  ComputeFluxAndCoreLoss(curve, core, 100, r);
  const double Hpk = 5 / 61.1 * 1000;                           // A/m
  const double Bpk = 4e-7 * 3.14159265358979323846 * 75 * Hpk;  // T, -26: mu_i 75, c0 = c1 = 1
  EXPECT_TRUE(Worked(r.Hpk, Hpk));
  EXPECT_TRUE(Worked(r.Bpk, Bpk));
  EXPECT_TRUE(Worked(r.Ilimit, r.Bend / Bpk * 5));
  EXPECT_TRUE(Worked(r.Bac, 0.074962519));  // 10 V·µs / 66.7 mm² / 1 turn / 2

  r.Ipk = 6.2;  // 101.5 A/m
  ComputeFluxAndCoreLoss(curve, core, 100, r);
  EXPECT_EQ(r.Bpk, curve.Points()[1]);
  EXPECT_EQ(r.Ilimit, r.Bend / curve.Points()[1] * 6.2);
}

}  // namespace
}  // namespace velmora
