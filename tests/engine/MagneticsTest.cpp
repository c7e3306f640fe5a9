#include <gtest/gtest.h>

#include <cmath>

#include "CalcFixture.h"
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

}  // namespace
}  // namespace velmora
