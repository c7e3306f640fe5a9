/*
 * Tests the main window's "Отчет..." command. Each Report call queues one save dialog answer
 * (nullopt for a cancel) and runs the command, so each call makes one request and writes at most
 * one file. The tests check the proposed name and types, the format chosen from the extension or
 * the type, the PDF's extracted text, the message boxes and where the focus ends.
 */
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <optional>
#include <set>

#include "Encoding.h"
#include "PdfText.h"
#include "ScriptedDialogs.h"
#include "WindowFixture.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

class ReportCommandTest : public WindowTest {
 protected:
  // True when the window's focus widget is the control with this number itself.
  bool FocusOn(int id) const { return window->focusWidget() == Widget<QWidget>(id); }
  // Runs "Отчет..." with the answer of the save dialog.
  void Report(std::optional<SaveFileChoice> answer) {
    // Queued before the command, because the save dialog is asked during OnReportCommand.
    files.answers.push_back(std::move(answer));
    window->OnReportCommand();
  }

  ScriptedSaveFiles files;
};

TEST_F(ReportCommandTest, WritesTheDesignOfTheWindowsInputsCalculatedFirst) {
  Open();
  Retype(wnd::kRings, QStringLiteral("3"));  // typed, not yet calculated
  Report(SaveFileChoice{"report.pdf", 0});
  EXPECT_TRUE(boxes.boxes.empty());
  // Three rings show that the typed value was calculated before the report was written.
  EXPECT_EQ(window->Geometry().rings, 3);
  ASSERT_EQ(files.requests.size(), 1u);
  const SaveFileRequest& request = files.requests.front();
  EXPECT_EQ(request.caption, "Сохранить отчет"_w);
  // The name "Сохранить" proposes, as a PDF, with the stack after the core.
  EXPECT_EQ(request.proposedName, "T106 x3 -26  100кГц, 10,8В, 19Вх6,8А.pdf"_w);
  ASSERT_EQ(request.types.size(), 2u);
  EXPECT_EQ(request.types[0].extension, "pdf");
  EXPECT_EQ(request.types[1].extension, "html");

  // Both the extracted text and each expected part go through Squeezed, so they are compared in
  // the same form.
  const std::string text = Squeezed(PdfFileText("report.pdf"));
  // Text returns the field's CP1251 text, so it is converted to UTF-8 to match the PDF text. A
  // label and its value are expected to run together, as in "пакете3".
  for (const std::string& part :
       {std::string("T106 ×3 · -26 желтый-белый MicroMetals"), std::string("Число колец в пакете3"),
        "Число витков дросселя" + Utf8FromCp1251(Text(ctl::kN)),
        "Полная мощность потерь" + Utf8FromCp1251(Text(ctl::kPtot)) + "Вт", std::string("Указания по намотке")}) {
    SCOPED_TRACE(part);
    EXPECT_NE(text.find(Squeezed(part)), std::string::npos);
  }
  // After the report, the focus is back on "Рассчитать!".
  EXPECT_TRUE(FocusOn(wnd::kCalculate));
}

TEST_F(ReportCommandTest, CtrlPAsksForTheReportsFile) {
  Open();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // A cancelled answer; only the request and its caption are checked.
  files.answers.push_back(std::nullopt);  // cancelled
  QTest::keyClick(Widget<QLineEdit>(wnd::kF), Qt::Key_P, Qt::ControlModifier);
  ASSERT_EQ(files.requests.size(), 1u);
  EXPECT_EQ(files.requests.front().caption, "Сохранить отчет"_w);
}

TEST_F(ReportCommandTest, WritesHtmlByTheExtensionElsePdfOrHtmlByTheChosenType) {
  struct Case {
    const char* chosen;
    std::size_t type;  // 0 PDF, 1 HTML
    const char* written;
    bool html;
  };
  // As for the plots: a ".html" or ".pdf" ending, in any letter case, decides; otherwise the
  // chosen type's extension is appended.
  const Case cases[] = {
      {"a.html", 0, "a.html", true},  // the extension decides
      {"b.PDF", 1, "b.PDF", false},
      {"c", 0, "c.pdf", false},  // else the chosen type
      {"d", 1, "d.html", true},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    Report(SaveFileChoice{c.chosen, c.type});
    // The proposal is always ".pdf" whatever type is then chosen. With one ring, no "x" count
    // follows the core's name.
    EXPECT_EQ(files.requests.back().proposedName, "T106 -26  100кГц, 10,8В, 19Вх6,8А.pdf"_w);  // one ring
    ASSERT_TRUE(fs::exists(c.written));
    const std::string bytes = ReadFile(c.written);
    if (c.html) {
      // The HTML starts with its doctype and holds at least one inline svg element.
      EXPECT_EQ(bytes.rfind("<!DOCTYPE html>", 0), 0u);
      EXPECT_NE(bytes.find("<svg "), std::string::npos);
    } else {
      EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    }
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

// A stopped run is reported with its message and what it reached; its
// figures need the turns.
TEST_F(ReportCommandTest, ReportsAStoppedRunWithItsMessage) {
  Open();
  // T50: the run stops after the turns are found.
  Pick(wnd::kCoreList, 6);  // T50: the winding does not fit
  boxes.boxes.clear();
  Report(SaveFileChoice{"nofit.pdf", 0});
  // The message is shown once by the calculation and not again by the report.
  ASSERT_EQ(boxes.boxes.size(), 1u);  // the calculation's own message, once
  std::string text = PdfFileText("nofit.pdf");
  EXPECT_NE(Squeezed(text).find(Squeezed("Невозможно разместить такое количество провода")), std::string::npos);
  // The plots section is present because the turns were found; the winding instructions are not.
  EXPECT_NE(text.find("Графики"), std::string::npos);
  EXPECT_EQ(text.find("Указания по намотке"), std::string::npos);

  // Now the run stops before the turns, so neither the plots nor the results section is written.
  Retype(wnd::kUmax, QStringLiteral("30"));  // above the output of a step-up converter
  Report(SaveFileChoice{"low.pdf", 0});
  text = PdfFileText("low.pdf");
  EXPECT_NE(Squeezed(text).find(Squeezed("Выходное напряжение слишком мало")), std::string::npos);
  EXPECT_EQ(text.find("Графики"), std::string::npos);
  EXPECT_EQ(text.find("Результаты расчета"), std::string::npos);
}

TEST_F(ReportCommandTest, ACancelledOrFailedReportLeavesNoFile) {
  Open();
  const std::set<fs::path> before(fs::directory_iterator("."), fs::directory_iterator());
  Report(std::nullopt);
  // A cancelled report also gives the focus back to "Рассчитать!".
  EXPECT_TRUE(FocusOn(wnd::kCalculate));
  Report(SaveFileChoice{"missing/report.pdf", 0});
  EXPECT_EQ(std::set<fs::path>(fs::directory_iterator("."), fs::directory_iterator()), before);
  // The cancel wrote nothing and raised no box; the failed write raised exactly one.
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "Внимание!"_w);
  EXPECT_EQ(boxes.boxes[0].text.rfind("Не удалось записать файл \"missing/report.pdf\""_w, 0), 0u)
      << boxes.boxes[0].text;
}

}  // namespace
}  // namespace velmora::testing
