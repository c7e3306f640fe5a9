#include "VelmoraApp.h"

#include <QLibraryInfo>
#include <QStyleFactory>
#include <cstdio>
#include <new>

#include "Cp1251.h"
#include "DialogFont.h"
#include "Icons.h"
#include "MessageBoxes.h"
#include "VelmoraDlg.h"

namespace velmora {

namespace {

constexpr int kProgramIcon = 128;

// On stderr always, since a box may need more memory than is left; in a box
// too when there is an application to show it.
void ReportMemoryRunOut() {
  std::fputs("velmora: out of memory\n", stderr);
  if (QApplication::instance() == nullptr) return;
  try {
    MessageBoxes::Show(QApplication::activeWindow(), "Внимание!"_w, "Не хватило памяти: действие не выполнено."_w);
  } catch (const std::bad_alloc&) {  // said on stderr
  }
}

}  // namespace

CVelmoraApp theApp;

VelmoraApplication::VelmoraApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // Without the translations Qt speaks English, which still works.
  if (qtTexts_.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installTranslator(&qtTexts_);
}

bool VelmoraApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    ReportMemoryRunOut();
    return false;
  }
}

void CVelmoraApp::SetUpLook() {
  // The icon's images decode while the style and the font are set up.
  PrepareIcon(kProgramIcon);
  // One look wherever the program runs, whatever desktop theme is installed.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setFont(DialogFont("MS Shell Dlg", 8));
  QApplication::setWindowIcon(IconResource(kProgramIcon));
}

int CVelmoraApp::Run(int argc, char** argv) {
  try {
    VelmoraApplication application(argc, argv);
    try {
      SetUpLook();
      CVelmoraDlg window;
      window.RunModal();
    } catch (const std::bad_alloc&) {  // outside the window's events: at its start, say
      ReportMemoryRunOut();
      return 1;
    }
    return 0;  // whatever the window returned
  } catch (const std::bad_alloc&) {
    ReportMemoryRunOut();
    return 1;
  }
}

}  // namespace velmora
