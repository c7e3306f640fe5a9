#include "HelpDlg.h"

#include "Cp1251.h"
#include "Files.h"
#include "MessageBoxes.h"
#include "NumberText.h"

namespace velmora {

CHelpDlg::CHelpDlg(QWidget* parent) : Dialog(kTemplateId, parent) {}

void CHelpDlg::OnInitDialog() {
  ReadError error{};
  const std::optional<std::string> bytes = ReadNamedFile(kFileName, &error, kSizeLimit);
  if (!bytes) {
    std::string text(error.kind == ReadError::Kind::TooLarge
                         ? std::string("Файл \"ReadMe.txt\" больше "_w) + FormatInt(kSizeLimit >> 20) +
                               std::string(" МБ."_w)
                         : std::string("В папке с программой отсутствует файл \"ReadMe.txt\"."_w));
    text += "\nПомощь не загружена"_w;
    // Owned by the main window: this dialog is never shown.
    MessageBoxes::Show(parentWidget(), "Ошибка!"_w, text);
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
