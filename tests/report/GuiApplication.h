#pragma once
// Painting text needs a GUI application (Qt aborts on the font database
// without one); the report tests make it once, for the whole program.

#include <QGuiApplication>

namespace velmora::testing {

inline void EnsureGuiApplication() {
  if (QGuiApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "velmora-report-tests";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // lives as long as the test program
}

}  // namespace velmora::testing
