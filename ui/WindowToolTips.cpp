// The tips of the main window: tools on seven controls and nine rectangles,
// which the calculation rewrites.

#include "Labels.h"
#include "ToolTips.h"
#include "VelmoraDlg.h"
#include "WindowIds.h"
#include "WindowMessages.h"

namespace velmora {

void CVelmoraDlg::SetUpToolTips() {
  tips_ = new ToolTips(Client());
  tips_->SetDelays(100, 100, 30000);
  tips_->SetMaxWidth(250);
  tips_->SetBackground(QColor(255, 240, 160));

  for (const auto& [id, text] : ControlToolTips()) tips_->AddTool(Control(id), text);

  // The two value tools reach 270 pixels left of the value's right edge, so
  // they cover the row's label too.
  auto widened = [this](int id) {
    const QRect r = Control(id)->geometry();
    return QRect(QPoint(r.x() + r.width() - 270, r.top()), r.bottomRight());
  };
  tips_->AddRectTool(ctl::kL, widened(ctl::kL), label::kPermeability);
  tips_->AddRectTool(ctl::kBpk, widened(ctl::kBpk), label::kAcFlux);
  // The refinements' values on the loss and temperature rows, and what the
  // current limit, the current density and the core loss leave unsaid: no
  // text, no tip, until a calculation gives one.
  for (const int id : {ctl::kPw, ctl::kPtot, ctl::kDT, ctl::kIlimit, ctl::kJmax, ctl::kPcore})
    tips_->AddRectTool(id, widened(id), {});
  const QRect currents = Control(ctl::kIpkUmin)->geometry().united(Control(ctl::kIpkUmax)->geometry());
  tips_->AddRectTool(ctl::kIpkUmin, currents, label::kRmsCurrents);
}

}  // namespace velmora
