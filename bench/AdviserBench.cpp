// The adviser's search over the shipped database, as the window runs it (on
// the machine's threads, counting its progress, then ranked): the default
// search (52 rings × 14 materials × 1 to 3 rings) and the design space over
// 19 frequencies and 11 ripples.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "AdviserSearch.h"
#include "CoreDatabase.h"
#include "FileStore.h"
#include "Presentation.h"
#include "TextCompare.h"

namespace velmora {
namespace {

SearchPlan ShippedPlan() {
  CoreDatabase db;
  db.SetText(ReadWholeFile(VELMORA_SHIPPED_DB).value_or(""));
  std::vector<std::string> names = db.EntryNames();
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return CompareIgnoringCase(a, b) < 0; });
  names.erase(std::unique(names.begin(), names.end()), names.end());
  SearchPlan plan;
  DesignInputs inputs;  // the starting design
  plan.design = ConvertInputs(inputs);
  for (std::string& name : names) {
    SearchCore core{std::move(name), {}};
    ControlTexts texts;
    db.ReadRing(core.name, texts, core.geometry);
    plan.cores.push_back(std::move(core));
  }
  for (const CoreMaterial& m : MaterialCatalogue()) plan.materials.push_back(&m);
  return plan;
}

void Run(benchmark::State& state, const SearchPlan& plan) {
  for (auto _ : state) {
    std::atomic<std::size_t> progress{0};
    SearchOutcome outcome = RunAdviserSearch(plan, progress, {});
    RankRows(outcome.rows, RankBy::Ptot);
    benchmark::DoNotOptimize(outcome.rows.data());
  }
  state.counters["designs"] = static_cast<double>(plan.Designs());
}

void BM_AdviserDefaultSearch(benchmark::State& state) {
  Run(state, ShippedPlan());
}
BENCHMARK(BM_AdviserDefaultSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AdviserDesignSpace(benchmark::State& state) {
  SearchPlan plan = ShippedPlan();
  plan.frequency = SearchRange{50, 500, 25};
  plan.ripple = SearchRange{10, 60, 5};
  Run(state, plan);
}
BENCHMARK(BM_AdviserDesignSpace)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velmora
