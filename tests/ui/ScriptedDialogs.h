#pragma once
// Modal dialogs answered by a script instead of the user: each dialog the
// window runs gets the next step, and the numbers of their templates are kept;
// the same for the system's save dialog.

#include <gtest/gtest.h>

#include <QTest>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "Dialog.h"
#include "FileDialogs.h"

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

// The system's save dialog answered by a script: each request is kept and
// gets the next answer (nullopt: the user cancels), then Cancel.
class ScriptedSaveFiles {
 public:
  ScriptedSaveFiles() {
    FileDialogs::SetResponder([this](const SaveFileRequest& request) -> std::optional<SaveFileChoice> {
      requests.push_back(request);
      if (answers.empty()) return std::nullopt;
      const std::optional<SaveFileChoice> answer = answers.front();
      answers.pop_front();
      return answer;
    });
  }
  ~ScriptedSaveFiles() { FileDialogs::SetResponder({}); }
  ScriptedSaveFiles(const ScriptedSaveFiles&) = delete;
  ScriptedSaveFiles& operator=(const ScriptedSaveFiles&) = delete;

  std::deque<std::optional<SaveFileChoice>> answers;
  std::vector<SaveFileRequest> requests;
};

// Shows a scripted dialog, for steps that use the mouse and the keyboard.
inline void ShowForInput(Dialog& dialog) {
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
}

}  // namespace velmora::testing
