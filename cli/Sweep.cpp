#include "Sweep.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <tuple>
#include <unordered_set>

#include "CoreChoice.h"
#include "Formulas.h"
#include "Presentation.h"
#include "TextCompare.h"

namespace velmora::cli {

namespace {

// How a design ended: this, or the StopKind of its stop.
constexpr signed char kCompleted = -1;

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at)
    if (StartsWithIgnoringCase(text.substr(at), part)) return true;
  return false;
}

// What every design of a plan shares, worked out once: the design's numbers
// and the curves of the materials, each as a single run finds it by name.
struct Prepared {
  Design design;
  std::vector<const MaterialCurve*> curves;

  explicit Prepared(const SweepPlan& plan) {
    DesignInputs inputs = plan.design;
    design = ConvertInputs(inputs);
    for (const CoreMaterial* m : plan.materials) {
      const CoreMaterial* named = FindMaterial(m->displayName);
      curves.push_back(&CatalogueCurve(named ? *named : *WorkingMaterial().row));
    }
  }
};

// Design i of the plan: cores outermost, stacks innermost. `calc` is the
// thread's own, reused from design to design.
signed char CalculateDesign(const SweepPlan& plan, const Prepared& prepared, std::size_t i, Calculation& calc,
                            SweepRow& row) {
  const auto rings = static_cast<std::size_t>(plan.maxRings);
  const std::size_t core = i / (plan.materials.size() * rings);
  const std::size_t material = i / rings % plan.materials.size();
  const int stack = static_cast<int>(i % rings) + 1;

  Design design = prepared.design;
  design.rings = stack;
  Calculate(design, plan.cores[core].geometry, *prepared.curves[material], calc);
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

double SortValue(const SweepRow& row, SweepSort sort) {
  switch (sort) {
    case SweepSort::Ptot:
      return row.Ptot;
    case SweepSort::dT:
      return row.dT;
    case SweepSort::volume:
      return row.volume;
    case SweepSort::N:
      return row.N;
  }
  return row.Ptot;
}

}  // namespace

std::vector<SweepCore> SweepCores(const CoreDatabase& db) {
  std::vector<SweepCore> cores;
  // A repeated name loads its first entry, as in the window: one design is enough.
  std::unordered_set<std::string> seen;
  for (auto& name : SortedCoreNames(db)) {
    if (!seen.insert(name).second) continue;
    CoreGeometry geometry;
    ControlTexts texts;
    db.ReadRing(name, texts, geometry);
    cores.push_back({std::move(name), geometry});
  }
  return cores;
}

std::vector<const CoreMaterial*> SweepMaterials(const std::vector<std::string>& parts) {
  std::vector<const CoreMaterial*> chosen;
  for (const auto& row : MaterialCatalogue())
    if (parts.empty() || std::any_of(parts.begin(), parts.end(), [&](const std::string& part) {
          return ContainsIgnoringCase(row.displayName, part);
        }))
      chosen.push_back(&row);
  return chosen;
}

struct SweepThreads::Job {
  const SweepPlan& plan;
  const Prepared& prepared;
  std::vector<SweepRow>& rows;  // one per design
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
        ends[i] = CalculateDesign(plan, prepared, i, calc, rows[i]);
  }
};

SweepThreads::SweepThreads(unsigned threads) {
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  helpers_.reserve(threads - 1);
  for (unsigned t = 1; t < threads; ++t) helpers_.emplace_back([this] { Help(); });
}

SweepThreads::~SweepThreads() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  wake_.notify_all();
  helpers_.clear();  // joins
}

void SweepThreads::Help() {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [this] { return job_ != nullptr || closed_; });
  Job* job = job_;
  lock.unlock();
  if (job) job->Work();
}

SweepOutcome SweepThreads::Run(const SweepPlan& plan) {
  const std::size_t designs = plan.Designs();
  // One row per design, compacted in place afterwards: fresh pages are dear
  // next to a calculation of a few microseconds.
  std::vector<SweepRow> rows(designs);
  std::vector<signed char> ends(designs);
  const Prepared prepared(plan);
  Job job{plan, prepared, rows, ends};
  {
    std::lock_guard lock(mutex_);
    job_ = &job;
  }
  wake_.notify_all();
  job.Work();
  helpers_.clear();  // joins: every design is done
  job_ = nullptr;

  SweepOutcome outcome;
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

SweepOutcome RunSweep(const SweepPlan& plan, unsigned threads) {
  return SweepThreads(threads).Run(plan);
}

void RankRows(std::vector<SweepRow>& rows, SweepSort sort) {
  // A total order, so that std::sort needs no buffer and the result is still
  // the same on every run.
  std::sort(rows.begin(), rows.end(), [sort](const SweepRow& a, const SweepRow& b) {
    const double x = SortValue(a, sort), y = SortValue(b, sort);
    if (std::isnan(x) != std::isnan(y)) return std::isnan(y);
    if (x != y && !std::isnan(x)) return x < y;
    return std::tie(a.core, a.material, a.rings) < std::tie(b.core, b.material, b.rings);
  });
}

}  // namespace velmora::cli
