// "Параметры расчета...": the design's calculation options, applied and
// calculated on OK; and the caption that names them while they are in force.

#include <QString>

#include "Materials.h"
#include "OptionsDlg.h"
#include "QtText.h"
#include "VelmoraDlg.h"
#include "WindowIds.h"

namespace velmora {

void CVelmoraDlg::OnOptionsCommand() {
  UpdateData(true);
  const CoreMaterial* row = FindMaterial(inputs_.mater);
  COptionsDlg dialog(inputs_, row != nullptr ? MakersALTolerance(*row) : 0, this);
  if (dialog.RunModal() == kOk) {
    dialog.ApplyTo(inputs_);
    Calculate();
  }
  Focus(wnd::kCalculate);
}

void CVelmoraDlg::ShowOptionsInForce() {
  QString title = QString::fromStdString(Template().caption);
  if (const std::string options = OptionsInForce(OptionsOf(inputs_)); !options.empty())
    title += QStringLiteral(" \u2014 ") + ToQString(options);
  setWindowTitle(title);
}

}  // namespace velmora
