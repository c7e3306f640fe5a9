// "bench": {"what": "calculation" | "search", "runs": n} times n runs of the
// work inside the module, on the module's clock, so that a page's or node's
// call costs nothing of it: {"total": seconds, "seconds": [each run's],
// "runs": n}. The search is of the store's "BaseRingCores.txt".

#include "ModuleBench.h"

#include <chrono>

#include "Command.h"
#include "Presentation.h"
#include "SweepRun.h"

namespace velmora::web {

namespace {

class Silent : public CalcObserver {
 public:
  void Notice(const Message&) override {}
  void Stop(StopKind, const Message&, Refresh) override {}
};

}  // namespace

struct CalculationWork::State {
  Silent window;
  WorkingMaterial material;
  PresentationState presentation;
  DesignResults results;
  ControlTexts texts;
};

CalculationWork::CalculationWork() : state_(std::make_unique<State>()) {}

CalculationWork::~CalculationWork() = default;

bool CalculationWork::Run() {
  DesignInputs inputs;
  CoreGeometry ring{26.9, 14.5, 11.1, 66.7, 61.1};
  State& s = *state_;
  return RunCalculation(inputs, ring, s.material, s.results, s.texts, s.presentation, s.window).Completed();
}

struct SearchWork::State {
  SearchPlan plan;
};

SearchWork::SearchWork(const CoreDatabase& db) : state_(std::make_unique<State>()) {
  SearchPlan& plan = state_->plan;
  DesignInputs inputs;
  plan.design = ConvertInputs(inputs);
  plan.cores = api::SweepCores(db);
  plan.materials = MaterialsMatching({});
  plan.maxRings = 3;
}

SearchWork::~SearchWork() = default;

std::size_t SearchWork::Run() {
  SearchOutcome outcome = RunSearch(state_->plan, 1);
  RankRows(outcome.rows, RankBy::Ptot);
  return outcome.Completed();
}

std::size_t SearchWork::Designs() const {
  return state_->plan.Designs();
}

namespace {

// Each run's seconds, and all of them together: a browser's clock may be
// too coarse for one calculation, never for a thousand.
template <class Work>
void Time(Work& work, long long runs, Json& reply) {
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  Json each = Json::array();
  const auto first = Clock::now();
  for (long long run = 0; run < runs; ++run) {
    const auto start = Clock::now();
    work.Run();
    each.push_back(seconds(Clock::now() - start));
  }
  reply["total"] = seconds(Clock::now() - first);
  reply["seconds"] = std::move(each);
}

void Bench(const Json& request, Json& reply) {
  const Json* runs = IntegerMember(request, "runs");
  if (runs == nullptr || runs->get<long long>() < 1 || runs->get<long long>() > 1'000'000)
    return Fail(reply, "\"runs\" is not a whole number from 1 to 1000000");
  const std::string* what = StringMember(request, "what");
  if (what != nullptr && *what == "calculation") {
    CalculationWork work;
    Time(work, runs->get<long long>(), reply);
  } else if (what != nullptr && *what == "search") {
    CoreDatabase db;
    if (!db.Read()) return Fail(reply, "no \"BaseRingCores.txt\" to search");
    SearchWork work(db);
    reply["designs"] = work.Designs();
    Time(work, runs->get<long long>(), reply);
  } else {
    return Fail(reply, "\"what\" is neither \"calculation\" nor \"search\"");
  }
  reply["runs"] = *runs;
}

const CommandRegistration registration("bench", Bench);

}  // namespace

}  // namespace velmora::web
