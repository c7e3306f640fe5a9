#pragma once
// The core search: one design calculated silently on every core × material ×
// stack of rings, and over ranges of the frequency and the ripple when asked,
// on numbers, spread over the CPUs the process may use; the designs that complete kept
// within the limits, the others counted by why they stopped; the ranking of
// what was kept. The adviser window and velmora-calc --sweep both run it.

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Calculation.h"
#include "Materials.h"
#include "StopView.h"
#include "Stops.h"

namespace velmora {

struct SearchCore {
  std::string name;  // Windows-1251
  CoreGeometry geometry;
};

// from, from + step, ... up to `to` (a value within a millionth of a step of
// `to` still counts), each rounded to 9 decimals so that the texts written
// back into the window stay short. Empty unless step > 0, to ≥ from and both
// ends are finite.
struct SearchRange {
  double from = 0, to = 0, step = 0;

  // Values().size(), without making them; SIZE_MAX when they are too many to
  // count.
  std::size_t Count() const;
  std::vector<double> Values() const;
};

// A search that keeps every row it finds may have at most this many designs:
// more rows would not fit in memory.
inline constexpr std::size_t kMaxSearchDesigns = 1'000'000;

// The order of a ranking: every key ranks the smallest first. Pconv is 0
// for every design unless the switching loss is counted (tsw > 0).
enum class RankBy { Ptot, dT, volume, N, Pconv };

// The limits a search may set on the completed designs.
enum class SearchLimit { dT, OD, muRatio, fill, Lpk, Tw, ironAging };
inline constexpr std::size_t kSearchLimitCount = 7;

// %: rows whose ranked loss lies within this share of the best row's rank
// by wound volume instead, smallest first. The loss models themselves differ
// by more than that, so a few milliwatts less is no reason to take a larger
// choke.
inline constexpr double kDefaultBand = 2;

// Which of the completed designs within the limits a search hands back: all
// of them, or only what one ranking shows. A search that keeps only the head
// of a ranking or the Pareto front never holds much more than that, however
// many designs it calculates.
struct SearchKeep {
  enum class Rows { all, head, paretoFront };
  Rows rows = Rows::all;
  RankBy by = RankBy::Ptot;  // head: the first `count` rows of this ranking
  std::size_t count = 0;
  std::optional<double> band;  // head: of the ranking with this band (see RankRows)
};

struct SearchPlan {
  Design design;                               // its rings, and F and Irip when ranged, are replaced
  std::vector<SearchCore> cores;               // in the window's list order
  std::vector<const CoreMaterial*> materials;  // rows of the catalogue, in its order
  int maxRings = 3;
  std::optional<SearchRange> frequency;  // kHz; else the design's F
  std::optional<SearchRange> ripple;     // %; else the design's Irip
  // Limits on the completed designs. The fill's and µ/µi's are on unless
  // turned off: a hand winder cannot fill more, and a ring at less of its
  // permeability is past the knee.
  std::optional<double> maxDT;            // °C
  std::optional<double> maxOD;            // mm, of the wound ring
  std::optional<double> minMuRatio = 50;  // %, µ/µi at the bias
  std::optional<double> maxFill = 0.40;   // the window fill
  std::optional<double> minLpkRatio;      // %, L at the peak current (at the least AL, LpkMin) of the required L
  // A winding hotter than this ages its enamel and the core's binder; iron
  // powder ages from kCoreAgingTemperature on. Both on unless turned off.
  std::optional<double> maxTw = 120;  // °C
  bool ironBelowAging = true;
  SearchKeep keep;

  // Every combination; SIZE_MAX when there are more than that. Check it
  // against kMaxSearchDesigns before running.
  std::size_t Designs() const;
};

// What a ranking shows of one completed design. Units as in DesignResults;
// volume in cm³ (the wound ring's outer cylinder), muRatio and LpkRatio in %.
struct SearchRow {
  std::size_t core = 0, material = 0;  // indices into the plan
  int rings = 0;
  double F = 0, ripple = 0;  // as the calculation used them: the ripple within 1..200 %
  // %, the ripple the wound inductance gives: ΔI at the worse supply end, of
  // the average inductor current there. Rows asked for different ripples
  // that chose the same turns reach the same one.
  double rippleReached = 0;
  int N = 0;
  double L = 0, L0 = 0, Lpk = 0, LpkRatio = 0, Bpk = 0, Bac = 0;
  double LpkMinRatio = 0;  // %, LpkMin of Lreq: LpkRatio without an AL tolerance
  int Ns = 0;
  double dw = 0, fill = 0;
  int layers = 0;
  double Jmax = 0, Pcore = 0, Pw = 0, Ptot = 0, dT = 0, Tw = 0, ODw = 0, Hw = 0;
  double Pac = 0, Psw = 0, Pconv = 0;  // 0 while their options are off
  double volume = 0;
  double muRatio = 0;
  bool coreAging = false;  // iron powder at its ageing temperature or above

  // The same choke: core, material, stack, frequency, turns and wire. Such
  // rows differ at most in the ripple asked for and in LpkRatio and LpkMinRatio.
  bool SameChoke(const SearchRow& other) const {
    return core == other.core && material == other.material && rings == other.rings && F == other.F && N == other.N &&
           Ns == other.Ns && dw == other.dw;
  }

  bool operator==(const SearchRow&) const = default;
};

struct SearchOutcome {
  // Completed within the limits, those the plan keeps, in the plan's order:
  // frequency, ripple, core, material, rings. One row per choke: of the rows
  // that are the same choke (SearchRow::SameChoke), the first in that order.
  std::vector<SearchRow> rows;
  std::size_t calculated = 0;                         // fewer than the plan's designs when stopped
  std::array<std::size_t, kStopKindCount> stopped{};  // by StopKind
  std::size_t withinLimits = 0;                       // completed within the limits, kept or not, repeats included
  std::size_t beyondLimits = 0;                       // completed, but outside a limit
  // By SearchLimit: the designs outside that limit. A design outside two
  // limits counts in both, and once in beyondLimits.
  std::array<std::size_t, kSearchLimitCount> beyond{};

  std::size_t Completed() const { return withinLimits + beyondLimits; }
};

// The catalogue rows whose display names contain one of `parts` (Windows-1251,
// ignoring case); every row when `parts` is empty.
std::vector<const CoreMaterial*> MaterialsMatching(const std::vector<std::string>& parts);

// Whether a search should stop, asked between its chunks of designs.
using SearchStop = StopView;

// Threads for one search, started before its plan is known: a new thread can
// take milliseconds to get going, which reading the design and the database
// then hides. Where there are no threads (VELMORA_THREADS off), the caller's
// thread alone calculates, with the same outcome.
class SearchThreads {
 public:
  // `threads` in all, the caller's included (0: one per CPU the process may
  // use, UsableCpuCount).
  explicit SearchThreads(unsigned threads = 0);
  ~SearchThreads();
  SearchThreads(const SearchThreads&) = delete;
  SearchThreads& operator=(const SearchThreads&) = delete;

  // Calculates every design of the plan; once per object. The outcome does
  // not depend on the number of threads. `progress`, when given, counts the
  // designs calculated as they are; a stop request ends the search soon,
  // with what it has found. Throws std::length_error, before calculating,
  // for a range of more than kMaxSearchDesigns values.
  SearchOutcome Run(const SearchPlan& plan, SearchStop stop = {}, std::atomic<std::size_t>* progress = nullptr);

 private:
  struct Job;
  // The platform's threads (SearchThreadsStd.cpp or SearchThreadsSingle.cpp).
  class Pool;
  // How many threads Together runs `work` on, the caller's included.
  unsigned Count() const;
  // `work(i)` for every i below Count(), the last on the calling thread;
  // returns when every one has returned. Once per object.
  void Together(void (*work)(Job&, unsigned), Job& job);

  std::unique_ptr<Pool> pool_;
};

// SearchThreads(threads).Run(plan, stop, progress).
SearchOutcome RunSearch(const SearchPlan& plan, unsigned threads = 0, SearchStop stop = {},
                        std::atomic<std::size_t>* progress = nullptr);

// Smallest key first, NaN last; equal keys keep their order (from a search,
// the plan's). With a `band` (%) and a loss as the key (Ptot, Pconv), the
// rows whose loss is within `band` % of the least loss come first, smallest
// wound volume first, then the others by their loss.
void RankRows(std::vector<SearchRow>& rows, RankBy key, std::optional<double> band = std::nullopt);

// The places of `rows` in the order RankRows would give them.
std::vector<std::size_t> RankOrder(std::span<const SearchRow> rows, RankBy key,
                                   std::optional<double> band = std::nullopt);

// The first `count` rows of that ranking, `rows` left as they are: the head
// of a long ranking is found faster than the whole.
std::vector<SearchRow> RankedHead(std::span<const SearchRow> rows, RankBy key, std::size_t count,
                                  std::optional<double> band = std::nullopt);

// Whether a ranking by `key` takes a band: only a loss does.
bool RanksByLoss(RankBy key);

// The least loss by `key` among `rows` (NaN passed over), or nullopt when
// there is none.
std::optional<double> LeastLoss(std::span<const SearchRow> rows, RankBy key);

// %, how much `row`'s loss by `key` lies over `least`.
double LossOverLeast(const SearchRow& row, RankBy key, double least);

// Where a row lies on a range of the plan: at its lower or upper end. Only
// a range of more than one value has ends.
struct SearchEdge {
  enum class Range { frequency, ripple };
  enum class End { lower, upper };
  Range range;
  End end;
  double value;  // kHz or %
};
std::vector<SearchEdge> EdgesOf(const SearchPlan& plan, const SearchRow& row);

}  // namespace velmora
