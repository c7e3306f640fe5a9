#pragma once
// Modal dialogs answered by a script instead of the user: each dialog the
// window runs gets the next step, and the numbers of their templates are kept.

#include <gtest/gtest.h>

#include <QTest>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "Dialog.h"

namespace velmora::testing {

class ScriptedDialogs {
 public:
  using Step = std::function<void(Dialog&)>;

  ScriptedDialogs() {
    Dialog::SetModalResponder([this](Dialog& dialog) {
      opened.push_back(dialog.Template().id);
      if (steps.empty()) return;  // left open: the dialog ends with Cancel
      const Step step = std::move(steps.front());
      steps.pop_front();
      step(dialog);
    });
  }
  ~ScriptedDialogs() { Dialog::SetModalResponder({}); }
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  std::deque<Step> steps;
  std::vector<int> opened;
};

// Shows a scripted dialog, for steps that use the mouse and the keyboard.
inline void ShowForInput(Dialog& dialog) {
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
}

}  // namespace velmora::testing
