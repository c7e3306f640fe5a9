#pragma once
// "Открыть файл...": the design files of the current folder, to choose one.

#include <string>

#include "Dialog.h"

namespace velmora {

class COpenFileDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 131;
  static constexpr int kFileList = 1009;
  static constexpr int kChosenName = 1011;

  explicit COpenFileDlg(QWidget* parent = nullptr);

  // Windows-1251; the entry last selected, valid when the dialog ends with OK.
  std::string fileName;

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnNotify(int id, Notification notification) override;
  void Exchange(bool save) override;

 private:
  // Ends the dialog with the selected entry; without a selection it stays open.
  void OpenSelected();
};

}  // namespace velmora
