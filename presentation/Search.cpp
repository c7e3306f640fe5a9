#include "Search.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <tuple>
#include <utility>

#include "CallerError.h"
#include "DesignReport.h"
#include "Formulas.h"
#include "ParetoFront.h"
#include "TextCompare.h"

namespace velmora {
namespace {

// How a design ended: this, or the StopKind of its stop.
constexpr signed char kCompleted = -1;

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at)
    if (StartsWithIgnoringCase(text.substr(at), part)) return true;
  return false;
}

// a × b, or SIZE_MAX when that does not fit.
std::size_t Times(std::size_t a, std::size_t b) {
  return a != 0 && b > SIZE_MAX / a ? SIZE_MAX : a * b;
}

// The limits a row is beyond, a bit per SearchLimit. A value that is not
// known to be within a limit (NaN) is beyond it.
unsigned LimitsBeyond(const SearchPlan& plan, const SearchRow& row) {
  const auto bit = [](SearchLimit limit) { return 1u << static_cast<unsigned>(limit); };
  unsigned beyond = 0;
  if (plan.maxDT && !(row.dT <= *plan.maxDT)) beyond |= bit(SearchLimit::dT);
  if (plan.maxOD && !(row.ODw <= *plan.maxOD)) beyond |= bit(SearchLimit::OD);
  if (plan.minMuRatio && !(row.muRatio >= *plan.minMuRatio)) beyond |= bit(SearchLimit::muRatio);
  if (plan.maxFill && !(row.fill <= *plan.maxFill)) beyond |= bit(SearchLimit::fill);
  // On the least AL of the tolerance: every core of the lot must keep it.
  if (plan.minLpkRatio && !(row.LpkMinRatio >= *plan.minLpkRatio)) beyond |= bit(SearchLimit::Lpk);
  if (plan.maxTw && !(row.Tw <= *plan.maxTw)) beyond |= bit(SearchLimit::Tw);
  if (plan.ironBelowAging && row.coreAging) beyond |= bit(SearchLimit::ironAging);
  return beyond;
}

// %, ΔI of the average inductor current at the worse supply end: the ripple
// asked for when L is exactly the required one.
double RippleReached(const Design& design, const DesignResults& r) {
  const double atUmin = r.dI_Umin / AverageInductorCurrent(design.converter, design.I2, r.Iin_Umin);
  const double atUmax = r.dI_Umax / AverageInductorCurrent(design.converter, design.I2, r.Iin_Umax);
  return std::max(atUmin, atUmax) * 100;
}

// One design on `ring` in material `material` of the plan. `calc` is the
// thread's own, reused from design to design, so that the converter's
// operating point is solved once per frequency and ripple.
signed char CalculateDesign(const SearchPlan& plan, const Design& design, const CoreGeometry& ring,
                            std::size_t material, Calculation& calc, SearchRow& row) {
  const MaterialCurve& curve = CatalogueCurve(*plan.materials[material]);
  calc.shownValues = false;  // a row ranks by none of them
  Calculate(design, ring, curve, calc);
  if (!calc.Completed()) return static_cast<signed char>(KindOf(calc.stop));
  const DesignResults& r = calc.results;
  row = {.core = 0,  // the caller's
         .material = material,
         .rings = design.rings,
         .F = design.F,
         .ripple = LimitedRipple(design.Irip),
         .rippleReached = RippleReached(design, r),
         .N = r.N,
         .L = r.L,
         .L0 = r.L0,
         .Lpk = r.Lpk,
         .LpkRatio = r.LpkRatio * 100,
         .Bpk = r.Bpk,
         .Bac = r.Bac,
         .LpkMinRatio = r.LpkMinRatio * 100,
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
         .volume = WoundVolume(r.ODw, r.Hw),
         .muRatio = r.mu / curve.Row().mu_i * 100,
         .coreAging = r.coreAging};
  return kCompleted;
}

// The values a plan gives F or the ripple: its range, or the design's own.
std::vector<double> ValuesOf(const std::optional<SearchRange>& range, double own) {
  if (!range) return {own};
  if (range->Count() > kMaxSearchDesigns) Refuse<std::length_error>("a search range of too many values");
  return range->Values();
}

double Key(const SearchRow& row, RankBy key) {
  switch (key) {
    case RankBy::Ptot:
      return row.Ptot;
    case RankBy::dT:
      return row.dT;
    case RankBy::volume:
      return row.volume;
    case RankBy::N:
      return row.N;
    case RankBy::Pconv:
      return row.Pconv;
  }
  return row.Ptot;
}

// An unsigned integer that orders as `value` does, with every NaN after
// everything else and −0 equal to 0.
std::uint64_t SortCode(double value) {
  if (std::isnan(value)) return UINT64_MAX;
  const auto bits = std::bit_cast<std::uint64_t>(value + 0.0);
  return bits >> 63 ? ~bits : bits | std::uint64_t{1} << 63;
}

// A row's place in a ranking: its group (0 within the band, 1 after it;
// all 0 without a band), its key as an integer that orders as the number
// does (NaN last, −0 as 0), and its place, which breaks ties, so the order is
// the same on every run; rows come in the plan's order.
struct RankKey {
  bool afterBand;
  std::uint64_t code;
  std::size_t place;
  auto operator<=>(const RankKey&) const = default;
};

// The greatest loss within `band` % of the least, or nullopt without a band.
std::optional<double> BandEdge(std::span<const SearchRow> rows, RankBy key, std::optional<double> band) {
  if (!band || !RanksByLoss(key)) return std::nullopt;
  const std::optional<double> least = LeastLoss(rows, key);
  if (!least) return std::nullopt;
  return *least + std::abs(*least) * *band / 100;
}

std::vector<RankKey> Keyed(std::span<const SearchRow> rows, RankBy key, std::optional<double> edge = std::nullopt) {
  std::vector<RankKey> order(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double value = Key(rows[i], key);
    const bool within = edge && value <= *edge;
    order[i] = {edge && !within, SortCode(within ? rows[i].volume : value), i};
  }
  return order;
}

// Only rows asked for different ripples can be the same choke.
bool MayRepeat(const SearchPlan& plan) {
  return plan.ripple && plan.ripple->Count() > 1;
}

// Keeps of `rows`, in the plan's order, the first of each choke, and of
// `places`, when given, theirs.
void KeepFirstChokes(std::vector<SearchRow>& rows, std::vector<std::size_t>* places) {
  const auto choke = [&](std::size_t i) {
    const SearchRow& r = rows[i];
    return std::tie(r.core, r.material, r.rings, r.F, r.N, r.Ns, r.dw);
  };
  std::vector<std::size_t> order(rows.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Stable: of a choke's rows the first in the plan's order leads.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return choke(a) < choke(b); });
  std::vector<bool> repeat(rows.size());
  for (std::size_t k = 1; k < order.size(); ++k)
    if (rows[order[k]].SameChoke(rows[order[k - 1]])) repeat[order[k]] = true;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (repeat[i]) continue;
    rows[kept] = rows[i];
    if (places) (*places)[kept] = (*places)[i];
    ++kept;
  }
  rows.resize(kept);
  if (places) places->resize(kept);
}

// A search that keeps only some of its rows trims each thread's rows to them
// whenever they have grown by this many, or doubled, since the last trim.
constexpr std::size_t kTrimBatch = 4096;

// Keeps of `rows`, in the plan's order with their `places` in it, those that
// `keep` asks for, in the same order. The rows kept of the rows kept of each
// part of a search are the rows kept of the whole: a row that the head of a
// ranking or the Pareto front of the whole holds is held by its part's.
// With `repeats`, only the first row of each choke counts: a choke's rows
// rank alike, and the first of the whole is the first of its part, which
// ranks no worse there than in the whole.
void Trim(const SearchKeep& keep, bool repeats, std::vector<SearchRow>& rows, std::vector<std::size_t>& places) {
  if (repeats) KeepFirstChokes(rows, &places);
  std::vector<std::size_t> kept;
  if (keep.rows == SearchKeep::Rows::head) {
    // Ties go to the earlier row, as in RankedHead. With a band, the head of
    // the whole holds rows within the band of its least loss, which is no
    // greater than a part's: a part keeps every row within its own band, and
    // the head of its plain ranking for the rows after the band.
    std::vector<RankKey> order = Keyed(rows, keep.by);
    const auto head = order.begin() + static_cast<std::ptrdiff_t>(std::min(keep.count, order.size()));
    std::nth_element(order.begin(), head, order.end());
    std::vector<bool> taken(rows.size());
    for (auto at = order.begin(); at != head; ++at) taken[at->place] = true;
    if (const std::optional<double> edge = BandEdge(rows, keep.by, keep.band))
      for (std::size_t i = 0; i < rows.size(); ++i)
        if (Key(rows[i], keep.by) <= *edge) taken[i] = true;
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (taken[i]) kept.push_back(i);
  } else {
    kept = ParetoFront(rows);
  }
  std::sort(kept.begin(), kept.end());
  for (std::size_t i = 0; i < kept.size(); ++i) {  // kept[i] >= i: nothing is overwritten before it moves
    rows[i] = rows[kept[i]];
    places[i] = places[kept[i]];
  }
  rows.resize(kept.size());
  places.resize(kept.size());
}

}  // namespace

std::size_t SearchRange::Count() const {
  if (!(step > 0) || !(to >= from) || !std::isfinite(from) || !std::isfinite(to)) return 0;
  const double count = std::floor((to - from) / step + 1e-6) + 1;
  return count < 0x1p63 ? static_cast<std::size_t>(count) : SIZE_MAX;
}

std::vector<double> SearchRange::Values() const {
  std::vector<double> values(Count());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double value = from + static_cast<double>(i) * step, scaled = value * 1e9;
    // Beyond 2^52 a double has no fraction left to round.
    values[i] = std::abs(scaled) < 0x1p52 ? std::round(scaled) / 1e9 : value;
  }
  return values;
}

std::size_t SearchPlan::Designs() const {
  std::size_t designs = Times(cores.size(), materials.size());
  designs = Times(designs, static_cast<std::size_t>(std::max(maxRings, 0)));
  designs = Times(designs, frequency ? frequency->Count() : 1);
  return Times(designs, ripple ? ripple->Count() : 1);
}

std::vector<const CoreMaterial*> MaterialsMatching(const std::vector<std::string>& parts) {
  std::vector<const CoreMaterial*> chosen;
  for (const auto& row : MaterialCatalogue())
    if (parts.empty() || std::any_of(parts.begin(), parts.end(), [&](const std::string& part) {
          return ContainsIgnoringCase(row.displayName, part);
        }))
      chosen.push_back(&row);
  return chosen;
}

// The designs are handed out by chunks: one frequency, one ripple and one
// core, with every stack and material. F and the ripple change slowest, so
// that a thread's Calculation solves the operating point again only when they
// change; within a chunk the materials change fastest, so that designs in a
// row share their winding's layout.
struct SearchThreads::Job {
  // What one thread found: its rows, chunk after chunk as it drew them.
  struct Share {
    struct Piece {
      std::size_t firstChunk, begin, end;  // rows [begin, end) of chunks from firstChunk on
    };
    std::vector<SearchRow> rows;
    std::vector<Piece> pieces;        // when every row is kept
    std::vector<std::size_t> places;  // else: each row's place in the plan's order
    std::size_t calculated = 0, withinLimits = 0, beyondLimits = 0;
    std::array<std::size_t, kStopKindCount> stopped{};
    std::array<std::size_t, kSearchLimitCount> beyond{};
  };

  Job(const SearchPlan& p, std::size_t threadCount, SearchStop s, std::atomic<std::size_t>* counter)
      : plan(p),
        threads(threadCount),
        stop(s),
        progress(counter),
        frequencies(ValuesOf(p.frequency, p.design.F)),
        ripples(ValuesOf(p.ripple, p.design.Irip)),
        rings(static_cast<std::size_t>(std::max(p.maxRings, 0))),
        perChunk(p.materials.size() * rings),
        chunks(frequencies.size() * ripples.size() * p.cores.size()),
        // A few dozen designs at a time, so that a thread that drew fast
        // stops does not sit idle at the end while the count stays cheap.
        grab(std::max<std::size_t>(1, 32 / std::max<std::size_t>(perChunk, 1))),
        shares(threadCount),
        failures(threadCount) {}

  const SearchPlan& plan;
  const std::size_t threads;
  const SearchStop stop;
  std::atomic<std::size_t>* const progress;
  const std::vector<double> frequencies, ripples;
  const std::size_t rings, perChunk, chunks, grab;
  std::atomic<std::size_t> next{0};  // the first chunk not yet handed out
  std::atomic<bool> failed{false};

  // Each thread's own, so that none waits for another to hand in.
  std::vector<Share> shares;
  std::vector<std::exception_ptr> failures;

  static void Work(Job& job, unsigned thread) {
#if defined(__cpp_exceptions)
    try {
      job.shares[thread] = job.Draw();
    } catch (...) {  // only memory can run out; the caller rethrows it
      job.failed = true;
      job.failures[thread] = std::current_exception();
    }
#else
    job.shares[thread] = job.Draw();  // memory that runs out ends the program
#endif
  }

  Share Draw() {
    Share share;
    const bool trimmed = plan.keep.rows != SearchKeep::Rows::all;
    std::size_t trimAt = kTrimBatch;
    // Room for an even share of every design, untouched until used: growing
    // would copy the rows, and fresh pages are dear next to a calculation.
    if (!trimmed) share.rows.reserve(chunks * perChunk / threads + perChunk);
    Calculation calc;
    std::vector<SearchRow> found(perChunk);  // a chunk's rows in the plan's order
    std::vector<signed char> ends(perChunk);
    while (!stop.Requested() && !failed) {
      const std::size_t first = next.fetch_add(grab, std::memory_order_relaxed);
      if (first >= chunks) break;
      const std::size_t begin = share.rows.size();
      for (std::size_t chunk = first; chunk < std::min(first + grab, chunks); ++chunk) {
        const std::size_t core = chunk % plan.cores.size(), point = chunk / plan.cores.size();
        Design design = plan.design;
        design.F = frequencies[point / ripples.size()];
        design.Irip = ripples[point % ripples.size()];
        const CoreGeometry& ring = plan.cores[core].geometry;
        for (std::size_t stack = 0; stack < rings; ++stack) {
          design.rings = static_cast<int>(stack) + 1;
          for (std::size_t material = 0; material < plan.materials.size(); ++material) {
            const std::size_t at = material * rings + stack;
            ends[at] = CalculateDesign(plan, design, ring, material, calc, found[at]);
          }
        }
        for (std::size_t at = 0; at < perChunk; ++at) {
          if (ends[at] != kCompleted) {
            ++share.stopped[static_cast<std::size_t>(ends[at])];
          } else if (const unsigned beyond = LimitsBeyond(plan, found[at]); beyond == 0) {
            ++share.withinLimits;
            share.rows.push_back(found[at]);
            share.rows.back().core = core;
            if (trimmed) share.places.push_back(chunk * perChunk + at);
          } else {
            ++share.beyondLimits;
            for (std::size_t limit = 0; limit < kSearchLimitCount; ++limit)
              if (beyond >> limit & 1) ++share.beyond[limit];
          }
        }
        share.calculated += perChunk;
        if (progress) progress->fetch_add(perChunk, std::memory_order_relaxed);
      }
      if (!trimmed) {
        share.pieces.push_back({first, begin, share.rows.size()});
      } else if (share.rows.size() >= trimAt) {
        Trim(plan.keep, MayRepeat(plan), share.rows, share.places);
        trimAt = share.rows.size() + std::max(share.rows.size(), kTrimBatch);
      }
    }
    return share;
  }
};

SearchOutcome SearchThreads::Run(const SearchPlan& plan, SearchStop stop, std::atomic<std::size_t>* progress) {
  Job job(plan, Count(), stop, progress);
  Together(&Job::Work, job);
#if defined(__cpp_exceptions)
  for (const std::exception_ptr& failure : job.failures)
    if (failure) std::rethrow_exception(failure);
#endif

  // The pieces in the order of their chunks: the plan's order whatever
  // thread drew them.
  SearchOutcome outcome;
  struct Placed {
    std::size_t firstChunk;
    const Job::Share* share;
    std::size_t begin, end;
  };
  std::vector<Placed> placed;
  std::size_t total = 0;
  Job::Share* only = nullptr;  // the one share that found rows, if one
  for (Job::Share& share : job.shares) {
    outcome.calculated += share.calculated;
    outcome.withinLimits += share.withinLimits;
    outcome.beyondLimits += share.beyondLimits;
    for (std::size_t limit = 0; limit < kSearchLimitCount; ++limit) outcome.beyond[limit] += share.beyond[limit];
    for (std::size_t kind = 0; kind < kStopKindCount; ++kind) outcome.stopped[kind] += share.stopped[kind];
    for (const auto& piece : share.pieces) placed.push_back({piece.firstChunk, &share, piece.begin, piece.end});
    if (!share.rows.empty()) only = total == 0 ? &share : nullptr;
    total += share.rows.size();
  }
  if (plan.keep.rows != SearchKeep::Rows::all) {
    // What the threads kept, back in the plan's order, and trimmed as one.
    std::vector<std::pair<std::size_t, const SearchRow*>> all;
    all.reserve(total);
    for (const Job::Share& share : job.shares)
      for (std::size_t i = 0; i < share.rows.size(); ++i) all.emplace_back(share.places[i], &share.rows[i]);
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::size_t> places;
    outcome.rows.reserve(all.size());
    places.reserve(all.size());
    for (const auto& [place, row] : all) {
      outcome.rows.push_back(*row);
      places.push_back(place);
    }
    Trim(plan.keep, MayRepeat(plan), outcome.rows, places);
    return outcome;
  }
  if (only) {  // a share's own pieces are in order already
    outcome.rows = std::move(only->rows);
    if (MayRepeat(plan)) KeepFirstChokes(outcome.rows, nullptr);
    return outcome;
  }
  std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.firstChunk < b.firstChunk; });
  outcome.rows.reserve(total);
  for (const Placed& p : placed)
    outcome.rows.insert(outcome.rows.end(), p.share->rows.begin() + static_cast<std::ptrdiff_t>(p.begin),
                        p.share->rows.begin() + static_cast<std::ptrdiff_t>(p.end));
  if (MayRepeat(plan)) KeepFirstChokes(outcome.rows, nullptr);
  return outcome;
}

SearchOutcome RunSearch(const SearchPlan& plan, unsigned threads, SearchStop stop, std::atomic<std::size_t>* progress) {
  return SearchThreads(threads).Run(plan, stop, progress);
}

std::vector<std::size_t> RankOrder(std::span<const SearchRow> rows, RankBy key, std::optional<double> band) {
  std::vector<RankKey> keys = Keyed(rows, key, BandEdge(rows, key, band));
  std::sort(keys.begin(), keys.end());
  std::vector<std::size_t> order(keys.size());
  for (std::size_t rank = 0; rank < keys.size(); ++rank) order[rank] = keys[rank].place;
  return order;
}

void RankRows(std::vector<SearchRow>& rows, RankBy key, std::optional<double> band) {
  // The keys are sorted with their places, and the rows then moved into
  // their ranks once: rows are large to swap.
  const std::vector<std::size_t> order = RankOrder(rows, key, band);
  // Row `order[r]` belongs at rank r: follow each cycle of the permutation,
  // moving every row once.
  std::vector<bool> placed(rows.size());
  for (std::size_t start = 0; start < rows.size(); ++start) {
    if (placed[start]) continue;
    SearchRow first = rows[start];
    std::size_t rank = start;
    while (order[rank] != start) {
      rows[rank] = rows[order[rank]];
      placed[rank] = true;
      rank = order[rank];
    }
    rows[rank] = first;
    placed[rank] = true;
  }
}

std::vector<SearchRow> RankedHead(std::span<const SearchRow> rows, RankBy key, std::size_t count,
                                  std::optional<double> band) {
  std::vector<RankKey> order = Keyed(rows, key, BandEdge(rows, key, band));
  const auto head = order.begin() + static_cast<std::ptrdiff_t>(std::min(count, order.size()));
  std::partial_sort(order.begin(), head, order.end());
  std::vector<SearchRow> ranked;
  ranked.reserve(static_cast<std::size_t>(head - order.begin()));
  for (auto at = order.begin(); at != head; ++at) ranked.push_back(rows[at->place]);
  return ranked;
}

bool RanksByLoss(RankBy key) {
  return key == RankBy::Ptot || key == RankBy::Pconv;
}

std::optional<double> LeastLoss(std::span<const SearchRow> rows, RankBy key) {
  std::optional<double> least;
  for (const SearchRow& row : rows)
    if (const double loss = Key(row, key); !std::isnan(loss) && (!least || loss < *least)) least = loss;
  return least;
}

double LossOverLeast(const SearchRow& row, RankBy key, double least) {
  return (Key(row, key) - least) / std::abs(least) * 100;
}

std::vector<SearchEdge> EdgesOf(const SearchPlan& plan, const SearchRow& row) {
  std::vector<SearchEdge> edges;
  const auto check = [&](const std::optional<SearchRange>& range, SearchEdge::Range which, double value,
                         double (*used)(double)) {
    if (!range || range->Count() < 2) return;
    const std::vector<double> values = range->Values();
    if (value == used(values.front())) edges.push_back({which, SearchEdge::End::lower, values.front()});
    if (value == used(values.back())) edges.push_back({which, SearchEdge::End::upper, values.back()});
  };
  check(plan.frequency, SearchEdge::Range::frequency, row.F, [](double f) { return f; });
  check(plan.ripple, SearchEdge::Range::ripple, row.ripple, [](double ripple) { return LimitedRipple(ripple); });
  return edges;
}

}  // namespace velmora
