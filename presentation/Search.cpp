#include "Search.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>

#include "Formulas.h"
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

// One design of the plan. `calc` is the thread's own, reused from design to
// design, so that the converter's operating point is solved once.
signed char CalculateDesign(const SearchPlan& plan, std::span<const MaterialCurve* const> curves, std::size_t core,
                            std::size_t material, int stack, Calculation& calc, SearchRow& row) {
  Design design = plan.design;
  design.rings = stack;
  Calculate(design, plan.cores[core].geometry, *curves[material], calc);
  if (!calc.Completed()) return static_cast<signed char>(KindOf(calc.stop));
  const DesignResults& r = calc.results;
  row = {core,
         material,
         stack,
         r.N,
         r.L,
         r.L0,
         r.Bpk,
         r.Bac,
         r.Ns,
         r.dw,
         r.fill,
         r.Jmax,
         r.Pcore,
         r.Pw,
         r.Ptot,
         r.dT,
         r.ODw,
         r.Hw,
         WoundVolume(r.ODw, r.Hw)};
  return kCompleted;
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

}  // namespace

std::vector<const CoreMaterial*> MaterialsMatching(const std::vector<std::string>& parts) {
  std::vector<const CoreMaterial*> chosen;
  for (const auto& row : MaterialCatalogue())
    if (parts.empty() || std::any_of(parts.begin(), parts.end(), [&](const std::string& part) {
          return ContainsIgnoringCase(row.displayName, part);
        }))
      chosen.push_back(&row);
  return chosen;
}

struct SearchThreads::Job {
  const SearchPlan& plan;
  std::vector<const MaterialCurve*> curves;  // of plan.materials
  std::vector<SearchRow>& rows;              // one per design
  std::vector<signed char>& ends;
  std::atomic<std::size_t> next{0};

  // Designs are handed out in small batches so that a thread that drew fast
  // stops does not sit idle at the end.
  void Work() {
    constexpr std::size_t kBatch = 16;
    const std::size_t designs = rows.size();
    Calculation calc;
    const std::size_t materials = plan.materials.size(), rings = static_cast<std::size_t>(plan.maxRings);
    for (std::size_t start; (start = next.fetch_add(kBatch)) < designs;) {
      // Calculated core by core, stack by stack, material by material, so that
      // designs in a row share their winding's layout; the plan's order (its
      // index i) has the stacks innermost.
      std::size_t core = start / (materials * rings), stack = start / materials % rings, material = start % materials;
      for (std::size_t k = start; k < std::min(start + kBatch, designs); ++k) {
        const std::size_t i = (core * materials + material) * rings + stack;
        ends[i] = CalculateDesign(plan, curves, core, material, static_cast<int>(stack) + 1, calc, rows[i]);
        if (++material == materials) {
          material = 0;
          if (++stack == rings) stack = 0, ++core;
        }
      }
    }
  }
};

SearchThreads::SearchThreads(unsigned threads) {
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  helpers_.reserve(threads - 1);
  for (unsigned t = 1; t < threads; ++t) helpers_.emplace_back([this] { Help(); });
}

SearchThreads::~SearchThreads() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  wake_.notify_all();
  helpers_.clear();  // joins
}

void SearchThreads::Help() {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [this] { return job_ != nullptr || closed_; });
  Job* job = job_;
  lock.unlock();
  if (job) job->Work();
}

SearchOutcome SearchThreads::Run(const SearchPlan& plan) {
  const std::size_t designs = plan.Designs();
  // One row per design, compacted in place afterwards: fresh pages are dear
  // next to a calculation of a few microseconds.
  std::vector<SearchRow> rows(designs);
  std::vector<signed char> ends(designs);
  Job job{plan, {}, rows, ends};
  for (const CoreMaterial* m : plan.materials) job.curves.push_back(&CatalogueCurve(*m));
  {
    std::lock_guard lock(mutex_);
    job_ = &job;
  }
  wake_.notify_all();
  job.Work();
  helpers_.clear();  // joins: every design is done
  job_ = nullptr;

  SearchOutcome outcome;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < designs; ++i) {
    if (ends[i] == kCompleted)
      rows[kept++] = rows[i];
    else
      ++outcome.stopped[static_cast<std::size_t>(ends[i])];
  }
  rows.resize(kept);
  outcome.completed = std::move(rows);
  return outcome;
}

SearchOutcome RunSearch(const SearchPlan& plan, unsigned threads) {
  return SearchThreads(threads).Run(plan);
}

void RankRows(std::vector<SearchRow>& rows, RankBy key) {
  // The keys are sorted with their places, as integers that order as the
  // numbers do (NaN last, −0 as 0), and the rows then moved into their ranks
  // once: rows are large to swap. The places break ties, so the order is the
  // same on every run; rows come in the plan's order.
  std::vector<std::pair<std::uint64_t, std::size_t>> order(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) order[i] = {SortCode(Key(rows[i], key)), i};
  std::sort(order.begin(), order.end());
  // Row `order[r].second` belongs at rank r: follow each cycle of the
  // permutation, moving every row once.
  std::vector<bool> placed(rows.size());
  for (std::size_t start = 0; start < rows.size(); ++start) {
    if (placed[start]) continue;
    SearchRow first = rows[start];
    std::size_t rank = start;
    while (order[rank].second != start) {
      rows[rank] = rows[order[rank].second];
      placed[rank] = true;
      rank = order[rank].second;
    }
    rows[rank] = first;
    placed[rank] = true;
  }
}

}  // namespace velmora
