// "bench": {"what": "calculation" | "search", "runs": n} times n runs of the
// work inside the module, on the module's clock, so that a page's or node's
// call costs nothing of it: {"runs": n, "seconds": [each run's]}. The search
// is of the store's "BaseRingCores.txt".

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

template <class Work>
Json Time(Work& work, long long runs) {
  Json seconds = Json::array();
  for (long long run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    work.Run();
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return seconds;
}

void Bench(const Json& request, Json& reply) {
  const Json* runs = IntegerMember(request, "runs");
  if (runs == nullptr || runs->get<long long>() < 1 || runs->get<long long>() > 1'000'000)
    return Fail(reply, "\"runs\" is not a whole number from 1 to 1000000");
  const std::string* what = StringMember(request, "what");
  if (what != nullptr && *what == "calculation") {
    CalculationWork work;
    reply["seconds"] = Time(work, runs->get<long long>());
  } else if (what != nullptr && *what == "search") {
    CoreDatabase db;
    if (!db.Read()) return Fail(reply, "no \"BaseRingCores.txt\" to search");
    SearchWork work(db);
    reply["designs"] = work.Designs();
    reply["seconds"] = Time(work, runs->get<long long>());
  } else {
    return Fail(reply, "\"what\" is neither \"calculation\" nor \"search\"");
  }
  reply["runs"] = *runs;
}

const CommandRegistration registration("bench", Bench);

}  // namespace

}  // namespace velmora::web
