// One full calculation of the window's starting design on a T106 ring of -26,
// on numbers: the texts are converted once, outside the loop, as the core
// search does.

#include <benchmark/benchmark.h>

#include "Calculation.h"
#include "Presentation.h"

namespace velmora {
namespace {

void BM_StartingDesign(benchmark::State& state) {
  DesignInputs inputs;
  const Design design = ConvertInputs(inputs);
  CoreGeometry ring;
  ring.OD = 26.9;
  ring.ID = 14.5;
  ring.H = 11.1;
  ring.Ae = 66.7;
  ring.le = 61.1;
  const MaterialCurve& material = CatalogueCurve(*FindMaterial(inputs.mater));
  Calculation calc;  // reused, as a search reuses it
  for (auto _ : state) {
    calc.solved.reset();  // the whole calculation, the operating point included
    Calculate(design, ring, material, calc);
    benchmark::DoNotOptimize(calc.results.dT);
  }
  if (!calc.Completed()) state.SkipWithError("the starting design did not complete");
}
BENCHMARK(BM_StartingDesign);

}  // namespace
}  // namespace velmora
