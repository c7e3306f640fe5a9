/*
 * The name field and fileName are exchanged through Transfer, in the direction that save gives.
 */
#include "SaveFileDlg.h"

#include "Binding.h"

namespace velmora {

CSaveFileDlg::CSaveFileDlg(QWidget* parent) : Dialog(kTemplateId, parent) {}

void CSaveFileDlg::Exchange(bool save) {
  static const Binding<CSaveFileDlg> table[] = {
      {kNameField, [](CSaveFileDlg& d, int) -> std::string& { return d.fileName; }},
  };
  Transfer<CSaveFileDlg>(*this, *this, table, save);
}

}  // namespace velmora
