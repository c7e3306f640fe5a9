#pragma once

namespace velmora {

// The application: runs the main window modally and ends when it closes.
class CVelmoraApp {
 public:
  int Run(int argc, char** argv);
};

extern CVelmoraApp theApp;

}  // namespace velmora
