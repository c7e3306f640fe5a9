#pragma once
// "Сохранить как...": the proposed design-file name, to confirm or edit.

#include <string>

#include "Dialog.h"

namespace velmora {

class CSaveFileDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 132;
  static constexpr int kNameField = 1012;

  explicit CSaveFileDlg(QWidget* parent = nullptr);

  // Windows-1251; shown when the dialog opens, read back by "Сохранить".
  std::string fileName;

 protected:
  void Exchange(bool save) override;
};

}  // namespace velmora
