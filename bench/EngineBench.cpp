// One full calculation of the window's starting design on a T106 ring of -26.

#include <benchmark/benchmark.h>

#include "Calculation.h"

namespace velmora {
namespace {

class SilentObserver : public CalcObserver {
 public:
  void Notice(const Message&) override {}
  void Stop(StopKind, const Message&, Refresh) override {}
};

void BM_StartingDesign(benchmark::State& state) {
  SilentObserver observer;
  WorkingMaterial material;
  for (auto _ : state) {
    DesignInputs inputs;
    CoreGeometry core;
    core.OD = 26.9;
    core.ID = 14.5;
    core.H = 11.1;
    core.Ae = 66.7;
    core.le = 61.1;
    DesignResults results;
    ControlTexts texts;
    benchmark::DoNotOptimize(Calculate(inputs, core, material, results, texts, observer));
    benchmark::DoNotOptimize(results.dT);
  }
}
BENCHMARK(BM_StartingDesign);

}  // namespace
}  // namespace velmora
