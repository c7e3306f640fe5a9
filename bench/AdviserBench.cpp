// The adviser's search over the shipped database, as the window asks for it:
// the default search (52 rings × 14 materials × 1 to 3 rings) and the design
// space over 19 frequencies and 11 ripples.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "AdviserSearch.h"
#include "CoreDatabase.h"
#include "FileStore.h"
#include "TextCompare.h"

namespace velmora {
namespace {

AdviserRequest ShippedRequest() {
  CoreDatabase db;
  db.SetText(ReadWholeFile(VELMORA_SHIPPED_DB).value_or(""));
  std::vector<std::string> names = db.EntryNames();
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return CompareIgnoringCase(a, b) < 0; });
  names.erase(std::unique(names.begin(), names.end()), names.end());
  AdviserRequest request;  // the starting design
  for (std::string& name : names) {
    AdviserCore core{std::move(name), {}};
    ControlTexts texts;
    db.ReadRing(core.name, texts, core.geometry);
    request.cores.push_back(std::move(core));
  }
  for (const CoreMaterial& m : MaterialCatalogue()) request.materials.push_back(&m);
  return request;
}

void Run(benchmark::State& state, const AdviserRequest& request) {
  for (auto _ : state) {
    std::atomic<std::size_t> progress{0};
    const AdviserResult result = RunAdviserSearch(request, progress, {});
    benchmark::DoNotOptimize(result.rows.data());
  }
  state.counters["designs"] = static_cast<double>(request.Designs());
}

void BM_AdviserDefaultSearch(benchmark::State& state) {
  Run(state, ShippedRequest());
}
BENCHMARK(BM_AdviserDefaultSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AdviserDesignSpace(benchmark::State& state) {
  AdviserRequest request = ShippedRequest();
  request.frequency = SearchRange{50, 500, 25};
  request.ripple = SearchRange{10, 60, 5};
  Run(state, request);
}
BENCHMARK(BM_AdviserDesignSpace)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace velmora
