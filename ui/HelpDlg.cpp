#include "HelpDlg.h"

#include "Files.h"
#include "MessageBoxes.h"
#include "WindowMessages.h"

namespace velmora {

CHelpDlg::CHelpDlg(QWidget* parent) : Dialog(kTemplateId, parent) {}

void CHelpDlg::OnInitDialog() {
  ReadError error{};
  const std::optional<std::string> bytes = ReadNamedFile(kFileName, &error, kSizeLimit);
  if (!bytes) {
    const Message message = HelpNotLoadedMessage(error.kind == ReadError::Kind::TooLarge, kSizeLimit);
    // Owned by the main window: this dialog is never shown.
    MessageBoxes::Show(parentWidget(), message.caption, message.text);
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
