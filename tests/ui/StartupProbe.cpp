// Starts the program as it starts for the user and quits right after the main
// window's first paint, without writing the settings file: time the whole
// process (and its peak memory) from outside, e.g. under Xvfb with
//   /usr/bin/time -v velmora_startup_probe
// in a folder that holds "BaseRingCores.txt".

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include "VelmoraApp.h"
#include "VelmoraDlg.h"

namespace {

class QuitOnFirstPaint : public QObject {
 public:
  explicit QuitOnFirstPaint(QDialog& window) : window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Paint && !quitting_) {
      quitting_ = true;
      QTimer::singleShot(0, &window_, [this] { window_.done(0); });
    }
    return false;
  }

 private:
  QDialog& window_;
  bool quitting_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  velmora::CVelmoraApp::SetUpLook();
  velmora::CVelmoraDlg window;
  QuitOnFirstPaint quit(window);
  window.installEventFilter(&quit);
  window.RunModal();
  return window.Results().Lreq > 0 ? 0 : 1;  // the first calculation has run
}
