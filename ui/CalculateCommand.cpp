// "Рассчитать!": one calculation from the window's texts to its results, with
// the messages and refreshes in the order the run asks for them.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "MessageBoxes.h"
#include "ToolTips.h"
#include "VelmoraDlg.h"
#include "WindowIds.h"

namespace velmora {

namespace {

// Shows the run's messages, and keeps them for the report.
class WindowObserver : public CalcObserver {
 public:
  WindowObserver(Dialog& window, std::function<void()> refresh, std::vector<Message>& shown)
      : window_(window), refresh_(std::move(refresh)), shown_(shown) {}

  void Notice(const Message& message) override {
    shown_.push_back(message);
    MessageBoxes::Show(&window_, message.caption, message.text);
  }

  void Stop(StopKind, const Message& message, Refresh refresh) override {
    shown_.push_back(message);
    if (refresh == Refresh::BeforeMessage) refresh_();
    MessageBoxes::Show(&window_, message.caption, message.text);
    if (refresh == Refresh::AfterMessage) refresh_();
  }

 private:
  Dialog& window_;
  std::function<void()> refresh_;
  std::vector<Message>& shown_;
};

// The window's own field of each input a refusal can name. The ring's data
// are not among them: their fields show the database's entry and take no
// input outside add mode.
constexpr std::pair<InputField, int> kInputFields[] = {
    {InputField::Umin, wnd::kUmin}, {InputField::Umax, wnd::kUmax},   {InputField::U2, wnd::kU2},
    {InputField::I2, wnd::kI2},     {InputField::Irip, wnd::kIrip},   {InputField::F, wnd::kF},
    {InputField::Rds, wnd::kRds},   {InputField::Unas, wnd::kUnas},   {InputField::Ud, wnd::kUd},
    {InputField::j, wnd::kJ},       {InputField::dprov, wnd::kDprov}, {InputField::rings, wnd::kRings},
};

}  // namespace

bool CVelmoraDlg::FocusRefusedField(const RunEnd& end) {
  if (end.Kind() != StopKind::Validation) return false;
  for (const auto& [field, id] : kInputFields)
    if (field == end.field) return FocusAndSelectText(id);
  return false;
}

void CVelmoraDlg::Calculate() {
  UpdateData(true);
  if (adviceUndo_ && inputs_ != adviceUndo_->applied) SetAdviceUndo(std::nullopt);  // gone on from the Apply
  lastRun_ = {};
  WindowObserver observer(
      *this, [this] { UpdateData(false); }, lastRun_.messages);
  ShowOptionsInForce();
  const RunEnd end = RunCalculation(inputs_, geometry_, material_, results_, texts_, presentation_, observer);
  lastRun_.end = end;
  tips_->SetToolText(ctl::kIpkUmin, presentation_.tip1132);
  if (!end.Completed()) {
    // Once the message is closed the user can retype the value it names.
    FocusRefusedField(end);
    return;
  }
  tips_->SetToolText(ctl::kL, InductanceTip(presentation_));
  tips_->SetToolText(ctl::kBpk, presentation_.tip1043);
  tips_->SetToolText(ctl::kPw, presentation_.tip1107);
  tips_->SetToolText(ctl::kPtot, presentation_.tip1108);
  tips_->SetToolText(ctl::kDT, presentation_.tip1109);
  tips_->SetToolText(ctl::kIlimit, presentation_.tip1010);
  tips_->SetToolText(ctl::kJmax, presentation_.tip1008);
  tips_->SetToolText(ctl::kPcore, presentation_.tip1105);
  UpdateData(false);
  // With the options in force the aging of iron powder is a notice too; the
  // plain calculation keeps its messages and has the warning in the tip.
  if (!OptionsOf(inputs_).IsDefault())
    if (const std::optional<Message> aging = AgingNotice(results_)) {
      lastRun_.messages.push_back(*aging);
      MessageBoxes::Show(this, aging->caption, aging->text);
    }
}

void CVelmoraDlg::OnCalculateCommand() {
  Calculate();
}

}  // namespace velmora
