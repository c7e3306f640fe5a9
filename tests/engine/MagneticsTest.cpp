#include <gtest/gtest.h>

#include <cmath>

#include "CalcFixture.h"
#include "Magnetics.h"

namespace velmora {
namespace {

using test::Calc;
using test::Printed;
using test::Row;

TEST(Magnetics, RolloffFactorInterpolatesLinearlyThenInTheLogarithm) {
  struct Case {
    int row;
    double H;
    std::string printed;  // 5 decimals
  };
  const Case cases[] = {{3, 50, "1.00000"}, {3, 150, "0.99766"}, {3, 1000, "0.89544"},
                        {4, 50, "0.99900"}, {4, 0, "1.00000"},   {1, 25599, "0.42801"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.H);
    EXPECT_EQ(Printed(RolloffFactor(Row(c.row), c.H), 5), c.printed);
  }
  // Grid field strengths give the grid value itself, 25600 A/m c9.
  for (int k = 1; k <= 9; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(RolloffFactor(Row(3), 100 * std::ldexp(1.0, k - 1)), Row(3).rolloff[k]);
  }
}

TEST(Magnetics, FieldRangeEndsAtTheLastNonZeroGridPoint) {
  struct Case {
    int row;
    double H;
    bool inRange;
  };
  const Case cases[] = {{12, 6399, true},  {12, 6400, false}, {1, 25599.9, true}, {1, 25600, false},   {9, 12799, true},
                        {9, 12800, false}, {3, -50, true},    {3, NAN, false},    {3, INFINITY, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " at " << c.H);
    EXPECT_EQ(FieldInRange(Row(c.row), c.H), c.inRange);
  }
}

TEST(Magnetics, CurveRunsToTheMaterialsEndAndLeavesLaterPointsAlone) {
  struct Case {
    int row;
    int end;
  };
  for (const Case& c : {Case{14, 64}, Case{9, 128}, Case{1, 256}}) {
    SCOPED_TRACE(c.row);
    DesignResults r;
    r.Bcurve.fill(-1);
    IntegrateCurve(Row(c.row), r);
    EXPECT_EQ(CurveEndPoint(Row(c.row)), c.end);
    EXPECT_EQ(r.Bcurve[0], 0);
    EXPECT_EQ(r.Bend, r.Bcurve[c.end]);
    if (c.end < 256) {
      EXPECT_EQ(r.Bcurve[c.end + 1], -1);
    }
    // First step: the trapezoid of mu_i and mu_i·c1 over 100 A/m.
    EXPECT_DOUBLE_EQ(r.Bcurve[1], kMu0 * Row(c.row).mu_i * (1 + Row(c.row).rolloff[1]) * 0.5 * 0.0001);
  }
}

// The curve is integrated from precomputed grid positions; every point must
// equal the trapezoid sum of RolloffFactor itself, to the last bit.
TEST(Magnetics, CurveEqualsTheTrapezoidSumOfTheRolloffFactor) {
  for (const CoreMaterial& m : MaterialCatalogue()) {
    SCOPED_TRACE(m.mu_i);
    DesignResults r;
    IntegrateCurve(m, r);
    double B = 0;
    for (int g = 1; g <= CurveEndPoint(m); ++g) {
      const double H = 100.0 * g;
      const double mu = m.mu_i * RolloffFactor(m, H), muPrev = m.mu_i * RolloffFactor(m, H - 100);
      B += (kMu0 * mu + kMu0 * muPrev) * 0.5 * 0.0001;
      ASSERT_EQ(r.Bcurve[g], B) << "at point " << g;
    }
  }
}

TEST(Magnetics, WithoutBiasTheTurnsReachLreqAtTheInitialPermeability) {
  CoreGeometry core = test::T106();
  core.AeTotal = core.Ae;
  DesignResults r;
  r.Lreq = 100;
  r.Idc = 0;
  ASSERT_TRUE(FindTurns(Row(3), core, r));
  EXPECT_EQ(r.mu, 75);
  EXPECT_EQ(r.L, r.L0);
  EXPECT_GE(r.AL0 * r.N * r.N, r.Lreq);
  EXPECT_LT(r.AL0 * (r.N - 1) * (r.N - 1), r.Lreq);
}

TEST(Magnetics, NoRingsIsOneRingAndTheFieldShowsIt) {
  Calc one, none;
  none.inputs.rings = "0";
  ASSERT_EQ(one.Run(), Outcome::Completed);
  ASSERT_EQ(none.Run(), Outcome::Completed);
  EXPECT_EQ(none.inputs.rings, "1");
  EXPECT_EQ(none.core.rings, 1);
  EXPECT_EQ(none.results.dT, one.results.dT);
  EXPECT_EQ(none.Text(ctl::kAn), "165.1");
  EXPECT_EQ(none.Text(ctl::kVe), "4.08");
}

TEST(Magnetics, AStackCountsEveryRingInAreaAndHeight) {
  Calc two;
  two.inputs.rings = "2";
  ASSERT_EQ(two.Run(), Outcome::Completed);
  EXPECT_EQ(two.inputs.rings, "2");
  EXPECT_DOUBLE_EQ(two.core.AeTotal, 133.4);
  EXPECT_EQ(two.Text(ctl::kVe), "8.15");
  EXPECT_DOUBLE_EQ(two.results.layers[0].turn_len, 2 * 2 * 11.1 + 26.9 - 14.5);
  EXPECT_GT(two.results.Hw, 2 * 11.1);
}

TEST(Magnetics, AnUnknownNameKeepsTheMaterialLoadedBefore) {
  WorkingMaterial material;
  EXPECT_EQ(material.row.mu_i, 75);  // -26 before anything is loaded
  LoadMaterial("-45 черный-черный MicroMetals"_w, material.row);
  EXPECT_EQ(material.row.mu_i, 100);
  LoadMaterial("Феррит 2000НМ"_w, material.row);
  EXPECT_EQ(material.row.mu_i, 100);
  EXPECT_EQ(material.row.rolloff, Row(4).rolloff);
  // A power-law row has no k3 and leaves the iron-powder one in place.
  LoadMaterial("МП60"_w, material.row);
  EXPECT_EQ(material.row.family, LossFamily::powerLaw);
  EXPECT_EQ(material.row.k[0], 215);
  EXPECT_EQ(material.row.k[3], 12);
}

TEST(Magnetics, FieldBeyondTheCurveStopsAndRefreshesAfterTheMessage) {
  Calc calc;
  calc.inputs.mater = "МП60 Россия"_w;
  calc.inputs.I2 = "20";
  EXPECT_EQ(calc.Run(), Outcome::Stopped);
  ASSERT_EQ(calc.observer.events.size(), 1u);
  const auto& e = calc.observer.events[0];
  EXPECT_EQ(e.kind, StopKind::FieldTooHigh);
  EXPECT_EQ(e.refresh, Refresh::AfterMessage);
  EXPECT_EQ(e.message.caption, "Внимание!"_w);
  EXPECT_EQ(e.message.text,
            "Напряженность магнитного поля получается слишком велика.\nРасчеты прерваны.\n"
            "Выберите сердечник с меньшей проницаемостью\nили выберите сердечник большего размера."_w);
  EXPECT_GE(calc.results.Hdc, 6400);
  // The stack texts are written; the currents' are not.
  EXPECT_EQ(calc.Text(ctl::kAn), "165.1");
  EXPECT_EQ(calc.Text(ctl::kVe), "4.08");
  EXPECT_EQ(calc.texts.count(ctl::kRippleUmin), 0u);
}

}  // namespace
}  // namespace velmora
