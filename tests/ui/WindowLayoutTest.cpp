#include <QFontInfo>
#include <cmath>
#include <set>
#include <utility>

#include "TextFit.h"
#include "ValueLabel.h"
#include "WindowFixture.h"

namespace velmora::testing {
namespace {

TEST(DialogTemplates, EveryBuiltInDialogShowsItsTextsWhole) {
  EnsureApplication();
  for (const int id : {100, 102, 130, 131, 132, 140, 141}) {
    SCOPED_TRACE(id);
    Dialog dialog(id);
    dialog.Create();
    ASSERT_EQ(QFontInfo(dialog.font()).family(), QStringLiteral("Liberation Sans"))
        << "the stand-in dialog font needs the package fonts-liberation";
    for (const std::string& clipped : ClippedTexts(dialog)) ADD_FAILURE() << clipped;
  }
}

using LayoutTest = WindowTest;

TEST_F(LayoutTest, CalculatedResultsShowWhole) {
  Open();
  ASSERT_FALSE(Text(ctl::kLreq).empty());
  for (const std::string& clipped : ClippedTexts(*window)) ADD_FAILURE() << clipped;
}

// A stack of 100 rings at 2 kA loses 188819.130 W, which its field once
// showed as "88819.130": every value too wide for its field shows rounded,
// whole in its tip and when the window reads it back.
TEST_F(LayoutTest, ResultsTooWideForTheirFieldsKeepTheirLeadingDigits) {
  Open();
  Pick(wnd::kCoreList, 5);  // T400
  ASSERT_EQ(Text(wnd::kCoreList), "T400");
  for (const auto& [id, text] : {std::pair{wnd::kI2, "2000"},
                                 {wnd::kU2, "500"},
                                 {wnd::kUmin, "300"},
                                 {wnd::kUmax, "400"},
                                 {wnd::kJ, "50"},
                                 {wnd::kRings, "100"}})
    Retype(id, QString::fromLatin1(text));
  Click(wnd::kCalculate);
  ASSERT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].text;
  ASSERT_EQ(Text(ctl::kPtot), "188819.130");
  auto* ptot = Widget<ValueLabel>(ctl::kPtot);
  EXPECT_TRUE(ptot->text().startsWith(QStringLiteral("188819"))) << ptot->text().toStdString();
  EXPECT_EQ(ptot->toolTip(), QStringLiteral("188819.130"));

  int shortened = 0;
  for (QLabel* label : window->Client()->findChildren<QLabel*>()) {
    const auto* value = dynamic_cast<const ValueLabel*>(label);
    if (value == nullptr) continue;
    const QString shown = value->text();
    SCOPED_TRACE(value->Value().toStdString() + " shown as " + shown.toStdString());
    EXPECT_LE(value->fontMetrics().horizontalAdvance(shown), value->contentsRect().width());
    if (shown == value->Value()) continue;
    ++shortened;
    EXPECT_EQ(value->toolTip(), value->Value());
    const double whole = value->Value().toDouble();
    EXPECT_NEAR(shown.toDouble(), whole, std::abs(whole) * 0.05);
  }
  EXPECT_GE(shortened, 1);
  for (const std::string& clipped : ClippedTexts(*window)) ADD_FAILURE() << clipped;
}

// Tab from "Рассчитать!" round to it again, and Shift+Tab back: the window's
// keyboard order, without the fields that are disabled at the time, and never
// a radio button.
TEST_F(LayoutTest, TabGoesRoundTheEnabledControlsInTheWindowsOrder) {
  struct Case {
    const char* name;
    int click;  // what the user clicks first, 0 for nothing
    std::vector<int> order;
  };
  const Case cases[] = {
      {"Rds(on) mode", 0, {1,    2,    3,    4, 1007, 1009, 1011, 1015, 1016, 1003, 1128,
                           1025, 1027, 1028, 6, 7,    1041, 1044, 1153, 1014, 1012}},
      {"Uнас. mode", wnd::kUnasMode, {1,    2,    3,    4, 1007, 1009, 1011, 1015, 1016, 1003, 1000,
                                      1025, 1027, 1028, 6, 7,    1041, 1044, 1153, 1014, 1012}},
      // «Удалить из базы» (7) is disabled in add mode.
      {"add mode", wnd::kAddMode, {1,    2, 3,    4,    1007, 1009, 1011, 1015, 1016, 1003, 1128, 1025, 1027,
                                   1028, 6, 1041, 1044, 1120, 1021, 1022, 1030, 1045, 1153, 1014, 1012}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    if (c.click != 0) Click(c.click);
    const auto walk = [this](Qt::Key key) {
      window->Focus(wnd::kCalculate);
      std::vector<int> visited = {FocusedControl()};
      for (int step = 0; step < 40; ++step) {
        QTest::keyClick(QApplication::focusWidget(), key);
        if (FocusedControl() == wnd::kCalculate) break;
        visited.push_back(FocusedControl());
      }
      return visited;
    };
    EXPECT_EQ(walk(Qt::Key_Tab), c.order);
    std::vector<int> back = {wnd::kCalculate};
    back.insert(back.end(), c.order.rbegin(), c.order.rend() - 1);
    EXPECT_EQ(walk(Qt::Key_Backtab), back);
  }
}

TEST(WindowBindings, BindEveryFieldOfTheWindowOnce) {
  EnsureApplication();
  const auto table = CVelmoraDlg::Bindings();
  EXPECT_TRUE(BoundOnce(table));
  std::set<int> bound;
  for (const auto& b : table) bound.insert(b.id);
  // Every numbered edit field, label and check box, and the first button of each radio pair.
  std::set<int> expected;
  const DialogTemplate& t = BuiltInTemplate(CVelmoraDlg::kTemplateId);
  for (const ControlTemplate& c : t.controls)
    if (c.id != kNoId && (c.kind == ControlKind::Edit || c.kind == ControlKind::Label || c.kind == ControlKind::Check))
      expected.insert(c.id);
  for (const auto& [first, second] : t.radioPairs) expected.insert(first);
  EXPECT_EQ(bound, expected);
}

}  // namespace
}  // namespace velmora::testing
