// "Рассчитать!": one calculation from the window's texts to its results, with
// the messages and refreshes in the order the run asks for them.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "MessageBoxes.h"
#include "ToolTips.h"
#include "VelmoraDlg.h"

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

}  // namespace

void CVelmoraDlg::Calculate() {
  UpdateData(true);
  lastRun_ = {};
  WindowObserver observer(
      *this, [this] { UpdateData(false); }, lastRun_.messages);
  const RunEnd end = RunCalculation(inputs_, geometry_, material_, results_, texts_, presentation_, observer);
  lastRun_.end = end;
  if (!end.Completed()) return;
  tips_->SetToolText(ctl::kL, presentation_.tip1037);
  tips_->SetToolText(ctl::kBpk, presentation_.tip1043);
  UpdateData(false);
}

void CVelmoraDlg::OnCalculateCommand() {
  Calculate();
}

}  // namespace velmora
