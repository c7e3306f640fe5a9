/*
 * Fills the list with the current folder's design names at opening; selecting an entry copies it
 * into fileName and shows it in the name field, and OK or a double click ends the dialog with the
 * selected entry.
 */
#include "OpenFileDlg.h"

#include "Binding.h"
#include "Files.h"

namespace velmora {

COpenFileDlg::COpenFileDlg(QWidget* parent) : Dialog(kTemplateId, parent) {}

void COpenFileDlg::OnInitDialog() {
  for (const std::string& name : ListDesignFileNames()) AddItem(kFileList, name);  // the list sorts them
  Dialog::OnInitDialog();  // the template's placeholder gives way to the empty name
}

void COpenFileDlg::OnCommand(int id) {
  if (id == kOk)
    OpenSelected();
  else
    Dialog::OnCommand(id);
}

void COpenFileDlg::OnNotify(int id, Notification notification) {
  // Notifications of other controls are ignored.
  if (id != kFileList) return;
  if (notification == Notification::DoubleClicked) {
    OpenSelected();
  } else if (notification == Notification::SelectionChanged) {
    const int index = Selection(kFileList);
    // A cleared selection leaves fileName as it was.
    if (index < 0) return;
    fileName = ItemText(kFileList, index);
    UpdateData(false);
  }
}

void COpenFileDlg::Exchange(bool save) {
  static const Binding<COpenFileDlg> table[] = {
      {kChosenName, [](COpenFileDlg& d, int) -> std::string& { return d.fileName; }},
  };
  Transfer<COpenFileDlg>(*this, *this, table, save);
}

void COpenFileDlg::OpenSelected() {
  const int index = Selection(kFileList);
  if (index < 0) return;
  // The name comes from the list's selection, not from the name field.
  fileName = ItemText(kFileList, index);
  EndDialog(kOk);
}

}  // namespace velmora
