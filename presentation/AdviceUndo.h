#pragma once
// What "Отменить подбор" gives back: the main window's inputs as they were
// before the adviser's design was applied.

#include <string>

#include "ControlIds.h"
#include "CoreGeometry.h"
#include "DesignInputs.h"
#include "Presentation.h"

namespace velmora {

struct AdviceUndo {
  DesignInputs inputs;       // with the core and the material they name
  CoreGeometry geometry;     // the ring calculated, which in add mode is the last one selected
  WorkingMaterial material;  // what a material name that matches no row keeps
  int addMode = 0;
  int coreIndex = -1;       // the list's row, which add mode comes back to
  std::string typedCore;    // in add mode, the new core's name as typed
  ControlTexts coreFields;  // the ring's fields, typed in add mode
  // The inputs as Apply's calculation left them: a calculation of any others
  // means the user has gone on from the applied design.
  DesignInputs applied;
};

}  // namespace velmora
