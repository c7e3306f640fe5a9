/*
 * Tests the Help and About commands of the main window's menu bar through the WindowTest fixture.
 * Choose triggers a bar command by caption. Each dialog that opens is handed the next step queued
 * in dialogs.steps, which reads or checks it and then closes it, and its template id is recorded
 * in dialogs.opened. The Help tests cover reading ReadMe.txt up to its first NUL, rereading it at
 * every opening, and refusing a missing or oversized file with a message box instead of opening.
 * The About test checks its items and three ways of closing it.
 */
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <filesystem>

#include "AboutDlg.h"
#include "HelpDlg.h"
#include "ScriptedDialogs.h"
#include "WindowFixture.h"

namespace velmora::testing {
namespace {

class HelpAboutTest : public WindowTest {
 protected:
  // Chooses a command of the menu bar by its caption ("&" marks the letter
  // of its mnemonic).
  void Choose(const char* caption) {
    // Only the bar's top-level actions are searched, so a command inside a drop-down menu is never
    // found here.
    for (QAction* action : window->MenuBar()->actions())
      if (QString(action->text()).remove(u'&') == QString::fromUtf8(caption)) return action->trigger();
    // A non-fatal failure, so the calling test goes on and its checks on dialogs.opened show what
    // did not open.
    ADD_FAILURE() << "no menu command " << caption;
  }

  // Opens Help and returns the text its field shows (Windows-1251, CR LF).
  std::string HelpText() {
    std::string shown;
    // The step holds shown by reference. This is sound because it runs inside Choose, while this
    // frame is still alive. Closing with OK ends the dialog, so Choose returns.
    dialogs.steps.push_back([&](Dialog& d) {
      shown = d.Text(CHelpDlg::kTextField);
      d.Command(Dialog::kOk);
    });
    Choose("Помощь");
    return shown;
  }

  ScriptedDialogs dialogs;
};

// Help and About stand on the menu bar itself, not in a drop-down menu.
TEST_F(HelpAboutTest, HelpAndAboutAreCommandsOfTheMenuBarItself) {
  Open();
  WriteFile("ReadMe.txt", "");
  // One step per dialog, in the order they open: Help, then About. ReadMe.txt must exist, or Help
  // shows a box and never opens.
  dialogs.steps = {[](Dialog& d) { d.Command(Dialog::kOk); }, [](Dialog& d) { d.Command(Dialog::kOk); }};
  Choose("Помощь");
  Choose("О программе...");
  EXPECT_EQ(dialogs.opened, (std::vector<int>{CHelpDlg::kTemplateId, CAboutDlg::kTemplateId}));
}

TEST_F(HelpAboutTest, HelpShowsTheFileWholeUpToItsFirstNul) {
  std::string lines;
  // Appends numbered CR LF lines until the text reaches at least 30000 bytes, well past ten
  // thousand, so a cut at any smaller size would show.
  for (int i = 0; lines.size() < 30000; ++i) lines += std::string("Строка "_w) + std::to_string(i) + "\r\n";
  struct Case {
    const char* name;
    std::string file;
    std::string shown;
  };
  const Case cases[] = {
      {"empty", "", ""},
      {"Windows-1251 lines", std::string("Помощь\r\n\r\nВторая строка\r\n"_w),
       std::string("Помощь\r\n\r\nВторая строка\r\n"_w)},
      {"a NUL ends the text", std::string("до\0после"_w), std::string("до"_w)},
      {"longer than ten thousand bytes", lines, lines},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("ReadMe.txt", c.file);
    EXPECT_EQ(HelpText(), c.shown);
  }
  // No case, the empty file included, may raise a message box.
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(HelpAboutTest, HelpRereadsTheFileAtEveryOpening) {
  Open();
  WriteFile("ReadMe.txt", "first");
  EXPECT_EQ(HelpText(), "first");
  WriteFile("ReadMe.txt", "second");
  EXPECT_EQ(HelpText(), "second");
}

TEST_F(HelpAboutTest, HelpWindowLooksAsDesigned) {
  Open();
  WriteFile("ReadMe.txt", "text");
  dialogs.steps.push_back([](Dialog& d) {
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Помощь"));
    EXPECT_EQ(d.Text(Dialog::kOk), std::string("ОК"_w)) << "Cyrillic letters";
    auto* field = static_cast<QPlainTextEdit*>(d.Control(CHelpDlg::kTextField));
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_EQ(field->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    d.Command(Dialog::kOk);
  });
  Choose("Помощь");
}

TEST_F(HelpAboutTest, WithoutTheFileHelpReportsItEveryTimeAndNeverOpens) {
  Open();
  // Saved so the check at the end can prove that a failed Help leaves this field unchanged.
  const std::string lreq = Text(ctl::kLreq);
  Choose("Помощь");
  Choose("Помощь");
  // An empty list means no Help dialog reached the point of being shown.
  EXPECT_TRUE(dialogs.opened.empty()) << "the window closed before it was shown";
  ASSERT_EQ(boxes.boxes.size(), 2u);
  for (const BoxRequest& box : boxes.boxes) {
    EXPECT_EQ(box.caption, std::string("Ошибка!"_w));
    EXPECT_EQ(box.text, std::string("В папке с программой отсутствует файл \"ReadMe.txt\".\nПомощь не загружена"_w));
    EXPECT_EQ(box.buttons, BoxButtons::Ok);
  }
  EXPECT_EQ(Text(ctl::kLreq), lreq);
  EXPECT_FALSE(window->Ended());
}

// A ReadMe.txt over 16 MiB is refused unread, with a message; the files are
// sparse, so nothing that large is written.
TEST_F(HelpAboutTest, HelpRefusesAFileOverSixteenMebibytes) {
  Open();
  // The first size is 16 MiB plus one byte, 16777217, the smallest that should be refused. The
  // others are 17 and 300 MiB.
  for (const std::uintmax_t size :
       {std::uintmax_t{16 << 20} + 1, std::uintmax_t{17} << 20, std::uintmax_t{300} << 20}) {
    SCOPED_TRACE(size);
    // Cleared each round, so exactly one box is expected per attempt.
    boxes.boxes.clear();
    WriteFile("ReadMe.txt", "");
    std::filesystem::resize_file("ReadMe.txt", size);
    Choose("Помощь");
    EXPECT_TRUE(dialogs.opened.empty());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, std::string("Ошибка!"_w));
    EXPECT_EQ(boxes.boxes[0].text, std::string("Файл \"ReadMe.txt\" больше 16 МБ.\nПомощь не загружена"_w));
  }
  EXPECT_FALSE(window->Ended());
}

TEST_F(HelpAboutTest, AboutShowsItsFiveItemsAndClosesWithOkEscOrTheCloseBox) {
  Open();
  const std::function<void(Dialog&)> ways[] = {
      [](Dialog& d) { QTest::mouseClick(d.Control(Dialog::kOk), Qt::LeftButton); },
      [](Dialog& d) { QTest::keyClick(d.Control(Dialog::kOk), Qt::Key_Escape); },
      [](Dialog& d) { d.close(); },
  };
  for (const auto& close : ways) {
    std::vector<std::string> texts;
    int icons = 0, buttons = 0, others = 0;
    bool ended = false;
    dialogs.steps.push_back([&](Dialog& d) {
      ShowForInput(d);
      EXPECT_EQ(d.windowTitle(), QString::fromUtf8("О програме"));
      // Only direct children of the client area are counted. A label with a pixmap counts as the
      // icon, any other label must be centred text, and the rest must be the single OK button.
      for (QWidget* item : d.Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* label = qobject_cast<QLabel*>(item); label != nullptr && !label->pixmap().isNull()) {
          ++icons;
        } else if (label != nullptr) {
          EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
          texts.push_back(label->text().toStdString());
        } else if (auto* button = qobject_cast<QPushButton*>(item)) {
          ++buttons;
          EXPECT_EQ(button->text(), QStringLiteral("OK")) << "Latin letters";
          EXPECT_TRUE(button->isDefault());
        } else {
          ++others;
        }
      }
      close(d);
      // Read after close, so each of the three ways must end the dialog itself.
      ended = d.Ended();
    });
    Choose("О программе...");
    EXPECT_EQ(icons, 1);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(others, 0);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Velmora - Расчет дросселя бустера / чоппера на кольцах с распределенным немагнитным зазором",
                         "Версия 1.0.0.0", "07.02.2012"}));
    EXPECT_TRUE(ended);
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
}  // namespace velmora::testing
