#include "VelmoraApp.h"

#include <QApplication>
#include <QStyleFactory>

#include "DialogFont.h"
#include "Icons.h"
#include "VelmoraDlg.h"

namespace velmora {

CVelmoraApp theApp;

void CVelmoraApp::SetUpLook() {
  // One look wherever the program runs, whatever desktop theme is installed.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setFont(DialogFont("MS Shell Dlg", 8));
  QApplication::setWindowIcon(IconResource(128));
}

int CVelmoraApp::Run(int argc, char** argv) {
  QApplication application(argc, argv);
  SetUpLook();
  CVelmoraDlg window;
  window.RunModal();
  return 0;  // whatever the window returned
}

}  // namespace velmora
