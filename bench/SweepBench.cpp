// The core search over the shipped database: 52 rings × 14 materials × 1 to 3
// rings, on one thread and on every hardware thread, and the whole command
// in-process (database read, sweep, ranking and table).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <ostream>
#include <streambuf>
#include <thread>

#include "Cli.h"
#include "CoreDatabase.h"
#include "FileStore.h"
#include "Presentation.h"
#include "Search.h"
#include "Sweep.h"

namespace velmora {
namespace {

// The starting design on every core of the shipped database, every material
// and stacks of 1 to 3 rings.
SearchPlan ShippedPlan() {
  CoreDatabase db;
  db.SetText(ReadWholeFile(VELMORA_SHIPPED_DB).value_or(""));
  SearchPlan plan;
  DesignInputs inputs;
  plan.design = ConvertInputs(inputs);
  plan.cores = cli::SweepCores(db);
  plan.materials = MaterialsMatching({});
  plan.maxRings = 3;
  return plan;
}

void BM_SweepShippedDatabase(benchmark::State& state) {
  const auto plan = ShippedPlan();
  const auto threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    auto outcome = RunSearch(plan, threads);
    RankRows(outcome.completed, RankBy::Ptot);
    benchmark::DoNotOptimize(outcome.completed.data());
  }
  state.counters["designs"] = static_cast<double>(plan.Designs());
  state.counters["per_design"] = benchmark::Counter(
      static_cast<double>(plan.Designs()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SweepShippedDatabase)
    ->Arg(1)
    ->Arg(static_cast<long>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

void BM_SweepCommand(benchmark::State& state) {
  NullBuffer null;
  std::ostream out(&null);
  for (auto _ : state) benchmark::DoNotOptimize(cli::RunCalc({"--sweep", "--db", VELMORA_SHIPPED_DB}, out, out));
}
BENCHMARK(BM_SweepCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velmora
