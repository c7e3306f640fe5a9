// "Графики...": the figures of the window's design, calculated first as
// "Рассчитать!" calculates it.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Cp1251.h"
#include "DesignReport.h"
#include "Figure.h"
#include "MessageBoxes.h"
#include "PlotsDlg.h"
#include "VelmoraDlg.h"
#include "WindowIds.h"

namespace velmora {

void CVelmoraDlg::OnPlotsCommand() {
  Calculate();
  if (!CanDrawDesign(lastRun_.end.Kind(), results_, geometry_)) {
    // The stop has had its own message; this one says why no window follows.
    const Message message = FiguresNotDrawnMessage();
    MessageBoxes::Show(this, message.caption, message.text);
    Focus(wnd::kCalculate);
    return;
  }
  std::string name = ComposeDesignFileName();
  name.erase(name.size() - std::string_view(".sav").size());
  // The drawing needs the whole winding: a run stopped at the fit check has
  // the turns for the figures, but no winding that fits.
  std::optional<WindingInstructions> winding;
  if (lastRun_.end.Completed()) winding = Winding(results_, geometry_, OptionsOf(inputs_).ALtol);
  CPlotsDlg dialog(DesignFigure(results_, geometry_, *material_.row, inputs_.core), std::move(winding), std::move(name),
                   this);
  dialog.RunModal();
  Focus(wnd::kCalculate);
}

}  // namespace velmora
