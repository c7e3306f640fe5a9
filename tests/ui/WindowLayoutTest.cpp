#include <QFontInfo>
#include <set>

#include "TextFit.h"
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
