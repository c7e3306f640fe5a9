#pragma once
// What the widget tests share: one QApplication for the test program, typing,
// and scripted message boxes.

#include <QApplication>
#include <QStyleFactory>
#include <QTest>
#include <deque>
#include <functional>
#include <vector>

#include "MessageBoxes.h"

namespace velmora::testing {

inline void EnsureApplication() {
  if (QApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "velmora-tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives as long as the test program
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

// Types a text key by key, Cyrillic letters included.
inline void Type(QWidget* widget, const QString& text) {
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Records every message box and answers it: from a queue of answers, then OK.
class ScriptedBoxes {
 public:
  ScriptedBoxes() {
    MessageBoxes::SetResponder([this](const BoxRequest& request) {
      boxes.push_back(request);
      if (onBox) onBox(request);
      if (answers.empty()) return BoxAnswer::Ok;
      const BoxAnswer answer = answers.front();
      answers.pop_front();
      return answer;
    });
  }
  ~ScriptedBoxes() { MessageBoxes::SetResponder({}); }
  ScriptedBoxes(const ScriptedBoxes&) = delete;
  ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

  std::vector<BoxRequest> boxes;
  std::deque<BoxAnswer> answers;
  std::function<void(const BoxRequest&)> onBox;  // runs while the box is "open"
};

}  // namespace velmora::testing
