/*
 * Checks the hover tips that a ToolTips object keeps for one window: which text a point gets, how
 * a label's own Qt tip is merged in, and how the shown tip behaves over time and size. The fixture
 * builds a 400 by 200 window holding a control tool on a label and rectangle tool 7 over the top
 * strip, then shows the window and waits until it is exposed, because the third test moves a real
 * mouse over it. Each test gets a fresh window, so text that one test replaces does not carry into
 * the next.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>

#include "Cp1251.h"
#include "QtTestSupport.h"
#include "ToolTips.h"

namespace velmora {
namespace {

class ToolTipsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureApplication(); }
  void SetUp() override {
    window.resize(400, 200);
    control = new QLabel(&window);
    control->setGeometry(10, 10, 50, 20);
    disabled = new QLabel(&window);
    disabled->setGeometry(200, 100, 50, 20);
    disabled->setEnabled(false);
    tips = new ToolTips(&window);
    // With these delays the tip waits 100 ms before it appears, which the third test checks by
    // finding nothing shown right after the move.
    tips->SetDelays(100, 100, 30000);
    tips->SetMaxWidth(250);
    tips->SetBackground(QColor(255, 240, 160));
    tips->AddTool(control, "на элементе"_w);
    // The rectangle spans x 0 to 299 and y 0 to 39, so it also covers the control's label at (10,
    // 10, 50, 20).
    tips->AddRectTool(7, QRect(0, 0, 300, 40), "прямоугольник"_w);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  QWidget window;
  QLabel* control = nullptr;
  QLabel* disabled = nullptr;
  ToolTips* tips = nullptr;
};

TEST_F(ToolTipsTest, ControlToolsComeBeforeRectangleToolsWhoseTextsCanBeReplaced) {
  // (20, 15) lies both on the control and in the rectangle, and the control's text wins.
  EXPECT_EQ(tips->TextAt({20, 15}), std::string("на элементе"_w));
  EXPECT_EQ(tips->TextAt({100, 15}), std::string("прямоугольник"_w));
  EXPECT_EQ(tips->TextAt({100, 100}), std::nullopt);
  tips->SetToolText(7, "новый\nтекст"_w);
  // (299, 39) is the rectangle's last pixel, since a QRect of width 300 ends at x 299.
  EXPECT_EQ(tips->TextAt({299, 39}), std::string("новый\nтекст"_w));
  EXPECT_EQ(tips->ToolText(7), std::string("новый\nтекст"_w));
  // One pixel past the right edge no tool applies.
  EXPECT_EQ(tips->TextAt({300, 39}), std::nullopt);
}

// A value too wide for its label has its whole text as the label's own tip:
// under a tool, that text comes first in the tool's tip, and Qt's own tip of
// the label is not shown beside it.
TEST_F(ToolTipsTest, AControlsOwnTipComesFirstInTheToolsTip) {
  const auto value = [&](QRect at) {
    auto* label = new QLabel(&window);
    label->setGeometry(at);
    label->setToolTip(QStringLiteral("22456.380"));
    label->show();
    return label;
  };
  const auto qtTipShown = [](QLabel* label) {
    // A tool-tip help event at (10, 5) inside the label imitates Qt asking the label for its tip;
    // the tip is hidden again so that the next call starts from nothing shown.
    QHelpEvent help(QEvent::ToolTip, {10, 5}, label->mapToGlobal(QPoint(10, 5)));
    QApplication::sendEvent(label, &help);
    const bool shown = QToolTip::isVisible();
    QToolTip::hideText();
    return shown;
  };
  QLabel* under = value({100, 10, 50, 20});
  // The label at x 100 lies inside rectangle tool 7, so its own text comes first, then a line
  // break, then the tool's text.
  EXPECT_EQ(tips->TextAt({110, 15}), "22456.380\n" + std::string("прямоугольник"_w));
  EXPECT_FALSE(qtTipShown(under));
  QLabel* alone = value({100, 100, 50, 20});
  // At y 100 the second label lies below the rectangle, and no tool covers it.
  EXPECT_EQ(tips->TextAt({110, 105}), std::nullopt);
  EXPECT_TRUE(qtTipShown(alone)) << "where no tool is, Qt shows it";
}

TEST_F(ToolTipsTest, ShowsAfterTheDelayWrappedToTheMaximumWidthOnTheTipColour) {
  std::string words;
  // Thirty copies of "word " give 150 characters, far wider than the 250-pixel limit set in SetUp.
  for (int i = 0; i < 30; ++i) words += "word ";
  tips->SetToolText(7, words);  // too long for one line
  QTest::mouseMove(&window, {100, 20});
  EXPECT_EQ(tips->Shown(), nullptr) << "not before the delay";
  // QTRY_VERIFY_WITH_TIMEOUT runs the event loop, letting the delay timer fire, and retries the
  // check for up to 2 seconds.
  QTRY_VERIFY_WITH_TIMEOUT(tips->Shown() != nullptr, 2000);
  QLabel* tip = tips->Shown();
  EXPECT_LE(tip->width(), 250);
  EXPECT_GT(tip->height(), 2 * tip->fontMetrics().height()) << "wrapped onto several lines";
  EXPECT_EQ(tip->palette().color(QPalette::Window), QColor(255, 240, 160));

  // Over the control the other tool's tip replaces it; away from all tools it goes.
  QTest::mouseMove(&window, {20, 15});
  // The shown label holds the tool's text converted for Qt, so it is compared with the UTF-8 form
  // of the literal.
  QTRY_VERIFY_WITH_TIMEOUT(tips->Shown() != nullptr && tips->Shown()->text() == QString::fromUtf8("на элементе"), 2000);
  QTest::mouseMove(&window, {100, 150});
  // Leaving every tool hides the tip at once; this check does not wait.
  EXPECT_EQ(tips->Shown(), nullptr);
}

}  // namespace
}  // namespace velmora
