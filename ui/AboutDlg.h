#pragma once
// "О програме": the icon, the program's name, version and date, and "OK".

#include "Dialog.h"

namespace velmora {

class CAboutDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 100;

  explicit CAboutDlg(QWidget* parent = nullptr) : Dialog(kTemplateId, parent) {}
};

}  // namespace velmora
