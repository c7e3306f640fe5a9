#include "HelpDlg.h"

#include "Cp1251.h"
#include "Files.h"
#include "MessageBoxes.h"

namespace velmora {

CHelpDlg::CHelpDlg(QWidget* parent) : Dialog(kTemplateId, parent) {}

void CHelpDlg::OnInitDialog() {
  const std::optional<std::string> bytes = ReadNamedFile(kFileName);
  if (!bytes) {
    // Owned by the main window: this dialog is never shown.
    MessageBoxes::Show(parentWidget(), "Ошибка!"_w,
                       "В папке с программой отсутствует файл \"ReadMe.txt\".\nПомощь не загружена"_w);
    EndDialog(kCancel);
    return;
  }
  helpText_ = TextUpToNul(*bytes);  // whole, however long
  Dialog::OnInitDialog();
}

void CHelpDlg::Exchange(bool save) {
  if (!save) SetText(kTextField, helpText_);  // read-only: nothing to read back
}

}  // namespace velmora
