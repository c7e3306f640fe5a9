// "Графики": the figures of the main window's design, calculated as
// velmora-calc calculates it, as the same SVG document as velmora-calc
// --plot writes, and the drawing of its winding when the run completed.

#include <string>
#include <string_view>
#include <utility>

#include "AdviserDesign.h"
#include "Command.h"
#include "DesignFile.h"
#include "DesignReport.h"
#include "Encoding.h"
#include "Presentation.h"
#include "WindingDrawing.h"

namespace velmora::web {

namespace {

// The drawing's size in the page, as the figure's: the width of the figure.
constexpr double kDrawingWidth = 800, kDrawingHeight = 600;

Json BoxJson(const Message& message) {
  return {{"caption", Utf8FromCp1251(message.caption)}, {"text", Utf8FromCp1251(message.text)}};
}

void Plots(const Json& request, Json& reply) {
  auto calculated = CalculatedDesign(request);
  if (auto* problem = std::get_if<std::string>(&calculated)) return Fail(reply, *problem);
  const api::DesignRun& run = std::get<api::DesignRun>(calculated);
  if (!api::CanPlot(run)) {
    // The stop's own message first, as "Рассчитать!" shows it, then why no window follows.
    Json boxes = Json::array();
    if (run.stop) boxes.push_back(BoxJson(run.stop->message));
    boxes.push_back(BoxJson(FiguresNotDrawnMessage()));
    reply["boxes"] = std::move(boxes);
    return;
  }
  std::string name = ComposeDesignFileName(run.inputs.core, run.inputs.mater, run.inputs.F, run.inputs.Umin,
                                           run.inputs.U2, run.inputs.I2);
  name.erase(name.size() - std::string_view(".sav").size());
  reply["figure"] = api::DesignPlot(run);
  reply["figureTitle"] = Utf8FromCp1251(report_label::kFigures);
  reply["figureFile"] = Utf8FromCp1251(name) + ".svg";
  // The drawing needs the whole winding: a run stopped at the fit check has
  // the turns for the figures, but no winding that fits.
  if (run.end.Completed()) {
    const WindingInstructions winding = Winding(run.results, run.core, OptionsOf(run.inputs).ALtol);
    reply["drawing"] = WindingSvg(winding, report_label::kDrawing, kDrawingWidth, kDrawingHeight);
    reply["drawingTitle"] = Utf8FromCp1251(report_label::kDrawing);
    reply["drawingFile"] = Utf8FromCp1251(name + std::string(report_label::kDrawingFileSuffix)) + ".svg";
  }
}

const CommandRegistration kPlots("plots", Plots);

}  // namespace

}  // namespace velmora::web
