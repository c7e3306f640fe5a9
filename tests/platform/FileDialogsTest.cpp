// The system's save dialog itself, driven as a user would: the replace
// question is left to ChooseFileToSave, which asks it once the name has the
// extension it is written with.

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>

#include "FileDialogs.h"
#include "QtTestSupport.h"

namespace velmora::testing {
namespace {

class FileDialogsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }
  void SetUp() override {
    previous_ = QDir::currentPath();
    ASSERT_TRUE(folder_.isValid());
    QDir::setCurrent(folder_.path());
  }
  void TearDown() override { QDir::setCurrent(previous_); }

  static void WriteFile(const char* name, const char* bytes) { std::ofstream(name, std::ios::binary) << bytes; }

  // Types `name` into the dialog once it is open and accepts it; a box of the
  // dialog's own is counted and closed.
  std::optional<SaveFileChoice> Choose(const QString& name) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
          ++ownBoxes;
          return box->reject();
        }
      if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit || edit->text() == name) return dialog->reject();  // accepted once already
        edit->setText(name);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);  // its own box would run in this slot
      }
    });
    poll.start(20);
    return FileDialogs::ChooseFileToSave(nullptr, {"Save", "x.csv", {{"CSV", "csv"}}});
  }

  ScriptedBoxes boxes;
  int ownBoxes = 0;

 private:
  QTemporaryDir folder_;
  QString previous_;
};

TEST_F(FileDialogsTest, TheQuestionNamesTheFileWithItsExtension) {
  WriteFile("BaseRingCores.txt", "[T106]\r\n");
  std::optional<SaveFileChoice> choice = Choose(QStringLiteral("BaseRingCores.txt"));
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->file.filename(), "BaseRingCores.txt.csv");
  EXPECT_EQ(ownBoxes, 0) << "the dialog asked about BaseRingCores.txt";
  EXPECT_TRUE(boxes.boxes.empty());

  WriteFile("BaseRingCores.txt.csv", "");
  choice = Choose(QStringLiteral("BaseRingCores.txt"));
  ASSERT_TRUE(choice);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(boxes.boxes[0].text.find("\"BaseRingCores.txt.csv\""), std::string::npos);
  EXPECT_EQ(ownBoxes, 0);
}

}  // namespace
}  // namespace velmora::testing
