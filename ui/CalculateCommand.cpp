// "Рассчитать!": one calculation from the window's texts to its results, with
// the messages and refreshes in the order the run asks for them.

#include <functional>
#include <optional>
#include <utility>

#include "MessageBoxes.h"
#include "ToolTips.h"
#include "VelmoraDlg.h"

namespace velmora {

namespace {

class WindowObserver : public CalcObserver {
 public:
  WindowObserver(Dialog& window, std::function<void()> refresh, std::optional<StopKind>& stop)
      : window_(window), refresh_(std::move(refresh)), stop_(stop) {}

  void Notice(const Message& message) override { MessageBoxes::Show(&window_, message.caption, message.text); }

  void Stop(StopKind kind, const Message& message, Refresh refresh) override {
    stop_ = kind;
    if (refresh == Refresh::BeforeMessage) refresh_();
    MessageBoxes::Show(&window_, message.caption, message.text);
    if (refresh == Refresh::AfterMessage) refresh_();
  }

 private:
  Dialog& window_;
  std::function<void()> refresh_;
  std::optional<StopKind>& stop_;
};

}  // namespace

void CVelmoraDlg::Calculate() {
  UpdateData(true);
  lastStop_.reset();
  WindowObserver observer(
      *this, [this] { UpdateData(false); }, lastStop_);
  const Outcome outcome = RunCalculation(inputs_, geometry_, material_, results_, texts_, presentation_, observer);
  if (outcome != Outcome::Completed) return;
  tips_->SetToolText(ctl::kL, presentation_.tip1037);
  tips_->SetToolText(ctl::kBpk, presentation_.tip1043);
  UpdateData(false);
}

void CVelmoraDlg::OnCalculateCommand() {
  Calculate();
}

}  // namespace velmora
