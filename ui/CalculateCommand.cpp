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
  WindowObserver(Dialog& window, std::function<void()> refresh) : window_(window), refresh_(std::move(refresh)) {}

  void Notice(const Message& message) override { MessageBoxes::Show(&window_, message.caption, message.text); }

  void Stop(StopKind, const Message& message, Refresh refresh) override {
    if (refresh == Refresh::BeforeMessage) refresh_();
    MessageBoxes::Show(&window_, message.caption, message.text);
    if (refresh == Refresh::AfterMessage) refresh_();
  }

 private:
  Dialog& window_;
  std::function<void()> refresh_;
};

}  // namespace

void CVelmoraDlg::Calculate() {
  UpdateData(true);
  WindowObserver observer(*this, [this] { UpdateData(false); });
  const RunEnd end = RunCalculation(inputs_, geometry_, material_, results_, texts_, presentation_, observer);
  lastStop_ = end.Completed() ? std::nullopt : std::optional(velmora::KindOf(end.stop));
  if (!end.Completed()) return;
  tips_->SetToolText(ctl::kL, presentation_.tip1037);
  tips_->SetToolText(ctl::kBpk, presentation_.tip1043);
  UpdateData(false);
}

void CVelmoraDlg::OnCalculateCommand() {
  Calculate();
}

}  // namespace velmora
