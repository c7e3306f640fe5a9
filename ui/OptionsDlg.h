#pragma once
// "Параметры расчета...": the calculation options of the design, each with
// its explanation and default; the maker's AL tolerance of the chosen
// material is a click away.

#include <string>

#include "Dialog.h"

namespace velmora {

struct DesignInputs;

class COptionsDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 150;
  // The options' controls in the order of OptionRows; their labels and
  // explanation lines follow at +100 and +110.
  static constexpr int kALtol = 1001, kTa = 1002, kAcloss = 1003, kLossfit = 1004, kTsw = 1005;
  static constexpr int kMakersTolerance = 1006;

  // `makersTolerance`, %: the chosen material's published AL tolerance; 0
  // when the user sets it (МП), and the button is then disabled.
  COptionsDlg(const DesignInputs& inputs, double makersTolerance, QWidget* parent = nullptr);

  // The options' texts and switches, read back by OK. OK refuses, with the
  // calculation's message, an option the calculation would refuse.
  std::string ALtol, Ta, tsw;
  int acloss = 0, lossfit = 0;

  // Copies the options into a design's inputs.
  void ApplyTo(DesignInputs& inputs) const;

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void Exchange(bool save) override;

 private:
  double makersTolerance_;
};

}  // namespace velmora
