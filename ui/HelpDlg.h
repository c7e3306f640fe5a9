#pragma once
// "Помощь": the text of "ReadMe.txt", read afresh at every opening.

#include <cstdint>
#include <string>
#include <string_view>

#include "Dialog.h"
#include "WindowMessages.h"

namespace velmora {

class CHelpDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 130;
  static constexpr int kTextField = 1006;
  static constexpr std::string_view kFileName = kHelpFileName;
  static constexpr std::uintmax_t kSizeLimit = kHelpSizeLimit;

  explicit CHelpDlg(QWidget* parent = nullptr);

 protected:
  // Without the file, or with one over kSizeLimit: the message, then the
  // dialog ends before it is shown.
  void OnInitDialog() override;
  void Exchange(bool save) override;

 private:
  std::string helpText_;  // Windows-1251, up to the file's first NUL
};

}  // namespace velmora
