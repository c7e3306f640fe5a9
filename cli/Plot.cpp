/*
 * Passes the run's stop kind, results, core and material row to the shared figure code, which
 * decides, draws and writes the SVG.
 */
#include "Plot.h"

#include "Figure.h"
#include "FigureSvg.h"

namespace velmora::cli {

bool CanPlot(const api::DesignRun& run) {
  return CanDrawDesign(run.stop ? std::optional(run.stop->kind) : std::nullopt, run.results, run.core);
}

std::string DesignPlot(const api::DesignRun& run) {
  return FigureSvg(DesignFigure(run.results, run.core, *run.material.row, run.inputs.core));
}

}  // namespace velmora::cli
