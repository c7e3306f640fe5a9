/*
 * Runs one calculation as the window does. It clears every blanked control text and the two
 * tooltip pieces before Calculate, then presents results only on completion.
 */
#include "Presentation.h"

namespace velmora {

Outcome RunCalculation(DesignInputs& inputs, CoreGeometry& core, WorkingMaterial& material, DesignResults& results,
                       ControlTexts& texts, PresentationState& state, CalcObserver& observer) {
  for (const int id : BlankedControls()) texts[id].clear();
  // The tooltips themselves keep the last completed run's texts.
  state.inductanceFactor.clear();
  state.permeability.clear();
  const Outcome outcome = Calculate(inputs, core, material, results, texts, observer);
  // On any other outcome the blanked texts stay empty and the tooltips keep their earlier text.
  if (outcome == Outcome::Completed) PresentResults(results, inputs, texts, state);
  return outcome;
}

}  // namespace velmora
