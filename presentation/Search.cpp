#include "Search.h"

#include <algorithm>
#include <atomic>
#include <cmath>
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

// Design i of the plan: cores outermost, stacks innermost. `calc` is the
// thread's own, reused from design to design, so that the converter's
// operating point is solved once.
signed char CalculateDesign(const SearchPlan& plan, std::size_t i, Calculation& calc, SearchRow& row) {
  const auto rings = static_cast<std::size_t>(plan.maxRings);
  const std::size_t core = i / (plan.materials.size() * rings);
  const std::size_t material = i / rings % plan.materials.size();
  const int stack = static_cast<int>(i % rings) + 1;

  Design design = plan.design;
  design.rings = stack;
  Calculate(design, plan.cores[core].geometry, CatalogueCurve(*plan.materials[material]), calc);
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
  std::vector<SearchRow>& rows;  // one per design
  std::vector<signed char>& ends;
  std::atomic<std::size_t> next{0};

  // Designs are handed out in small batches so that a thread that drew fast
  // stops does not sit idle at the end.
  void Work() {
    constexpr std::size_t kBatch = 16;
    const std::size_t designs = rows.size();
    Calculation calc;
    for (std::size_t start; (start = next.fetch_add(kBatch)) < designs;)
      for (std::size_t i = start; i < std::min(start + kBatch, designs); ++i)
        ends[i] = CalculateDesign(plan, i, calc, rows[i]);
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
  Job job{plan, rows, ends};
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
  // The keys are sorted with their places, then the rows moved once: rows are
  // large to swap. The places break ties, so the order is the same on every
  // run; rows come in the plan's order.
  std::vector<std::pair<double, std::size_t>> order(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) order[i] = {Key(rows[i], key), i};
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    if (std::isnan(a.first) != std::isnan(b.first)) return std::isnan(b.first);
    if (a.first != b.first && !std::isnan(a.first)) return a.first < b.first;
    return a.second < b.second;
  });
  std::vector<SearchRow> ranked;
  ranked.reserve(rows.size());
  for (const auto& [value, place] : order) ranked.push_back(rows[place]);
  rows = std::move(ranked);
}

}  // namespace velmora
