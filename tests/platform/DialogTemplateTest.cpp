#include <gtest/gtest.h>

#include "BuiltInTemplates.h"
#include "Dialog.h"
#include "DialogFont.h"
#include "QtTestSupport.h"

namespace velmora {
namespace {

TEST(DialogTemplate, ShortcutsAreKeysQtKnows) {
  const DialogTemplate known = ParseDialogTemplate("dialog 1 10 10\nmenu 5 \"a\" \"Ctrl+F\"");
  EXPECT_NO_THROW(CheckShortcuts(known));
  // The parser takes any key name of the right shape; Qt knows no "Foo", in a
  // drop-down menu either.
  const DialogTemplate unknown =
      ParseDialogTemplate("dialog 1 10 10\nmenu popup \"a\"\nmenu 5 \"b\" \"Ctrl+Foo\"\nmenu end");
  try {
    CheckShortcuts(unknown);
    ADD_FAILURE() << "accepted";
  } catch (const TemplateError& e) {
    EXPECT_STREQ(e.what(), "dialog template 1: bad shortcut 'Ctrl+Foo'");
  }
  testing::EnsureApplication();
  EXPECT_THROW(Dialog{unknown}, TemplateError) << "a window is never built with a key it cannot take";
}

TEST(DialogUnits, ConvertEdgesByTheAverageWidthAndTheCharacterHeight) {
  const DialogUnits units(6.0, 13);  // the classic 8-point dialog font
  EXPECT_EQ(units.Rect(0, 0, 640, 310), QRect(0, 0, 960, 504));
  // Edges are rounded, so two controls that touch in dialog units touch in pixels.
  const QRect left = units.Rect(155, 32, 25, 12), right = units.Rect(181, 32, 25, 12);
  EXPECT_EQ(left.x(), 233);  // 155 × 1.5 = 232.5
  EXPECT_EQ(right.x() - (left.x() + left.width()), units.X(181) - units.X(180));
  EXPECT_EQ(units.Y(8), 13);
}

}  // namespace
}  // namespace velmora
