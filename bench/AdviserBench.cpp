// The adviser's search over the shipped database, as the window runs it (on
// the CPUs the process may use, counting its progress, then ranked): the
// default search (52 rings × 14 materials × 1 to 3 rings) and the design
// space over 19 frequencies and 11 ripples. On a generated database of
// 200,000 rings in random order: the cores the adviser opens with, read from
// the database in one pass and sorted as the window lists them, and its
// search in one material.

#include <benchmark/benchmark.h>

#include "AdviserSearch.h"
#include "CoreDatabase.h"
#include "FileStore.h"
#include "LargeDatabase.h"
#include "Presentation.h"

namespace velmora {
namespace {

// The starting design on every core of `db` in every material.
SearchPlan PlanOn(const CoreDatabase& db) {
  SearchPlan plan;
  DesignInputs inputs;  // the starting design
  plan.design = ConvertInputs(inputs);
  plan.cores = AdviserCores(db);
  for (const CoreMaterial& m : MaterialCatalogue()) plan.materials.push_back(&m);
  return plan;
}

SearchPlan ShippedPlan() {
  CoreDatabase db;
  db.SetText(ReadWholeFile(VELMORA_SHIPPED_DB).value_or(""));
  return PlanOn(db);
}

const CoreDatabase& LargeDatabase() {
  static const CoreDatabase db = [] {
    CoreDatabase generated;
    generated.SetText(bench::LargeDatabaseText(200'000, true));
    return generated;
  }();
  return db;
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

// Once a lookup in the database's text per core, which took minutes.
void BM_AdviserCoresLargeDatabase(benchmark::State& state) {
  std::size_t cores = 0;
  for (auto _ : state) {
    const std::vector<SearchCore> read = AdviserCores(LargeDatabase());
    cores = read.size();
    benchmark::DoNotOptimize(read.data());
  }
  state.counters["cores"] = static_cast<double>(cores);
}
BENCHMARK(BM_AdviserCoresLargeDatabase)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every material on it is more designs than the adviser takes on: -26 and 1
// to 3 rings, 600,000 designs.
void BM_AdviserSearchLargeDatabase(benchmark::State& state) {
  SearchPlan plan = PlanOn(LargeDatabase());
  plan.materials = MaterialsMatching({"-26"});
  Run(state, plan);
}
BENCHMARK(BM_AdviserSearchLargeDatabase)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velmora
