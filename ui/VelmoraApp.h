#pragma once

namespace velmora {

// The application: runs the main window modally and ends when it closes.
class CVelmoraApp {
 public:
  int Run(int argc, char** argv);

  // The look every window of the program shares; needs the QApplication.
  static void SetUpLook();
};

extern CVelmoraApp theApp;

}  // namespace velmora
