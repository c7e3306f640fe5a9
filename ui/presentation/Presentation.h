#pragma once
// Turning a calculation's numbers into the window's texts: pure formatting,
// shared by the window and the batch tool.

#include <string>
#include <vector>

#include "Calculation.h"

namespace velmora {

// What the presentation keeps besides the control texts: the pieces the two
// tooltips are built from and the tooltips themselves. The tooltips keep the
// last completed calculation's texts.
struct PresentationState {
  std::string inductanceFactor;  // AL × 1000, "%.1f"
  std::string permeability;      // mu, "%.1f"
  std::string acFlux;            // Bac, "%.3f"
  std::string tip1037;           // starts as the tool's starting text
  std::string tip1043;
  PresentationState();
};

// The result texts and unit labels that every calculation blanks first (the
// resistance unit 1017 is not among them).
const std::vector<int>& BlankedControls();

// Writes every result text, the Unas rewrite (rds = 1) and the two tooltips
// of a completed calculation.
void PresentResults(const DesignResults& results, DesignInputs& inputs, ControlTexts& texts, PresentationState& state);

// One whole calculation as the window runs it: blanks the result texts, runs
// the stages, and presents the results when the run completes.
Outcome RunCalculation(DesignInputs& inputs, CoreGeometry& core, WorkingMaterial& material, DesignResults& results,
                       ControlTexts& texts, PresentationState& state, CalcObserver& observer);

}  // namespace velmora
