// The adviser's search and the Pareto front, without a window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "AdviserSearch.h"
#include "Cp1251.h"
#include "ParetoFront.h"

namespace velmora {
namespace {

// Values() yields start, start + step and so on, up to the end. A step of zero or less, or an end
// below the start, yields nothing. The tenths case expects values equal to the literals such as
// 0.3, not sums drifting from 0.1.
TEST(SearchRange, RunsFromTheStartToTheEndInSteps) {
  struct Case {
    const char* name;
    SearchRange range;
    std::vector<double> values;
  };
  const Case cases[] = {
      {"whole steps", {50, 150, 25}, {50, 75, 100, 125, 150}},
      {"an end between steps is not reached", {10, 24, 5}, {10, 15, 20}},
      {"tenths add up to clean values", {0.1, 0.7, 0.1}, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}},
      {"one value", {100, 100, 10}, {100}},
      {"end before start", {100, 50, 10}, {}},
      {"no step", {50, 100, 0}, {}},
      {"a negative step", {50, 100, -5}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.range.Values(), c.values);
  }
  // (500 − 50) / 25 + 1 = 19 values and (60 − 10) / 5 + 1 = 11: both ends are included when the
  // step divides the span.
  EXPECT_EQ((SearchRange{50, 500, 25}).Values().size(), 19u);
  EXPECT_EQ((SearchRange{10, 60, 5}).Values().size(), 11u);
}

// A row holding only the two values the front looks at: volume and total loss.
AdviserRow Point(double volume, double Ptot) {
  AdviserRow row;
  row.volume = volume;
  row.Ptot = Ptot;
  return row;
}

// Each case lists the row indices expected back, ordered by volume.
TEST(ParetoFront, KeepsTheDesignsNoOtherBeatsOnLossAndVolume) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::vector<AdviserRow> rows;
    std::vector<std::size_t> front;  // by volume
  };
  // In the staircase, (4, 4) is beaten by (3, 2); the rest, by volume 1, 3 and 9, give indices 1,
  // 0, 2. Identical rows do not beat each other, so both (2, 2) rows stay, in list order, before
  // (3, 1).
  const Case cases[] = {
      {"none", {}, {}},
      {"one", {Point(5, 1)}, {0}},
      {"a staircase, listed out of order", {Point(3, 2), Point(1, 5), Point(9, 1), Point(4, 4)}, {1, 0, 2}},
      {"beaten on both", {Point(2, 2), Point(3, 3)}, {0}},
      {"same loss, more volume", {Point(4, 2), Point(2, 2)}, {1}},
      {"same volume, more loss", {Point(2, 3), Point(2, 2)}, {1}},
      {"identical designs are both on the front", {Point(2, 2), Point(3, 1), Point(2, 2)}, {0, 2, 1}},
      {"a copy of a beaten design is beaten too", {Point(1, 1), Point(2, 2), Point(2, 2)}, {0}},
      {"NaN and infinity neither belong nor beat", {Point(nan, 0.1), Point(3, 3), Point(0.5, inf), Point(2, nan)}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParetoFront(c.rows), c.front);
  }
}

// A request on the starting design for one core: T106 of the shipped database.
AdviserRequest T106Request() {
  AdviserRequest request;
  request.cores.push_back({"T106", {26.9, 14.5, 11.1, 66.7, 61.1}});
  for (const CoreMaterial& m : MaterialCatalogue()) request.materials.push_back(&m);
  return request;
}

TEST(AdviserSearch, CalculatesEveryDesignAndCountsEachEnd) {
  AdviserRequest request = T106Request();
  request.frequency = SearchRange{50, 150, 50};
  request.ripple = SearchRange{20, 40, 20};
  // 14 materials × 3 frequencies (50, 100, 150) × 2 ripples (20, 40) × 3 gives 252 designs for the
  // one core.
  ASSERT_EQ(request.Designs(), 14u * 3 * 3 * 2);
  std::atomic<std::size_t> progress{0};
  const AdviserResult all = RunAdviserSearch(request, progress, {});
  EXPECT_EQ(all.calculated, request.Designs());
  // The shared progress counter ends at the number of designs.
  EXPECT_EQ(progress.load(), request.Designs());
  std::size_t stopped = 0;
  for (const std::size_t n : all.stopped) stopped += n;
  EXPECT_GT(stopped, 0u);
  ASSERT_GT(all.rows.size(), 0u);
  // Without limits, a calculated design either stops, counted under its kind, or becomes a row:
  // rows plus stops equal calculated.
  EXPECT_EQ(all.rows.size() + stopped, all.calculated);
  EXPECT_EQ(all.beyondLimits, 0u);
  // Rows come sorted by total loss, least first.
  EXPECT_TRUE(std::is_sorted(all.rows.begin(), all.rows.end(),
                             [](const AdviserRow& a, const AdviserRow& b) { return a.Ptot < b.Ptot; }));
  for (const AdviserRow& r : all.rows) {
    EXPECT_TRUE(r.F == 50 || r.F == 100 || r.F == 150) << r.F;
    EXPECT_TRUE(r.ripple == 20 || r.ripple == 40) << r.ripple;
    // The wound volume is the cylinder π/4 · ODw² · Hw; the division by 1000 scales mm³ to cm³.
    EXPECT_NEAR(r.volume, std::numbers::pi / 4 * r.ODw * r.ODw * r.Hw / 1000, 1e-12);
    EXPECT_NEAR(r.muRatio, r.L / r.L0 * 100, 1e-9) << "µ/µi is L/L0 at the same turns";
  }

  // Limits drop completed designs and count them.
  request.maxDT = 30;
  request.maxOD = 32;
  request.minMuRatio = 60;
  const AdviserResult limited = RunAdviserSearch(request, progress, {});
  EXPECT_EQ(limited.stopped, all.stopped);
  EXPECT_EQ(limited.Completed(), all.rows.size());
  EXPECT_GT(limited.beyondLimits, 0u);
  EXPECT_GT(limited.rows.size(), 0u);
  for (const AdviserRow& r : limited.rows) {
    EXPECT_LE(r.dT, 30);
    EXPECT_LE(r.ODw, 32);
    EXPECT_GE(r.muRatio, 60);
  }
}

TEST(AdviserSearch, WithoutRangesEveryDesignKeepsTheWindowsFrequencyAndRipple) {
  AdviserRequest request = T106Request();
  // A decimal comma, as the window's field holds it, reads as 77.5. The window's values apply
  // because neither range is set.
  request.design.F = "77,5";  // read as the window reads it
  request.design.Irip = "250";
  request.maxRings = 1;
  std::atomic<std::size_t> progress{0};
  const AdviserResult result = RunAdviserSearch(request, progress, {});
  ASSERT_GT(result.rows.size(), 0u);
  for (const AdviserRow& r : result.rows) {
    EXPECT_EQ(r.F, 77.5);
    EXPECT_EQ(r.ripple, 200) << "the calculation limits the ripple";
    EXPECT_EQ(r.rings, 1);
  }
}

// A stop requested before the call ends the search before its first design: nothing is calculated
// and there are no rows.
TEST(AdviserSearch, AStopRequestEndsTheSearchWithWhatItHas) {
  const AdviserRequest request = T106Request();
  std::stop_source source;
  source.request_stop();
  std::atomic<std::size_t> progress{0};
  const AdviserResult result = RunAdviserSearch(request, progress, source.get_token());
  EXPECT_EQ(result.calculated, 0u);
  EXPECT_TRUE(result.rows.empty());
}

}  // namespace
}  // namespace velmora
