#pragma once
// The design calculation: inputs in, results and messages out, no window.

#include <string>

#include "ControlIds.h"
#include "CoreGeometry.h"
#include "DesignInputs.h"
#include "DesignResults.h"
#include "Materials.h"

namespace velmora {

// A message box the calculation asks its caller to show (Windows-1251).
struct Message {
  std::string caption;
  std::string text;
};

enum class StopKind { Validation, OutputTooLow, OutputTooHigh, FieldTooHigh, NoFit };

// When the window shows the stored texts relative to the stop message.
enum class Refresh { BeforeMessage, AfterMessage };

// Receives, in order, what the window must do during a run. Texts written so
// far are already in the caller's DesignInputs and ControlTexts when a call
// arrives, so refreshing the window from them shows the right state.
class CalcObserver {
 public:
  virtual ~CalcObserver() = default;
  // A notice; the run goes on after the box is closed.
  virtual void Notice(const Message& message) = 0;
  // The run ends with this message.
  virtual void Stop(StopKind kind, const Message& message, Refresh refresh) = 0;
};

enum class Outcome { Completed, Stopped };

// The one state carried between calculations: the working copy of the
// material last found by name. Before any row is found it holds row 3 (-26).
struct WorkingMaterial {
  CoreMaterial row = MaterialCatalogue()[2];
};

// Runs the stages of one calculation up to and including the winding losses
// (everything but the final presentation of results): converts the input
// texts (commas become points in `inputs` itself), limits the ripple, checks
// the inputs, and fills `results`. Texts the stages rewrite go into `inputs`
// (Irip, rings, dprov) and `texts` (An 1031, Ve 1046, ripple percentages
// 1148/1152). `core` must hold the selected ring's OD..le; `rings` is taken
// from inputs.rings.
Outcome Calculate(DesignInputs& inputs, CoreGeometry& core, WorkingMaterial& material, DesignResults& results,
                  ControlTexts& texts, CalcObserver& observer);

}  // namespace velmora
