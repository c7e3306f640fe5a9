// The module's measured work natively, to set beside what its "bench"
// command measures of the same code in the browser or under node: one
// calculation as the window runs it, and the search of the shipped database
// on one thread, as the browser has no other.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "CoreDatabase.h"
#include "ModuleBench.h"

namespace velmora::web {
namespace {

void BM_ModuleCalculation(benchmark::State& state) {
  CalculationWork work;
  for (auto _ : state) benchmark::DoNotOptimize(work.Run());
}
BENCHMARK(BM_ModuleCalculation);

void BM_ModuleSearchShippedDatabase(benchmark::State& state) {
  // Read past storage, whose store is the module's in memory.
  std::ifstream file(VELMORA_SHIPPED_DB, std::ios::binary);
  CoreDatabase db;
  db.SetText({std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
  SearchWork work(db);
  for (auto _ : state) benchmark::DoNotOptimize(work.Run());
  state.counters["designs"] = static_cast<double>(work.Designs());
}
BENCHMARK(BM_ModuleSearchShippedDatabase)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velmora::web
