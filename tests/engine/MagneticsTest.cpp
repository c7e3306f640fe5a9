#include <gtest/gtest.h>

#include <cmath>

#include "CalcFixture.h"
#include "Formulas.h"
#include "Magnetics.h"
#include "MaterialCurve.h"

namespace velmora {
namespace {

using test::Calc;
using test::Row;
using test::Worked;

const MaterialCurve& Curve(int row) {
  return CatalogueCurve(Row(row));
}

TEST(Magnetics, RolloffFactorInterpolatesLinearlyThenInTheLogarithm) {
  struct Case {
    int row;
    double H;
    double factor;
  };
  const Case cases[] = {{3, 50, 1}, {3, 150, 0.99766015},   {3, 1000, 0.89543706}, {4, 50, 0.999},
                        {4, 0, 1},  {1, 25599, 0.42801161}, {3, 25600, 0.115},     {3, 1e9, 0.115}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row << " at " << c.H);
    EXPECT_TRUE(Worked(Curve(c.row).RolloffFactor(c.H), c.factor));
  }
  // Grid field strengths give the grid value itself.
  for (int k = 1; k <= 9; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Curve(3).RolloffFactor(100 * std::ldexp(1.0, k - 1)), Row(3).rolloff[k]);
  }
}

// The grid segment of a field is found from its exponent, without a
// logarithm, except within a few units in the last place below a power of
// two, where log2 rounds as it will. Either way the factor is the one the
// logarithm gives.
TEST(Magnetics, RolloffFactorNearTheGridPointsIsTheLogarithmsOwn) {
  const auto byLogarithm = [](const CoreMaterial& m, double H) {
    const auto& c = m.rolloff;
    if (H < 100) return c[0] - (H / 100) * (c[0] - c[1]);
    const double octaves = std::log2(H / 100);
    if (octaves >= 8) return c[9];
    const int k = static_cast<int>(octaves) + 1;
    return c[k] - std::log2((H / 100) / std::ldexp(1.0, k - 1)) * (c[k] - c[k + 1]);
  };
  for (const CoreMaterial& m : MaterialCatalogue()) {
    const MaterialCurve curve(m);
    for (int k = 1; k <= 9; ++k) {
      const double grid = 100 * std::ldexp(1.0, k - 1);
      double below = grid, above = grid;
      for (int step = 0; step < 300; ++step) {
        ASSERT_EQ(curve.RolloffFactor(below), byLogarithm(m, below)) << below;
        ASSERT_EQ(curve.RolloffFactor(above), byLogarithm(m, above)) << above;
        below = std::nextafter(below, 0.0);
        above = std::nextafter(above, INFINITY);
      }
    }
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
    SCOPED_TRACE(::testing::Message() << "row " << c.row << " at " << c.H);
    EXPECT_EQ(Curve(c.row).InRange(c.H), c.inRange);
  }
}

// The magnetisation curve by the trapezoid rule over steps of 100 A/m, from
// 0 to the last grid point of the material's data.
TEST(Magnetics, CurveRunsToTheMaterialsEnd) {
  struct Case {
    int row;
    std::size_t points;
    double endField, B1, Bend;  // A/m, T at 100 A/m, T at the end
  };
  const Case cases[] = {{14, 65, 6400, 0.017373007, 0.67743029},
                        {9, 129, 12800, 0.0093823665, 0.62464386},
                        {3, 257, 25600, 0.0094247780, 0.72661241},
                        {1, 257, 25600, 0.0043982297, 0.75445247}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const MaterialCurve& curve = Curve(c.row);
    ASSERT_EQ(curve.Points().size(), c.points);
    EXPECT_EQ(curve.EndField(), c.endField);
    EXPECT_EQ(curve.Points()[0], 0);
    EXPECT_TRUE(Worked(curve.Points()[1], c.B1));
    EXPECT_TRUE(Worked(curve.Bend(), c.Bend));
    EXPECT_EQ(curve.Points().back(), curve.Bend());
  }
  // Shared: one curve per catalogue row, whoever asks.
  EXPECT_EQ(&CatalogueCurve(Row(3)), &CatalogueCurve(*FindMaterial("-26")));
  EXPECT_THROW(CatalogueCurve(CoreMaterial(Row(3))), std::invalid_argument);
}

TEST(Magnetics, WithoutBiasTheTurnsReachLreqAtTheInitialPermeability) {
  CoreGeometry core = test::kWorkedRing;
  PrepareStack(1, core);
  DesignResults r;
  r.Lreq = 100;
  r.Idc = 0;
  ASSERT_TRUE(FindTurns(Curve(3), core, r));
  EXPECT_EQ(r.mu, 75);
  EXPECT_EQ(r.L, r.L0);
  // AL0 = 0.4π × 75 × 66.7 / 61.1 / 1000 = 0.10288587 µH: 31 turns give
  // 98.87 µH, 32 give 105.36 µH.
  EXPECT_TRUE(Worked(r.AL0, 0.10288587));
  EXPECT_EQ(r.N, 32);
  EXPECT_TRUE(Worked(r.L, 105.35513));
}

TEST(Magnetics, TheStackCountsItsRingsAndNoRingsIsOne) {
  struct Case {
    int rings;
    int counted;
    double AeTotal, Ve;  // mm², cm³
  };
  for (const Case& c : {Case{0, 1, 66.7, 4.07537}, Case{1, 1, 66.7, 4.07537}, Case{2, 2, 133.4, 8.15074}}) {
    SCOPED_TRACE(c.rings);
    Calc calc;
    calc.design.rings = c.rings;
    const Calculation& out = calc.Run();
    ASSERT_TRUE(out.Completed());
    EXPECT_EQ(out.core.rings, c.counted);
    EXPECT_TRUE(Worked(out.core.AeTotal, c.AeTotal));
    EXPECT_TRUE(Worked(out.core.An, 165.12996));  // π × 14.5² / 4
    EXPECT_TRUE(Worked(out.core.Ve, c.Ve));
    // The stack's height: the bare stack's perimeter 2 × n × 11.1 + 26.9 − 14.5.
    EXPECT_TRUE(Worked(out.results.layers[0].turn_len, c.counted == 1 ? 34.6 : 56.8));
  }
}

TEST(Magnetics, FieldBeyondTheCurveStopsWithTheFailingRoundsValues) {
  Calc calc;
  calc.material = 12;  // МП60, up to 6400 A/m
  calc.design.I2 = 20;
  const Calculation& out = calc.Run();
  EXPECT_EQ(out.stop, Stop::FieldTooHigh);
  EXPECT_EQ(out.reached, Stage::Magnetics);
  EXPECT_GE(out.results.Hdc, 6400);
  EXPECT_GT(out.results.N, 0);
  EXPECT_TRUE(Worked(out.results.AL0, 0.082308699));  // 0.4π × 60 × 66.7 / 61.1 / 1000
  EXPECT_TRUE(Worked(out.core.Ve, 4.07537));          // the stack stands
}

// ILreq, where the wound inductance falls to Lreq, against a bisection on
// the inductance the turns give along the curve: designs from a light bias
// to a heavy one, on iron powder, Kool Mu and МП, one and three rings.
TEST(SaturationMargin, ILreqIsWhereTheWoundInductanceFallsToTheRequired) {
  const struct {
    int material, rings;
    double I2;
  } cases[] = {{3, 1, 6.8}, {3, 3, 6.8}, {3, 1, 1}, {11, 1, 6.8}, {8, 2, 10}, {12, 1, 6.8}, {1, 1, 12}, {14, 2, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.material << ", " << c.rings << " rings, " << c.I2 << " A");
    Calc calc;
    calc.material = c.material;
    calc.design.rings = c.rings;
    calc.design.I2 = c.I2;
    const Calculation& out = calc.Run();
    ASSERT_TRUE(out.Completed());
    const DesignResults& r = out.results;
    const MaterialCurve& curve = Curve(c.material);
    const auto L = [&](double I) {  // µH
      const double N = r.N;
      return InductanceFactor(curve.Permeability(FieldStrength(N, I, out.core.le)), out.core.AeTotal, out.core.le) * N *
             N;
    };
    const double end = CurrentForField(curve.EndField(), r.N, out.core.le);  // A, the curve's end
    ASSERT_GT(L(0), r.Lreq);
    ASSERT_LT(L(end), r.Lreq);
    double lo = 0, hi = end;
    for (int i = 0; i < 200; ++i) (L((lo + hi) / 2) > r.Lreq ? lo : hi) = (lo + hi) / 2;
    EXPECT_FALSE(r.ILreqPastCurve);
    EXPECT_NEAR(r.ILreq, lo, 1e-9 * lo);
    EXPECT_GT(r.ILreq, r.Idc) << "the turns reach Lreq at the bias";
    EXPECT_DOUBLE_EQ(r.ILreqMargin, r.ILreq / r.Ipk);
    // The current limit's inductance is read as Lpk is.
    EXPECT_DOUBLE_EQ(r.LIlimit, L(r.Ilimit));
  }
  // A search, which ranks by none of them, leaves them as they were.
  Calc quiet;
  quiet.material = 11;
  quiet.out.shownValues = false;
  ASSERT_TRUE(quiet.Run().Completed());
  EXPECT_EQ(quiet.results().ILreq + quiet.results().LIlimit + quiet.results().PcoreFit, 0);
  EXPECT_GT(quiet.results().LpkMin, 0) << "the limits judge it";
}

// The ends: an L0 below Lreq gives 0; a curve that ends above Lreq gives the
// current at its end, flagged. Each grid segment's inverse meets the factor.
TEST(SaturationMargin, StopsAtZeroAndAtTheCurvesEnd) {
  const struct {
    int material;
    double L0, Lreq;
    double ILreq;  // A, for 10 turns on a path of 50 mm: H · 50 / 10 000
    bool past;
  } cases[] = {
      {3, 10, 12, 0, false},      // L0 below Lreq
      {3, 10, 10, 0, false},      // exactly at it
      {3, 10, 1, 128, true},      // -26 ends at 25600 A/m, at 11.5 % of L0
      {12, 10, 1, 32, true},      // МП60 at 6400 A/m
      {3, 1, 0.115, 128, false},  // c9 itself, at the end
      {3, 1, 0.936, 4, false},    // c4 at 800 A/m
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.material << ", Lreq " << c.Lreq);
    DesignResults r;
    r.N = 10;
    r.L0 = c.L0;
    r.Lreq = c.Lreq;
    r.Ipk = 8;
    CoreGeometry core;
    core.le = 50;
    core.AeTotal = 50;
    ComputeSaturationMargin(Curve(c.material), core, r);
    EXPECT_NEAR(r.ILreq, c.ILreq, 1e-9 * c.ILreq);
    EXPECT_EQ(r.ILreqPastCurve, c.past);
    EXPECT_DOUBLE_EQ(r.ILreqMargin, r.ILreq / 8);
  }
  for (const CoreMaterial& m : MaterialCatalogue()) {
    SCOPED_TRACE(m.mu_i);
    const MaterialCurve curve(m);
    for (double factor = 0.995; factor > 0; factor -= 0.01) {
      const double H = curve.FieldAtFactor(factor);
      if (std::isinf(H)) {
        EXPECT_GT(curve.RolloffFactor(curve.EndField()), factor);
        continue;
      }
      EXPECT_NEAR(curve.RolloffFactor(H), factor, 1e-12);
      EXPECT_GT(curve.RolloffFactor(H * (1 - 1e-9)), factor) << "the least such field";
    }
  }
}

}  // namespace
}  // namespace velmora
