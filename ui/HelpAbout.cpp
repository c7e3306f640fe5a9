// "Помощь" and "О программе...": the dialogs 130 and 100, from the menu bar.

#include "AboutDlg.h"
#include "HelpDlg.h"
#include "VelmoraDlg.h"

namespace velmora {

void CVelmoraDlg::OnHelpCommand() {
  CHelpDlg dialog(this);
  dialog.RunModal();
}

void CVelmoraDlg::OnAboutCommand() {
  CAboutDlg dialog(this);
  dialog.RunModal();
}

}  // namespace velmora
