// One full calculation of the window's starting design on a T106 ring of -26:
// on numbers, the texts converted once outside the loop as the core search
// does, plainly and with every calculation option on; and as the window runs
// it, from its texts to its result texts.

#include <benchmark/benchmark.h>

#include "Calculation.h"
#include "Presentation.h"

namespace velmora {
namespace {

// The whole calculation of the design of `inputs`, the operating point
// included.
void CalculateOnNumbers(benchmark::State& state, DesignInputs inputs) {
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

void BM_StartingDesign(benchmark::State& state) {
  CalculateOnNumbers(state, DesignInputs{});
}
BENCHMARK(BM_StartingDesign);

// Every calculation option on: Dowell's factors at fifty harmonics in each of
// the five temperature rounds are most of what they add.
void BM_StartingDesignWithEveryOption(benchmark::State& state) {
  DesignInputs inputs;
  inputs.ALtol = "8";
  inputs.Ta = "40";
  inputs.acloss = inputs.lossfit = 1;
  inputs.tsw = "50";
  CalculateOnNumbers(state, inputs);
}
BENCHMARK(BM_StartingDesignWithEveryOption);

class SilentWindow : public CalcObserver {
 public:
  void Notice(const Message&) override {}
  void Stop(StopKind, const Message&, Refresh) override {}
};

void BM_StartingDesignInTheWindow(benchmark::State& state) {
  SilentWindow window;
  WorkingMaterial material;
  PresentationState presentation;
  DesignResults results;
  ControlTexts texts;
  for (auto _ : state) {
    DesignInputs inputs;
    CoreGeometry ring{26.9, 14.5, 11.1, 66.7, 61.1};
    benchmark::DoNotOptimize(RunCalculation(inputs, ring, material, results, texts, presentation, window));
  }
}
BENCHMARK(BM_StartingDesignInTheWindow);

}  // namespace
}  // namespace velmora
