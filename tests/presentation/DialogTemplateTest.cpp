/*
 * Checks ParseDialogTemplate, which reads a line-based text describing a dialog's window, menu,
 * controls, tab order and radio pairs. It also checks the TemplateError the parser throws for a
 * faulty line. The first test parses one template that uses every kind of line and reads each part
 * back. The second runs a table of bad templates, each of which must be refused with a message
 * holding a given fragment.
 */
#include <gtest/gtest.h>

#include "DialogTemplate.h"

namespace velmora {
namespace {

TEST(DialogTemplate, ReadsWindowControlsMenuAndOrder) {
  // Lines starting with # are skipped, "-" stands for a control with no number, quoted texts take
  // \" and \n escapes, and words after a control's text are style flags.
  const DialogTemplate t = ParseDialogTemplate(R"(# comment
dialog 7 200 100
caption "Окно \"A\""
font "MS Shell Dlg" 8
minimize
icon 128
menu 12 "Подбор..." "Ctrl+F"
menu 10 "&Помощь"
menu separator
menu 11 "О программе..."
menu popup "&Расчет"
  menu 13 "&Графики..." "Ctrl+G"
  menu separator
  menu 14 "&Отчет..."
menu end

group  -   5  3 190 60 "Рамка" center
edit  20  10 10  30 12 "" center digits
label  -  10 30  50 16 "две\nстроки" right
radio 31  10 45  40 10 "a"
radio 30  60 45  40 10 "b"
combo 40 100 10  80 14 "" editable sorted vscroll
button 1 100 80  50 16 "OK" default
custom 50 10 60  80 20 ""
tab 1 20
tab 40
radios 30 31
)");
  // The "dialog" line gives the number, width and height in that order.
  EXPECT_EQ(t.id, 7);
  EXPECT_EQ(t.width, 200);
  EXPECT_EQ(t.height, 100);
  EXPECT_EQ(t.caption, "Окно \"A\"");
  EXPECT_TRUE(t.minimizeBox);
  EXPECT_EQ(t.iconId, 128);
  // Only top-level entries count here: items 12 and 10, a separator, item 11, and the drop-down.
  // The three lines indented under "menu popup" become its own items.
  ASSERT_EQ(t.menu.size(), 5u);
  EXPECT_EQ(t.menu[0].command, 12);
  EXPECT_EQ(t.menu[0].shortcut, "Ctrl+F");
  EXPECT_EQ(t.menu[1].command, 10);
  EXPECT_EQ(t.menu[1].text, "&Помощь") << "the mnemonic's mark stays for Qt";
  EXPECT_EQ(t.menu[1].shortcut, "") << "a shortcut is optional";
  EXPECT_TRUE(t.menu[2].IsSeparator());
  EXPECT_EQ(t.menu[3].text, "О программе...");
  const MenuItem& dropDown = t.menu[4];
  EXPECT_TRUE(dropDown.dropDown);
  EXPECT_FALSE(dropDown.IsSeparator());
  EXPECT_EQ(dropDown.text, "&Расчет");
  ASSERT_EQ(dropDown.items.size(), 3u);
  EXPECT_EQ(dropDown.items[0].command, 13);
  EXPECT_EQ(dropDown.items[0].shortcut, "Ctrl+G");
  EXPECT_TRUE(dropDown.items[1].IsSeparator());
  EXPECT_EQ(dropDown.items[2].text, "&Отчет...");
  // The eight controls are the group, the edit, the label, both radios, the combo, the button and
  // the custom control, kept in file order.
  ASSERT_EQ(t.controls.size(), 8u);
  EXPECT_EQ(t.Find(50)->kind, ControlKind::Custom);
  // The group's "-" becomes kNoId rather than a number.
  EXPECT_EQ(t.controls[0].kind, ControlKind::Group);
  EXPECT_EQ(t.controls[0].id, kNoId);
  const ControlTemplate* edit = t.Find(20);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->x, 10);
  EXPECT_EQ(edit->height, 12);
  EXPECT_TRUE(edit->Has(style::kCenter));
  EXPECT_TRUE(edit->Has(style::kDigits));
  EXPECT_FALSE(edit->Has(style::kReadOnly));
  // controls[2] is the label, whose \n escape has become a real line break.
  EXPECT_EQ(t.controls[2].text, "две\nстроки");
  // The combo carries both of these flags, along with vscroll.
  EXPECT_TRUE(t.Find(40)->Has(style::kSorted | style::kEditable));
  EXPECT_TRUE(t.Find(1)->Has(style::kDefault));
  // Every "tab" line appends to one list, so "tab 1 20" followed by "tab 40" gives 1, 20, 40.
  EXPECT_EQ(t.tabOrder, (std::vector<int>{1, 20, 40}));
  ASSERT_EQ(t.radioPairs.size(), 1u);
  EXPECT_EQ(t.radioPairs[0], std::make_pair(30, 31));  // the pair's order, not the template's
}

TEST(DialogTemplate, RefusesFaultyTemplatesNamingTheLine) {
  struct Case {
    const char* name;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"unknown kind", "dialog 1 10 10\nslider 5 0 0 1 1 \"\"", "line 2: unknown line 'slider'"},
      {"unknown style", "dialog 1 10 10\nedit 5 0 0 1 1 \"\" bold", "line 2: unknown style 'bold'"},
      {"bad number", "dialog 1 10 1x0", "line 1: bad number '1x0'"},
      {"text where a number goes", "dialog 1 10 10\nedit \"5\" 0 0 1 1 \"\"", "line 2: number expected"},
      {"unquoted text", "dialog 1 10 10\nlabel - 0 0 1 1 text", "line 2: quoted text expected"},
      {"unterminated text", "dialog 1 10 10\ncaption \"abc", "line 2: unterminated text"},
      {"short control", "dialog 1 10 10\nedit 5 0 0 1", "line 2: a control needs"},
      {"no dialog line", "edit 5 0 0 1 1 \"\"", "no 'dialog' line"},
      {"number used twice", "dialog 1 10 10\nedit 5 0 0 1 1 \"\"\nlabel 5 0 0 1 1 \"\"", "used twice"},
      {"tab names nothing", "dialog 1 10 10\nedit 5 0 0 1 1 \"\"\ntab 5 6", "unknown control 6"},
      {"unknown modifier", "dialog 1 10 10\nmenu 5 \"a\" \"Super+F\"", "line 2: bad shortcut 'Super+F'"},
      {"two keys", "dialog 1 10 10\nmenu 5 \"a\" \"Ctrl+F, Ctrl+G\"", "line 2: bad shortcut"},
      {"unquoted shortcut", "dialog 1 10 10\nmenu 5 \"a\" Ctrl+F", "line 2: quoted text expected"},
      {"menu item too long", "dialog 1 10 10\nmenu 5 \"a\" \"Ctrl+F\" \"b\"", "line 2: a menu item needs"},
      {"menu command 0", "dialog 1 10 10\nmenu 0 \"a\"", "line 2: a menu command needs a number above 0"},
      {"drop-down never ended", "dialog 1 10 10\nmenu popup \"a\"\nmenu 5 \"b\"", "line 2: a drop-down menu without"},
      {"drop-down in a drop-down", "dialog 1 10 10\nmenu popup \"a\"\nmenu popup \"b\"",
       "line 3: a drop-down menu inside"},
      {"empty drop-down", "dialog 1 10 10\nmenu popup \"a\"\nmenu end", "line 3: an empty drop-down menu"},
      {"end outside a drop-down", "dialog 1 10 10\nmenu end", "line 2: 'menu end' without 'menu popup'"},
      {"untitled drop-down", "dialog 1 10 10\nmenu popup \"\"", "line 2: a drop-down menu needs a title"},
      {"pair of non-radios", "dialog 1 10 10\nedit 5 0 0 1 1 \"\"\nradio 6 0 0 1 1 \"\"\nradios 5 6", "radio pair"},
  };
  // SCOPED_TRACE adds the case's name to any failure. A template that parses fails the case, and
  // an accepted message only needs to contain the fragment, so it may say more.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ParseDialogTemplate(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const TemplateError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace velmora
