// The core search over cores, materials, stacks, frequencies and ripples, its
// limits, stop and threads, and the Pareto front.

#include <gtest/gtest.h>
#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "Cp1251.h"
#include "DesignReport.h"
#include "ParetoFront.h"
#include "Presentation.h"
#include "Search.h"
#include "SearchCsv.h"
#include "SearchValues.h"
#include "UsableCpus.h"

namespace velmora {
namespace {

// Tests the design search from its parts up. SearchRange turns a start, end and step into values
// and a count. ParetoFront, RankRows, RankedHead, LeastLoss and LossOverLeast pick and order
// result rows. RunSearch is compared with OneByOne, a single-threaded reference that calculates
// every design afresh in plan order, applies each limit and keeps the first row of each choke;
// counts and rows must match bit for bit on any thread count, under a stop request and when rows
// are trimmed to a head or a front. Further tests cover the CPU count, CSV cells, the ends of
// ranges and choosing materials by name.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// An infinite end makes a range empty, and an infinite loss keeps a row off the Pareto front.
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(SearchRange, RunsFromTheStartToTheEndInSteps) {
  struct Case {
    const char* name;
    SearchRange range;
    std::vector<double> values;
  };
  // Each case gives the values expected in order. An end that is not a whole number of steps from
  // the start is left out: {10, 24, 5} stops at 20 because 25 exceeds 24. The tenths must equal
  // the literals 0.3, 0.6 and so on, so Values cannot simply add 0.1 again and again, which drifts
  // off those doubles. Any step that is not a finite positive number gives no values.
  const Case cases[] = {
      {"whole steps", {50, 150, 25}, {50, 75, 100, 125, 150}},
      {"an end between steps is not reached", {10, 24, 5}, {10, 15, 20}},
      {"tenths add up to clean values", {0.1, 0.7, 0.1}, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}},
      {"one value", {100, 100, 10}, {100}},
      {"end before start", {100, 50, 10}, {}},
      {"no step", {50, 100, 0}, {}},
      {"a negative step", {50, 100, -5}, {}},
      {"a NaN step", {50, 100, kNaN}, {}},
      {"an infinite end", {50, kInf, 5}, {}},
      {"values too large to round keep their own", {1e300, 1e300, 1}, {1e300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.range.Values(), c.values);
    EXPECT_EQ(c.range.Count(), c.values.size());
  }
  // (500 − 50) / 25 = 18 steps, plus the start, gives 19 values; (60 − 10) / 5 = 10 steps gives
  // 11.
  EXPECT_EQ((SearchRange{50, 500, 25}).Values().size(), 19u);
  EXPECT_EQ((SearchRange{10, 60, 5}).Values().size(), 11u);
  // Counted without being made.
  EXPECT_EQ((SearchRange{0, 1e300, 1e-300}).Count(), SIZE_MAX);
  // (500 − 50) / 1e-9 = 4.5e11 steps plus the start gives 450,000,000,001 values, far too many to
  // build, so Count must work this out by arithmetic. On the line above, 1e300 / 1e-300 steps
  // cannot be held in a size_t, and Count gives SIZE_MAX.
  EXPECT_EQ((SearchRange{50, 500, 1e-9}).Count(), 450'000'000'001u);
}

// A row with only the two keys the front and the ranking look at; every other field keeps its
// default.
SearchRow Point(double volume, double Ptot) {
  SearchRow row;
  row.volume = volume;
  row.Ptot = Ptot;
  return row;
}

TEST(ParetoFront, KeepsTheDesignsNoOtherBeatsOnLossAndVolume) {
  struct Case {
    const char* name;
    std::vector<SearchRow> rows;
    std::vector<std::size_t> front;  // by volume
  };
  // The front lists row indices ordered by volume. In the staircase, (4, 4) is beaten by (3, 2),
  // which leaves indices 1 (volume 1), 0 (volume 3) and 2 (volume 9). Equal volumes keep their
  // input order, so the identical pair 0 and 2 both come before 1. A row with NaN or infinity is
  // neither on the front nor counted as beating another row.
  const Case cases[] = {
      {"none", {}, {}},
      {"one", {Point(5, 1)}, {0}},
      {"a staircase, listed out of order", {Point(3, 2), Point(1, 5), Point(9, 1), Point(4, 4)}, {1, 0, 2}},
      {"beaten on both", {Point(2, 2), Point(3, 3)}, {0}},
      {"same loss, more volume", {Point(4, 2), Point(2, 2)}, {1}},
      {"same volume, more loss", {Point(2, 3), Point(2, 2)}, {1}},
      {"identical designs are both on the front", {Point(2, 2), Point(3, 1), Point(2, 2)}, {0, 2, 1}},
      {"a copy of a beaten design is beaten too", {Point(1, 1), Point(2, 2), Point(2, 2)}, {0}},
      {"NaN and infinity neither belong nor beat",
       {Point(kNaN, 0.1), Point(3, 3), Point(0.5, kInf), Point(2, kNaN)},
       {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParetoFront(c.rows), c.front);
  }
}

TEST(RankRows, RanksSmallestFirstNaNLastTiesInTheirOrderAndFindsTheHeadAlike) {
  // Rows told apart by their core; keys with ties, a NaN and −0.
  std::vector<SearchRow> rows;
  // Each key is sorted ascending. −0.0 and 0 compare equal, so cores 3 and 5 keep their input
  // order. The NaN loss of core 1 goes last for Ptot and dT.
  const double losses[] = {2, kNaN, 1, -0.0, 2, 0, 1};
  const int turns[] = {5, 3, 5, 9, 1, 3, 5};
  for (std::size_t i = 0; i < std::size(losses); ++i) {
    // Volume 10 − i falls as i rises, so ranking by volume gives the input order reversed.
    SearchRow row = Point(10 - static_cast<double>(i), losses[i]);
    row.core = i;
    row.N = turns[i];
    // dT is the loss times 10, so it ranks like Ptot: NaN stays NaN and −0.0 stays −0.0.
    row.dT = losses[i] * 10;
    rows.push_back(row);
  }
  struct Case {
    RankBy key;
    std::vector<std::size_t> cores;
  };
  const Case cases[] = {
      {RankBy::Ptot, {3, 5, 2, 6, 0, 4, 1}},  // −0 and 0 tie
      {RankBy::dT, {3, 5, 2, 6, 0, 4, 1}},
      {RankBy::volume, {6, 5, 4, 3, 2, 1, 0}},
      {RankBy::N, {4, 1, 5, 0, 2, 6, 3}},
  };
  const auto cores = [](const std::vector<SearchRow>& ranked) {
    std::vector<std::size_t> order;
    for (const SearchRow& r : ranked) order.push_back(r.core);
    return order;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    std::vector<SearchRow> ranked = rows;
    RankRows(ranked, c.key);
    EXPECT_EQ(cores(ranked), c.cores);
    // RankedHead on the unsorted rows must give the first count rows of the full ranking, ties
    // included. A count of 0 gives no rows, and a count past the 7 rows gives them all.
    for (const std::size_t count : {0u, 1u, 4u, 7u, 100u}) {
      SCOPED_TRACE(count);
      const std::vector<std::size_t> head(c.cores.begin(), c.cores.begin() + std::min<std::size_t>(count, 7));
      EXPECT_EQ(cores(RankedHead(rows, c.key, count)), head);
    }
  }
}

// The starting design on T106, on T50 (too small for its winding) and on a
// ring without a path (refused), in every material.
SearchPlan SmallPlan() {
  // The default inputs give the starting design. Every test takes this plan and changes only what
  // it needs.
  SearchPlan plan;
  DesignInputs inputs;
  plan.design = ConvertInputs(inputs);
  // Each core pairs a name with five geometry numbers that Calculate reads. A design on the last
  // core is refused by validation.
  plan.cores = {
      {"T106", {26.9, 14.5, 11.1, 66.7, 61.1}}, {"T50", {12.7, 7.7, 4.8, 11.8, 30.7}}, {"no path", {20, 10, 5, 20, 0}}};
  // Materials are held as pointers to catalogue entries. Row.material is an index into this list,
  // not into the catalogue.
  for (const CoreMaterial& m : MaterialCatalogue()) plan.materials.push_back(&m);
  return plan;
}

// What the search must give: every design calculated from scratch, one after
// another in the plan's order (frequency, ripple, core, material, rings).
SearchOutcome OneByOne(const SearchPlan& plan) {
  // A plan with no range searches only the design's own value, so every loop below runs at least
  // once.
  const auto values = [](const std::optional<SearchRange>& range, double own) {
    return range ? range->Values() : std::vector<double>{own};
  };
  SearchOutcome expected;
  // The nesting fixes the order rows must come in: frequency outermost, then ripple, core,
  // material and number of rings.
  for (const double F : values(plan.frequency, plan.design.F))
    for (const double ripple : values(plan.ripple, plan.design.Irip))
      for (std::size_t core = 0; core < plan.cores.size(); ++core)
        for (std::size_t material = 0; material < plan.materials.size(); ++material)
          for (int rings = 1; rings <= plan.maxRings; ++rings) {
            // Each design starts again from a copy of the plan's design, so nothing from the
            // previous calculation can carry over.
            Design design = plan.design;
            design.F = F;
            design.Irip = ripple;
            design.rings = rings;
            const MaterialCurve& curve = CatalogueCurve(*plan.materials[material]);
            const Calculation calc = Calculate(design, plan.cores[core].geometry, curve);
            // Every attempt counts, whether it completes or not. Stopped ones are also tallied by
            // the kind of stop.
            ++expected.calculated;
            if (!calc.Completed()) {
              ++expected.stopped[static_cast<std::size_t>(KindOf(calc.stop))];
              continue;
            }
            const DesignResults& r = calc.results;
            // The row records the ripple the calculation uses, clamped to 1…200 %; an asked 250 %
            // is recorded as 200.
            const double asked = std::clamp(ripple, 1.0, 200.0);
            const SearchRow row{.core = core,
                                .material = material,
                                .rings = rings,
                                .F = F,
                                .ripple = asked,
                                .rippleReached = asked * r.Lreq / r.L,  // ΔI ∝ 1/L
                                .N = r.N,
                                .L = r.L,
                                .L0 = r.L0,
                                .Lpk = r.Lpk,
                                .LpkRatio = r.Lpk / r.Lreq * 100,
                                .Bpk = r.Bpk,
                                .Bac = r.Bac,
                                .LpkMinRatio = r.Lpk * (1 - design.options.ALtol / 100) / r.Lreq * 100,
                                .Ns = r.Ns,
                                .dw = r.dw,
                                .fill = r.fill,
                                .layers = FilledLayers(r),
                                .Jmax = r.Jmax,
                                .Pcore = r.Pcore,
                                .Pw = r.Pw,
                                .Ptot = r.Ptot,
                                .dT = r.dT,
                                .Tw = r.Tw,
                                .ODw = r.ODw,
                                .Hw = r.Hw,
                                .Pac = r.Pac,
                                .Psw = r.Psw,
                                .Pconv = r.Pconv,
                                .volume = std::numbers::pi / 4 * r.ODw * r.ODw * r.Hw / 1000,
                                .muRatio = r.mu / curve.Row().mu_i * 100,
                                .coreAging = plan.materials[material]->family == LossFamily::ironPowder && r.Tw >= 85};
            // Each limit is written as the negation of its pass test, so a NaN value fails any
            // limit that is set. A limit that is not set never fails. The order here must match
            // SearchLimit; the static_assert checks only the number of limits.
            const bool beyond[] = {plan.maxDT && !(row.dT <= *plan.maxDT),
                                   plan.maxOD && !(row.ODw <= *plan.maxOD),
                                   plan.minMuRatio && !(row.muRatio >= *plan.minMuRatio),
                                   plan.maxFill && !(row.fill <= *plan.maxFill),
                                   plan.minLpkRatio && !(row.LpkMinRatio >= *plan.minLpkRatio),
                                   plan.maxTw && !(row.Tw <= *plan.maxTw),
                                   plan.ironBelowAging && row.coreAging};
            static_assert(std::size(beyond) == kSearchLimitCount);
            // A design that breaks several limits counts once under each of them, but only once in
            // beyondLimits.
            for (std::size_t limit = 0; limit < kSearchLimitCount; ++limit) expected.beyond[limit] += beyond[limit];
            if (std::find(std::begin(beyond), std::end(beyond), true) != std::end(beyond)) {
              ++expected.beyondLimits;
              continue;
            }
            // Only designs within every limit can give a row. A later design of the same choke,
            // for example under another ripple, adds to withinLimits but not to rows.
            ++expected.withinLimits;
            // One row per choke: the first.
            if (std::none_of(expected.rows.begin(), expected.rows.end(),
                             [&](const SearchRow& kept) { return kept.SameChoke(row); }))
              expected.rows.push_back(row);
          }
  return expected;
}

// Compares only the tallies. Tests that trim rows still need these to equal the whole search's.
void ExpectSameCounts(const SearchOutcome& actual, const SearchOutcome& expected) {
  EXPECT_EQ(actual.calculated, expected.calculated);
  EXPECT_EQ(actual.stopped, expected.stopped);
  EXPECT_EQ(actual.withinLimits, expected.withinLimits);
  EXPECT_EQ(actual.beyondLimits, expected.beyondLimits);
  EXPECT_EQ(actual.beyond, expected.beyond);
}

void ExpectSame(const SearchOutcome& actual, const SearchOutcome& expected) {
  ExpectSameCounts(actual, expected);
  ASSERT_EQ(actual.rows.size(), expected.rows.size());
  for (std::size_t i = 0; i < actual.rows.size(); ++i) {
    SCOPED_TRACE(i);
    // The ripple reached by another way of reckoning: equal but for rounding.
    SearchRow row = actual.rows[i];
    // The relative tolerance 1e-9 allows for rounding in rippleReached. The value is then copied
    // over, so every other field must be identical.
    ASSERT_NEAR(row.rippleReached, expected.rows[i].rippleReached, 1e-9 * expected.rows[i].rippleReached);
    row.rippleReached = expected.rows[i].rippleReached;
    ASSERT_EQ(row, expected.rows[i]);  // bit for bit: nothing a reused calculation kept leaks in
  }
}

TEST(Search, CalculatesEveryDesignAsAFreshCalculationDoesAndKeepsThoseWithinTheLimits) {
  struct Case {
    const char* name;
    std::optional<SearchRange> frequency, ripple;
    std::optional<double> maxDT, maxOD, minMuRatio, maxFill, minLpkRatio, maxTw;
    bool ironBelowAging;
    std::size_t designs;
  };
  // The starting design runs cool: a hot winding needs warm air (Ta 80 °C).
  const Case cases[] = {
      {"cores, materials and stacks", {}, {}, {}, {}, {}, {}, {}, {}, false, 3 * 14 * 3},
      {"over frequency and ripple",
       SearchRange{50, 150, 50},
       SearchRange{24, 26, 2},
       {},
       {},
       {},
       {},
       {},
       {},
       false,
       3 * 14 * 3 * 3 * 2},
      {"within the limits", SearchRange{50, 150, 50}, SearchRange{24, 26, 2}, 30, 28, 60, 0.3, 90, 110, true,
       3 * 14 * 3 * 3 * 2},
      {"the default limits",
       SearchRange{50, 150, 50},
       SearchRange{24, 26, 2},
       {},
       {},
       50,
       0.40,
       {},
       120,
       true,
       3 * 14 * 3 * 3 * 2},
      {"a ripple beyond 200 % calculates as 200 %",
       {},
       SearchRange{150, 250, 50},
       {},
       {},
       {},
       {},
       {},
       {},
       false,
       3 * 14 * 3 * 3},
  };
  {
    // A default plan caps the fill at 0.40 and Tw at 120, wants at least 50 % of the initial
    // permeability, and leaves out iron powder at its ageing temperature. It has no limit on dT,
    // outside diameter or peak inductance.
    const SearchPlan defaults;
    EXPECT_EQ(defaults.maxFill, 0.40);
    EXPECT_EQ(defaults.minMuRatio, 50);
    EXPECT_EQ(defaults.maxTw, 120);
    EXPECT_TRUE(defaults.ironBelowAging);
    EXPECT_FALSE(defaults.maxDT || defaults.maxOD || defaults.minLpkRatio);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SearchPlan plan = SmallPlan();
    plan.frequency = c.frequency;
    plan.ripple = c.ripple;
    plan.maxDT = c.maxDT;
    plan.maxOD = c.maxOD;
    plan.minMuRatio = c.minMuRatio;
    plan.maxFill = c.maxFill;
    plan.minLpkRatio = c.minLpkRatio;
    plan.maxTw = c.maxTw;
    plan.ironBelowAging = c.ironBelowAging;
    if (c.maxTw) plan.design.options.Ta = 80;
    ASSERT_EQ(plan.Designs(), c.designs);
    std::atomic<std::size_t> progress{0};
    // Two threads, a token that never stops, and a counter that must reach every design.
    const SearchOutcome outcome = RunSearch(plan, 2, {}, &progress);
    const SearchOutcome expected = OneByOne(plan);
    ExpectSame(outcome, expected);
    EXPECT_EQ(outcome.calculated, c.designs);
    EXPECT_EQ(progress.load(), c.designs);
    // The fixture shows what it is meant to show.
    EXPECT_GT(outcome.rows.size(), 0u);
    EXPECT_GT(outcome.stopped[static_cast<std::size_t>(StopKind::NoFit)], 0u);
    // The one core out of three that validation refuses stops every design on it, a third of the
    // total.
    EXPECT_EQ(outcome.stopped[static_cast<std::size_t>(StopKind::Validation)], c.designs / 3);
    // In these cases only the permeability limit rejects designs as a whole: beyondLimits is above
    // zero exactly when that limit is set.
    EXPECT_EQ(outcome.beyondLimits > 0, c.minMuRatio.has_value());
    for (std::size_t limit = 0; limit < kSearchLimitCount; ++limit) {
      // This reads limit indices 0–5 as the six optional limits in the array's order, with
      // ironAging taken separately, so ironAging must be the last of the seven.
      const bool on =
          limit == static_cast<std::size_t>(SearchLimit::ironAging)
              ? c.ironBelowAging
              : std::array{c.maxDT, c.maxOD, c.minMuRatio, c.maxFill, c.minLpkRatio, c.maxTw}[limit].has_value();
      EXPECT_EQ(outcome.beyond[limit] > 0, on) << "limit " << limit;
    }
    // Two ripples often give the same choke. It is kept once, so there are fewer rows than designs
    // within the limits.
    if (c.ripple && c.ripple->Count() > 1) {
      EXPECT_LT(outcome.rows.size(), outcome.withinLimits) << "chokes the ripples share";
    }
    // muRatio is taken as μ over μ_i, so it must match L / L0 at the same number of turns.
    for (const SearchRow& r : outcome.rows) EXPECT_NEAR(r.muRatio, r.L / r.L0 * 100, 1e-9) << "L/L0 at the same turns";
  }
}

// With an AL tolerance the limit on the peak inductance judges it at the
// least AL: chokes that reach the required L at the nominal AL but not at the
// least are left out, and counted.
TEST(Search, WithAnAlToleranceTheLpkLimitJudgesTheLeastAl) {
  SearchPlan plan = SmallPlan();
  // With an 8 % tolerance the least AL is 92 % of nominal, so LpkMinRatio = 0.92 × LpkRatio. For
  // example, 105 % nominal becomes 96.6 % and fails a 100 % limit.
  plan.design.options.ALtol = 8;
  plan.minLpkRatio = 100;
  const SearchOutcome limited = RunSearch(plan, 2);
  ExpectSame(limited, OneByOne(plan));
  ASSERT_GT(limited.rows.size(), 0u);
  for (const SearchRow& r : limited.rows) {
    EXPECT_GE(r.LpkMinRatio, 100);
    EXPECT_NEAR(r.LpkMinRatio, 0.92 * r.LpkRatio, 1e-9 * r.LpkRatio);
  }
  plan.minLpkRatio.reset();
  const SearchOutcome all = RunSearch(plan, 2);
  // These are chokes that reach the required L at nominal AL but not at the least AL: exactly what
  // the limit above removes.
  const auto nominalOnly = std::count_if(all.rows.begin(), all.rows.end(),
                                         [](const SearchRow& r) { return r.LpkRatio >= 100 && r.LpkMinRatio < 100; });
  EXPECT_GT(nominalOnly, 0) << "the fixture has chokes the tolerance leaves out";
  // At least as many because each such row stands for one or more designs, and each design is
  // counted under the Lpk limit.
  EXPECT_GE(limited.beyond[static_cast<std::size_t>(SearchLimit::Lpk)], static_cast<std::size_t>(nominalOnly));
}

TEST(Search, WithoutRangesEveryDesignKeepsTheDesignsFrequencyAndRipple) {
  SearchPlan plan = SmallPlan();
  plan.design.F = 77.5;
  // Beyond the 200 % the calculation accepts, so every row must show 200.
  plan.design.Irip = 250;
  plan.maxRings = 1;
  const SearchOutcome outcome = RunSearch(plan);
  ASSERT_GT(outcome.rows.size(), 0u);
  for (const SearchRow& r : outcome.rows) {
    EXPECT_EQ(r.F, 77.5);
    EXPECT_EQ(r.ripple, 200) << "the calculation limits the ripple";
    EXPECT_EQ(r.rings, 1);
  }
}

// Three frequencies, three ripples and five stacks give enough work to split across threads. The
// maxDT limit makes sure rejected designs are counted too.
TEST(Search, GivesTheSameOutcomeOnAnyNumberOfThreads) {
  SearchPlan plan = SmallPlan();
  plan.maxRings = 5;
  plan.frequency = SearchRange{60, 140, 40};
  plan.ripple = SearchRange{15, 35, 10};
  plan.maxDT = 30;
  const SearchOutcome one = RunSearch(plan, 1);
  EXPECT_GT(one.beyondLimits, 0u);
  for (const unsigned threads : {2u, 3u, 8u}) {
    SCOPED_TRACE(threads);
    ExpectSame(RunSearch(plan, threads), one);
  }
}

// taskset and containers narrow the CPUs a process may use: the search then
// starts no more threads than those.
TEST(Search, CountsTheCpusTheProcessMayUse) {
#ifndef __linux__
  GTEST_SKIP() << "the CPUs a process may use are narrowed with Linux's sched_setaffinity";
#else
  cpu_set_t all;
  // pid 0 means the calling thread, whose mask is kept to be restored later.
  ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(UsableCpuCount(), static_cast<unsigned>(CPU_COUNT(&all)));
  cpu_set_t first;
  CPU_ZERO(&first);
  // Narrow the mask to the lowest CPU already allowed, so the new mask is one the process may
  // take.
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &first);
      break;
    }
  ASSERT_EQ(::sched_setaffinity(0, sizeof first, &first), 0);
  EXPECT_EQ(UsableCpuCount(), 1u);
  // Restore the full mask so the tests that follow run on every CPU again.
  ASSERT_EQ(::sched_setaffinity(0, sizeof all, &all), 0);
#endif
}

TEST(Search, AStopRequestEndsTheSearchWithWhatItFound) {
  SearchPlan plan = SmallPlan();
  // 201 frequencies times 8 ripples give far more designs than can run before the stop lands.
  plan.frequency = SearchRange{100, 500, 2};  // the first designs are the starting design's: some complete
  plan.ripple = SearchRange{25, 60, 5};

  // Before it starts: nothing.
  std::stop_source before;
  // Already stopped, so the search must calculate nothing and leave progress at 0.
  before.request_stop();
  std::atomic<std::size_t> progress{0};
  const SearchOutcome none = RunSearch(plan, 2, before.get_token(), &progress);
  EXPECT_EQ(none.calculated, 0u);
  EXPECT_EQ(progress.load(), 0u);
  EXPECT_TRUE(none.rows.empty());

  // Once under way: what it found, each design as a calculation of its own
  // finds it, in the plan's order.
  std::stop_source source;
  // Requests the stop once at least one design has been counted. The jthread joins when the test
  // ends.
  std::jthread stopper([&] {
    while (progress.load() == 0) std::this_thread::yield();
    source.request_stop();
  });
  const SearchOutcome some = RunSearch(plan, 2, source.get_token(), &progress);
  EXPECT_GT(some.calculated, 0u);
  // Fewer than all means the stop cut the run short. Progress must still equal the designs
  // calculated.
  EXPECT_LT(some.calculated, plan.Designs());
  EXPECT_EQ(progress.load(), some.calculated);
  std::size_t stopped = 0;
  for (const std::size_t n : some.stopped) stopped += n;
  // Every calculated design is either completed or stopped, so neither count is lost on a stop.
  EXPECT_EQ(some.Completed() + stopped, some.calculated);
  ASSERT_GT(some.rows.size(), 0u);
  // Rows must rise strictly in the plan's nesting order, with no duplicates and none out of place
  // across threads.
  const auto order = [](const SearchRow& r) { return std::tuple(r.F, r.ripple, r.core, r.material, r.rings); };
  for (std::size_t i = 0; i < some.rows.size(); ++i) {
    const SearchRow& row = some.rows[i];
    if (i > 0) {
      ASSERT_LT(order(some.rows[i - 1]), order(row)) << i;
    }
    // Recalculates the row's design on its own, so a stopped run cannot hand back a row that a
    // lone calculation would not give.
    Design design = plan.design;
    design.F = row.F;
    design.Irip = row.ripple;
    design.rings = row.rings;
    const Calculation calc =
        Calculate(design, plan.cores[row.core].geometry, CatalogueCurve(*plan.materials[row.material]));
    ASSERT_TRUE(calc.Completed()) << i;
    ASSERT_EQ(row.N, calc.results.N) << i;
    ASSERT_EQ(row.Ptot, calc.results.Ptot) << i;
  }
}

// A search that keeps only the head of a ranking or the Pareto front trims
// each thread's rows on the way, and still gives what the whole search gives.
TEST(Search, KeepsOnlyTheHeadOfARankingOrTheParetoFrontOfTheWholeSearch) {
  SearchPlan plan = SmallPlan();
  plan.maxRings = 5;
  // 19 frequencies, 6 ripples, 5 stacks, 3 cores and every material. With the default limits
  // lifted, there are more than 8,000 rows.
  plan.frequency = SearchRange{50, 500, 25};
  plan.ripple = SearchRange{10, 60, 10};
  plan.maxFill.reset();  // rows enough
  plan.minMuRatio.reset();
  plan.maxTw.reset();
  plan.ironBelowAging = false;
  // A nonzero switching time gives Pconv values worth ranking.
  plan.design.options.tsw = 20;  // Pconv to rank by
  const SearchOutcome whole = RunSearch(plan, 1);
  ASSERT_GT(whole.rows.size(), 8'000u) << "rows enough to be trimmed on the way, twice";
  std::vector<std::size_t> onFront = ParetoFront(whole.rows);
  // The front comes back ordered by volume. Sorting the indices gives search order, which is what
  // a search keeping only the front returns.
  std::sort(onFront.begin(), onFront.end());
  std::vector<SearchRow> front;
  for (const std::size_t i : onFront) front.push_back(whole.rows[i]);

  const auto check = [&](SearchKeep keep, unsigned threads) {
    SCOPED_TRACE(testing::Message() << "rows " << static_cast<int>(keep.rows) << ", by " << static_cast<int>(keep.by)
                                    << ", count " << keep.count << ", threads " << threads);
    plan.keep = keep;
    const SearchOutcome kept = RunSearch(plan, threads);
    // Trimming changes only which rows are returned. Every tally must still equal the whole
    // search's.
    ExpectSameCounts(kept, whole);
    if (keep.rows == SearchKeep::Rows::paretoFront) {
      EXPECT_EQ(kept.rows, front);
      return;
    }
    if (!keep.band) {
      // Without a band the head holds exactly count rows, or every row when there are fewer.
      EXPECT_EQ(kept.rows.size(), std::min(keep.count, whole.rows.size()));
    }
    // Kept rows are compared through RankedHead, so two heads that hold the same rows in a
    // different order still match.
    EXPECT_EQ(RankedHead(kept.rows, keep.by, keep.count, keep.band),
              RankedHead(whole.rows, keep.by, keep.count, keep.band));
  };
  // Within a band the parts' heads must hold what the whole's band ranks
  // first, though a part's own band is wider.
  for (const RankBy by : {RankBy::Ptot, RankBy::Pconv})
    for (const std::size_t count : {1u, 20u})
      for (const unsigned threads : {1u, 3u}) check({SearchKeep::Rows::head, by, count, 2.0}, threads);
  // N ties often: the earlier design must win as in the whole ranking.
  for (const RankBy by : {RankBy::Ptot, RankBy::dT, RankBy::volume, RankBy::N})
    for (const std::size_t count : {1u, 20u, 6000u}) check({SearchKeep::Rows::head, by, count, {}}, 1);
  // Three threads on a key with many ties check that the earlier design still wins across threads.
  check({SearchKeep::Rows::head, RankBy::N, 20, {}}, 3);
  check({SearchKeep::Rows::paretoFront, RankBy::Ptot, 0, {}}, 1);
  check({SearchKeep::Rows::paretoFront, RankBy::Ptot, 0, {}}, 3);
}

TEST(Search, RefusesARangeOfMoreValuesThanASearchMayHold) {
  SearchPlan plan = SmallPlan();
  plan.frequency = SearchRange{50, 500, 1e-9};
  // The huge frequency range pushes the count past what a search may hold. RunSearch throws before
  // calculating anything.
  EXPECT_GT(plan.Designs(), kMaxSearchDesigns);
  EXPECT_THROW(RunSearch(plan), std::length_error);
  plan.frequency.reset();
  // The count would overflow size_t, so Designs saturates at SIZE_MAX instead of wrapping.
  plan.ripple = SearchRange{0, 1e300, 1e-300};
  EXPECT_EQ(plan.Designs(), SIZE_MAX) << "too many to count";
}

TEST(Search, RanksByEachKey) {
  SearchRow a, b;
  // a and b swap places on each key, so each key decides a different first core.
  a.core = 0, b.core = 1;
  a.Ptot = 2, b.Ptot = 1;
  a.dT = 1, b.dT = 2;
  a.volume = 2, b.volume = 1;
  a.N = 1, b.N = 2;
  struct Case {
    RankBy key;
    std::size_t first;
  };
  for (const Case& c : {Case{RankBy::Ptot, 1}, Case{RankBy::dT, 0}, Case{RankBy::volume, 1}, Case{RankBy::N, 0}}) {
    std::vector<SearchRow> rows = {a, b};
    RankRows(rows, c.key);
    EXPECT_EQ(rows[0].core, c.first) << static_cast<int>(c.key);
  }
}

// Names a spreadsheet would take for a formula get an apostrophe first, before
// any quoting; negative numbers and names with such a character further on
// stay as they are.
TEST(SearchCsv, KeepsNamesThatLookLikeFormulasTexts) {
  SearchPlan plan = SmallPlan();
  plan.materials = {&MaterialCatalogue()[2], &MaterialCatalogue()[7]};  // -26, 60u Kool Mu
  // The apostrophe goes first; a field is then quoted if it holds a carriage return or a comma. "
  // =1" starts with a space, so it is only quoted. A minus, equals sign or apostrophe later in the
  // name leaves it unchanged.
  const struct {
    std::string name, field;
  } cases[] = {
      {"=1+1", "'=1+1"},     {"+SUM(A1)", "'+SUM(A1)"}, {"-2", "'-2"},      {"@x", "'@x"},      {"\tT1", "'\tT1"},
      {"\rT1", "\"'\rT1\""}, {"=1,2", "\"'=1,2\""},     {" =1", "\" =1\""}, {"T-1=2", "T-1=2"}, {"'T1", "'T1"},
  };
  // One core per case, with empty geometry, because only names and numbers reach the CSV.
  plan.cores.clear();
  std::vector<SearchRow> rows;
  for (const auto& c : cases) {
    // A negative Bpk checks that a leading minus in a number cell gets no apostrophe.
    rows.push_back({.core = plan.cores.size(), .material = 0, .Bpk = -0.5});
    plan.cores.push_back({c.name, {}});
  }
  // The last row uses the second material, whose name starts with no such character.
  rows.push_back({.core = 0, .material = 1});
  const std::string csv = SearchCsv(plan, rows);
  std::vector<std::string> lines;
  // Starts after the header line and splits the rest at each newline.
  for (std::size_t at = csv.find('\n') + 1, end; at < csv.size(); at = end + 1) {
    end = csv.find('\n', at);
    lines.push_back(csv.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), rows.size());
  // The first material's display name starts with a minus, so it takes an apostrophe as well. It
  // follows the core field directly.
  const std::string iron = "'" + std::string(MaterialCatalogue()[2].displayName) + ",";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(lines[i].substr(0, cases[i].field.size() + 1), cases[i].field + ",");
    EXPECT_EQ(lines[i].substr(cases[i].field.size() + 1, iron.size()), iron);
    EXPECT_NE(lines[i].find(",-0.5,"), std::string::npos) << "a number stays a number";
  }
  // The leading comma shows the second material's name follows the comma unchanged, with no
  // apostrophe.
  EXPECT_NE(lines.back().find(",60u Kool Mu"), std::string::npos);
}

TEST(RankRows, RanksTheRowsWithinTheBandOfTheLeastLossByVolume) {
  // Losses 1.00 … with volumes; the band 2 % of the least loss ends at 1.02.
  std::vector<SearchRow> rows;
  // The last loss is a sum the test expects to equal 1.0 exactly, so it ties with core 1 for the
  // least.
  const double losses[] = {1.03, 1.00, 1.015, 1.02, kNaN, 1.5, 0.99999 + 0.00001};
  const double volumes[] = {1, 9, 3, 2, 0.5, 0.1, 8};
  for (std::size_t i = 0; i < std::size(losses); ++i) {
    SearchRow row = Point(volumes[i], losses[i]);
    row.core = i;
    row.Pconv = losses[i] + 1;  // its band ends at 2.04: 1.03 + 1 is within it
    row.dT = losses[i];
    rows.push_back(row);
  }
  const auto cores = [](const std::vector<SearchRow>& ranked) {
    std::vector<std::size_t> order;
    for (const SearchRow& r : ranked) order.push_back(r.core);
    return order;
  };
  struct Case {
    const char* name;
    RankBy key;
    std::optional<double> band;
    std::vector<std::size_t> cores;
  };
  // In the 2 % case the band holds cores 1, 6, 2 and 3 (losses 1.00, 1.00, 1.015, 1.02), ordered
  // by volume 9, 8, 3, 2 into 3, 2, 6, 1. The rest follow by loss, with the NaN last. Pconv's
  // least is 2.0, so its band reaches 2.04 and takes in core 0 (2.03, volume 1) first.
  const Case cases[] = {
      {"within 2 % by volume, then by loss", RankBy::Ptot, 2, {3, 2, 6, 1, 0, 5, 4}},
      {"without a band by loss", RankBy::Ptot, {}, {1, 6, 2, 3, 0, 5, 4}},
      {"a band of 0 holds the least loss", RankBy::Ptot, 0, {6, 1, 2, 3, 0, 5, 4}},
      {"Pconv's own band", RankBy::Pconv, 2, {0, 3, 2, 6, 1, 5, 4}},
      {"only a loss takes a band", RankBy::dT, 2, {1, 6, 2, 3, 0, 5, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SearchRow> ranked = rows;
    RankRows(ranked, c.key, c.band);
    EXPECT_EQ(cores(ranked), c.cores);
    EXPECT_EQ(cores(RankedHead(rows, c.key, 3, c.band)),
              std::vector<std::size_t>(c.cores.begin(), c.cores.begin() + 3));
  }
  // The least Ptot is 1.0. Core 0 lies (1.03 − 1) / 1 × 100 = 3 % above it.
  const std::optional<double> least = LeastLoss(rows, RankBy::Ptot);
  ASSERT_TRUE(least);
  EXPECT_EQ(*least, 1.0);
  EXPECT_NEAR(LossOverLeast(rows[0], RankBy::Ptot, *least), 3.0, 1e-12);
  // With no finite loss there is no least, and LeastLoss gives an empty optional.
  EXPECT_FALSE(LeastLoss(std::vector<SearchRow>{Point(1, kNaN)}, RankBy::Ptot));
}

TEST(Search, TellsWhenARowLiesOnAnEndOfARange) {
  SearchPlan plan;
  plan.frequency = SearchRange{50, 500, 25};
  plan.ripple = SearchRange{150, 250, 50};  // the calculation takes 200 % and 250 % as 200 %
  SearchRow row;
  const auto edges = [&](double F, double ripple) {
    row.F = F;
    row.ripple = ripple;
    std::vector<std::tuple<SearchEdge::Range, SearchEdge::End, double>> found;
    for (const SearchEdge& e : EdgesOf(plan, row)) found.emplace_back(e.range, e.end, e.value);
    return found;
  };
  using R = SearchEdge::Range;
  using E = SearchEdge::End;
  using Found = std::vector<std::tuple<R, E, double>>;
  // Inside both ranges, so no edges.
  EXPECT_EQ(edges(75, 175), Found{});
  EXPECT_EQ(edges(50, 175), (Found{{R::frequency, E::lower, 50}}));
  EXPECT_EQ(edges(500, 150), (Found{{R::frequency, E::upper, 500}, {R::ripple, E::lower, 150}}));
  // A row's ripple of 200 lies at the ripple range's upper end, which is reported as its own value
  // 250, because the calculation runs 250 as 200.
  EXPECT_EQ(edges(100, 200), (Found{{R::ripple, E::upper, 250}}));
  plan.frequency = SearchRange{100, 100, 10};  // one value has no ends
  plan.ripple.reset();
  EXPECT_EQ(edges(100, 200), Found{});
  // The notice names the range, which end and that end's value, and suggests widening the range.
  EXPECT_EQ(EdgeNotice({R::frequency, E::lower, 50}),
            "Первая строка лежит на нижней границе диапазона частот (50 кГц): лучший вариант может лежать за ней, "
            "расширьте диапазон."_w);
}

// The 48 → 12 V, 10 A, 200 kHz buck in 60 °C air: many windings run hot, and
// iron powder reaches its ageing temperature.
TEST(Search, RemovesHotWindingsAndAgeingIronPowderByDefaultAndCountsThem) {
  SearchPlan plan = SmallPlan();
  plan.design.converter = Converter::StepDown;
  plan.design.Umin = plan.design.Umax = 48;
  plan.design.U2 = 12;
  plan.design.I2 = 10;
  plan.design.F = 200;
  plan.design.options.Ta = 60;
  plan.frequency = SearchRange{50, 500, 50};
  // The fill and permeability limits are lifted so that only Tw and ageing reject designs here.
  plan.maxFill.reset();
  plan.minMuRatio.reset();
  const SearchOutcome outcome = RunSearch(plan, 2);
  const SearchOutcome expected = OneByOne(plan);
  ExpectSame(outcome, expected);
  const std::size_t hot = outcome.beyond[static_cast<std::size_t>(SearchLimit::Tw)];
  const std::size_t ageing = outcome.beyond[static_cast<std::size_t>(SearchLimit::ironAging)];
  EXPECT_GT(hot, 0u);
  EXPECT_GT(ageing, 0u);
  for (const SearchRow& r : outcome.rows) {
    EXPECT_LE(r.Tw, 120);
    EXPECT_FALSE(r.coreAging);
  }
  // With Tw and ageing also lifted, no limit is left on, so every completed design is within the
  // limits.
  plan.maxTw.reset();
  plan.ironBelowAging = false;
  const SearchOutcome all = RunSearch(plan, 2);
  EXPECT_EQ(all.beyondLimits, 0u);
  const auto count = [&](auto pred) { return std::count_if(all.rows.begin(), all.rows.end(), pred); };
  EXPECT_GT(count([](const SearchRow& r) { return r.Tw > 120; }), 0);
  EXPECT_GT(count([](const SearchRow& r) { return r.coreAging; }), 0);
}

TEST(Search, ChoosesMaterialsByPartsOfTheirNames) {
  // No names select the whole catalogue.
  EXPECT_EQ(MaterialsMatching({}).size(), MaterialCatalogue().size());
  const auto kool = MaterialsMatching({"kool"});  // ignoring case
  // Matching ignores case. The first match is catalogue entry 5, and matches keep catalogue order.
  ASSERT_EQ(kool.size(), 6u);
  EXPECT_EQ(kool.front(), &MaterialCatalogue()[5]);
  EXPECT_TRUE(MaterialsMatching({std::string("Феррит"_w)}).empty());
  EXPECT_EQ(MaterialsMatching({std::string("мп1"_w)}).size(), 2u);  // МП100 and МП140, Cyrillic folded too
}

}  // namespace
}  // namespace velmora
