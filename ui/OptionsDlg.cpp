#include "OptionsDlg.h"

#include "Binding.h"
#include "DesignInputs.h"
#include "Labels.h"
#include "MessageBoxes.h"
#include "Messages.h"
#include "NumberText.h"
#include "Presentation.h"
#include "WindowMessages.h"

namespace velmora {
namespace {

// The control of a numeric option: the options' controls follow OptionRows.
int ControlOf(InputField field) {
  int id = COptionsDlg::kALtol;
  for (const OptionRow& row : OptionRows()) {
    if (row.field == field) break;
    ++id;
  }
  return id;
}

}  // namespace

COptionsDlg::COptionsDlg(const DesignInputs& inputs, double makersTolerance, QWidget* parent)
    : Dialog(kTemplateId, parent),
      ALtol(inputs.ALtol),
      Ta(inputs.Ta),
      tsw(inputs.tsw),
      acloss(inputs.acloss),
      lossfit(inputs.lossfit),
      makersTolerance_(makersTolerance) {}

void COptionsDlg::ApplyTo(DesignInputs& inputs) const {
  inputs.ALtol = ALtol;
  inputs.Ta = Ta;
  inputs.tsw = tsw;
  inputs.acloss = acloss;
  inputs.lossfit = lossfit;
}

void COptionsDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  int id = kALtol;
  for (const OptionRow& row : OptionRows()) {
    // A switch carries its label itself; a number has a label beside its field.
    SetText(row.field == InputField::None ? id : id + 100, row.label);
    SetText(id + 110, row.explanation);
    ++id;
  }
  SetText(kMakersTolerance, MakersToleranceText(makersTolerance_));
  Enable(kMakersTolerance, makersTolerance_ > 0);
}

void COptionsDlg::OnCommand(int id) {
  if (id == kMakersTolerance) {
    SetText(kALtol, FormatRoundTrip(makersTolerance_));
    return;
  }
  if (id == kOk) {
    // What the calculation would refuse, a text without a number included,
    // is refused here, and the dialog stays open on the option.
    UpdateData(true);
    DesignInputs typed;
    ApplyTo(typed);
    if (const InputField refused = OptionOutOfRange(OptionsOf(typed)); refused != InputField::None) {
      const Message message = StopMessage(Stop::OptionOutOfRange, refused);
      MessageBoxes::Show(this, message.caption, message.text);
      FocusAndSelectText(ControlOf(refused));
      return;
    }
  }
  Dialog::OnCommand(id);
}

void COptionsDlg::Exchange(bool save) {
  static const Binding<COptionsDlg> table[] = {
      {kALtol, [](COptionsDlg& d, int) -> std::string& { return d.ALtol; }},
      {kTa, [](COptionsDlg& d, int) -> std::string& { return d.Ta; }},
      {kAcloss, nullptr, [](COptionsDlg& d, int) -> int& { return d.acloss; }},
      {kLossfit, nullptr, [](COptionsDlg& d, int) -> int& { return d.lossfit; }},
      {kTsw, [](COptionsDlg& d, int) -> std::string& { return d.tsw; }},
  };
  Transfer<COptionsDlg>(*this, *this, table, save);
}

}  // namespace velmora
