#pragma once

#include <QApplication>
#include <QTranslator>

namespace velmora {

// The program's QApplication. Qt's own texts (the file dialogs, standard
// buttons, context menus) are Russian, from Qt's translations where they are
// installed, whatever the system's language. An event whose handling runs out
// of memory is given up with a message, and the window goes on: whatever it
// has not saved can still be saved.
class VelmoraApplication : public QApplication {
 public:
  VelmoraApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  QTranslator qtTexts_;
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
