#pragma once

#include <QApplication>

namespace velmora {

// The program's QApplication. An event whose handling runs out of memory is
// given up with a message, and the window goes on: whatever it has not saved
// can still be saved.
class VelmoraApplication : public QApplication {
 public:
  VelmoraApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

// The application: runs the main window modally and ends when it closes.
class CVelmoraApp {
 public:
  int Run(int argc, char** argv);

  // The look every window of the program shares; needs the QApplication.
  static void SetUpLook();
};

extern CVelmoraApp theApp;

}  // namespace velmora
