// "Помощь" and "О программе...": the dialogs 130 and 100.

#include "VelmoraDlg.h"

namespace velmora {

void CVelmoraDlg::OnHelpCommand() {}

void CVelmoraDlg::OnAboutCommand() {}

}  // namespace velmora
