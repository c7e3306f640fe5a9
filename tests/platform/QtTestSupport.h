#pragma once
// What the widget tests share: one QApplication for the test program, a fresh
// temporary current folder per test, and scripted message boxes.

#include <QApplication>
#include <QStyleFactory>
#include <QTest>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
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

// Makes a new empty folder the current one, and goes back and removes it.
class TempCurrentFolder {
 public:
  TempCurrentFolder() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    std::filesystem::current_path(path_);
  }
  ~TempCurrentFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
