/*
 * Tests the Qt-based Dialog class against a text template that lists controls by kind, id,
 * rectangle in dialog units, text and flags, followed by a tab order and a radio pair. Probe, a
 * Dialog subclass, records the commands and notifications it receives and binds three fields
 * through a static Bindings table, which Exchange hands to Transfer. The fixture creates and shows
 * a fresh Probe before each test. The tests cover reading and writing text as code-page bytes,
 * fitting values into narrow labels, radio pairs, sorted lists, which changes notify, keyboard
 * commands, tab order, focus drawing, menu shortcuts, custom areas, and responders that stand in
 * for the user in modal dialogs and message boxes.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Binding.h"
#include "Cp1251.h"
#include "Dialog.h"
#include "NumberText.h"
#include "QtTestSupport.h"
#include "ValueLabel.h"

namespace velmora {
namespace {

// The radios line sets 20 as the first button of the pair and 21 as the second, even though 21
// comes first in the template. The tab line alone sets the Tab order.
constexpr const char* kTemplate = R"(dialog 50 200 120
caption "Проба"
edit   10  10 10 40 12 ""
edit   11  60 10 40 12 "" digits
radio  21  10 30 40 10 "второй"
radio  20  60 30 40 10 "первый"
check  22 110 30 40 10 "флажок"
combo  30  10 50 80 14 "" editable sorted
list   31 100 50 80 40 "" sorted
label  40  10 95 80  8 "метка"
label  41 110 95 20  8 "" right
button  5  10 100 40 14 "Другая"
button  1  60 100 40 14 "Да" default
button  2 110 100 40 14 "Нет"
tab 1 2 10 11 30 31 5 22
radios 20 21
)";

// Records what the dialog is asked to do.
class Probe : public Dialog {
 public:
  // The template is parsed here, but the fixture still calls Create before any control is read.
  Probe() : Dialog(ParseDialogTemplate(kTemplate)) {}
  std::vector<int> commands;
  std::vector<std::pair<int, Notification>> notes;
  // Shown in field 10 as начало on creation and read back into this string on OK.
  std::string edit = std::string("начало"_w);
  // 1 selects the pair's second button (21); the check value 1 ticks box 22.
  int pair = 1;
  int check = 1;

  // Entry 10 binds a string through the first accessor. Entries 20 and 22 leave that slot null and
  // bind ints through the second. The table is static, so every Probe shares it.
  static std::span<const Binding<Probe>> Bindings() {
    static const Binding<Probe> table[] = {
        {10, [](Probe& p, int) -> std::string& { return p.edit; }},
        {20, nullptr, [](Probe& p, int) -> int& { return p.pair; }},
        {22, nullptr, [](Probe& p, int) -> int& { return p.check; }},
    };
    return table;
  }

 protected:
  // Only OK and Cancel reach the base class, which reads the window back and ends the dialog. Any
  // other command, such as button 5 or the check box, is only recorded and leaves the dialog open.
  void OnCommand(int id) override {
    commands.push_back(id);
    if (id == kOk || id == kCancel) Dialog::OnCommand(id);
  }
  void OnNotify(int id, Notification n) override { notes.emplace_back(id, n); }
  // Transfer copies the bound values between the window and the fields; save picks the direction.
  void Exchange(bool save) override { Transfer(*this, *this, Bindings(), save); }
};

class DialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureApplication(); }
  void SetUp() override {
    dialog.Create();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  }
  // The cast is unchecked, so the caller must name the widget type the template gives that id.
  template <class W>
  W* Widget(int id) {
    return static_cast<W*>(dialog.Control(id));
  }
  Probe dialog;
};

TEST_F(DialogTest, InitialisationShowsTheBoundValuesAndTransfersReadThemBack) {
  EXPECT_EQ(Widget<QLineEdit>(10)->text(), QString::fromUtf8("начало"));
  EXPECT_TRUE(Widget<QRadioButton>(21)->isChecked());
  EXPECT_TRUE(Widget<QCheckBox>(22)->isChecked());

  // The typed text goes after the initial text, so the field reads началоёж.
  testing::Type(Widget<QLineEdit>(10), QString::fromUtf8("ёж"));
  // Clicking 20 clears 21, so the pair reads back 0; clicking the ticked box unticks it.
  QTest::mouseClick(Widget<QRadioButton>(20), Qt::LeftButton);
  QTest::mouseClick(Widget<QCheckBox>(22), Qt::LeftButton);
  dialog.Command(Dialog::kOk);  // reads the window, then ends
  EXPECT_EQ(dialog.edit, std::string("началоёж"_w));
  EXPECT_EQ(dialog.pair, 0);
  EXPECT_EQ(dialog.check, 0);
  EXPECT_TRUE(dialog.Ended());
  EXPECT_EQ(dialog.EndResult(), Dialog::kOk);
  EXPECT_TRUE(BoundOnce(Probe::Bindings()));
}

TEST_F(DialogTest, TextsAreWindows1251BytesAndUnwritableCharactersBecomeQuestionMarks) {
  dialog.SetText(40, "Ток, А"_w);
  EXPECT_EQ(Widget<QLabel>(40)->text(), QString::fromUtf8("Ток, А"));
  EXPECT_EQ(dialog.Text(40), std::string("Ток, А"_w));
  Widget<QLineEdit>(10)->setText(QString::fromUtf8("a€✓b"));  // € exists in the code page, ✓ does not
  EXPECT_EQ(dialog.Text(10), std::string("a\x88?b"));
}

// A value too wide for its right-aligned label loses neither its leading
// digits nor its whole text: it shows in a shorter form, whole in the tip and
// when read back.
TEST_F(DialogTest, AValueTooWideForItsLabelKeepsItsLeadingDigits) {
  auto* label = Widget<QLabel>(41);
  // Every value must fit this content width, stay within 5 % of its number, read back whole, and
  // carry a tooltip only when shortened.
  const int room = label->contentsRect().width();
  for (const char* value : {"1.5", "22456.380", "1234567890123.457", "-98765432109.87654", "0.000012345"}) {
    SCOPED_TRACE(value);
    dialog.SetText(41, value);
    const QString shown = label->text();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), room) << shown.toStdString();
    // The value rounded, never its last digits: 2456.380 for 22456.380 is
    // off by nine tenths.
    const double number = ParseLeadingDouble(value);
    EXPECT_NEAR(shown.toDouble(), number, std::abs(number) * 0.05) << shown.toStdString();
    EXPECT_EQ(dialog.Text(41), value);
    EXPECT_EQ(label->toolTip(), shown == QString::fromLatin1(value) ? QString() : QString::fromLatin1(value));
  }
  // The label keeps the fitted form of the last value it was given.
  EXPECT_EQ(label->text(), QStringLiteral("1.2e-5")) << "the last value in any room it may have here";

  // Text that is not a number is cut at its end with an ellipsis. Widening the label refits it,
  // showing the text whole and clearing the tooltip.
  dialog.SetText(41, "not a number at all");
  EXPECT_TRUE(label->text().startsWith(QStringLiteral("not"))) << label->text().toStdString();
  EXPECT_TRUE(label->text().endsWith(u'…'));
  EXPECT_EQ(label->toolTip(), QStringLiteral("not a number at all"));
  label->resize(label->width() * 20, label->height());
  EXPECT_EQ(label->text(), QStringLiteral("not a number at all")) << "shown whole once there is room";
  EXPECT_EQ(label->toolTip(), QString());
}

// FittedText tries shorter forms until the predicate accepts one; here the room is counted in
// characters. It drops decimals first, then falls back to exponent form, and cuts text that is not
// a number with an ellipsis.
TEST(FittedText, ShortensANumberByItsDecimalsThenToItsExponentFormAndAnyTextAtItsEnd) {
  const struct {
    const char* text;
    int room;  // characters
    const char* fitted;
  } cases[] = {
      {"22456.380", 9, "22456.380"}, {"22456.380", 8, "22456.38"},
      {"22456.380", 7, "22456.4"},   {"22456.380", 5, "22456"},
      {"22456.380", 4, "2e4"},       {"1234567890123.457", 10, "1.23457e12"},
      {"99999.96", 7, "100000"},  // rounded, a digit longer
      {"-0.001234", 6, "-1e-3"},  // "-0.001" would keep one digit    {"0.000012", 6, "1.2e-5"},
      {"2×1.32", 4, "2×1…"},      // no number: cut
      {"1.2.3", 4, "1.2…"},          {"12345", 0, "…"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.room));
    const QString fitted = FittedText(QString::fromUtf8(c.text), [&](const QString& t) { return t.size() <= c.room; });
    EXPECT_EQ(fitted.toStdString(), c.fitted);
  }
}

// Values other than 0 and 1 check neither button and read back as -1.
TEST_F(DialogTest, RadioPairSelectsFirstSecondOrNeither) {
  for (const int value : {0, 1, -1, 5}) {
    SCOPED_TRACE(value);
    dialog.SetRadioPair(20, value);
    EXPECT_EQ(Widget<QRadioButton>(20)->isChecked(), value == 0);
    EXPECT_EQ(Widget<QRadioButton>(21)->isChecked(), value == 1);
    EXPECT_EQ(dialog.RadioPair(20), value == 0 || value == 1 ? value : -1);
  }
  // After "neither" the pair is exclusive again.
  QTest::mouseClick(Widget<QRadioButton>(20), Qt::LeftButton);
  // After the neither state, clicking 20 and then 21 leaves only 21 checked.
  QTest::mouseClick(Widget<QRadioButton>(21), Qt::LeftButton);
  EXPECT_EQ(dialog.RadioPair(20), 1);
  EXPECT_FALSE(Widget<QRadioButton>(20)->isChecked());
}

// Items added one by one, all at once, or at once into a list that has some,
// come in the same order.
TEST_F(DialogTest, SortedListsOrderIgnoringCaseAndFindByPrefix) {
  enum class Way { OneByOne, AllAtOnce, IntoAFilledList };
  for (const Way way : {Way::OneByOne, Way::AllAtOnce, Way::IntoAFilledList})
    for (const int id : {30, 31}) {
      SCOPED_TRACE(::testing::Message() << "way " << static_cast<int>(way) << ", control " << id);
      // The expected order compares without regard to case and puts the Cyrillic items after the
      // Latin ones. Кольцо and кольцо compare equal, so they keep their insertion order.
      const std::vector<std::string> added = {"t50", std::string("Кольцо"_w), "T106", std::string("кольцо"_w), "t106a",
                                              "T10"};
      if (way == Way::OneByOne)
        for (std::string_view item : added) dialog.AddItem(id, item);
      else if (way == Way::AllAtOnce)
        dialog.AddItems(id, added);
      else
        dialog.AddItems(id, {added.begin(), added.begin() + 3}), dialog.AddItems(id, {added.begin() + 3, added.end()});
      // Adding items selects nothing, and an editable combo's field stays empty.
      EXPECT_EQ(dialog.Selection(id), -1);
      EXPECT_EQ(dialog.Text(id), "");
      std::vector<std::string> items;
      for (int i = 0; i < dialog.ItemCount(id); ++i) items.push_back(dialog.ItemText(id, i));
      // Equal items keep the order they came in.
      EXPECT_EQ(items, (std::vector<std::string>{"T10", "T106", "t106a", "t50", std::string("Кольцо"_w),
                                                 std::string("кольцо"_w)}));
      // FindPrefix ignores case and returns the first match. An empty prefix matches item 0.
      EXPECT_EQ(dialog.FindPrefix(id, "t10"), 0);
      EXPECT_EQ(dialog.FindPrefix(id, "T106A"), 2);
      EXPECT_EQ(dialog.FindPrefix(id, "КОЛ"_w), 4);
      EXPECT_EQ(dialog.FindPrefix(id, "x"), -1);
      EXPECT_EQ(dialog.FindPrefix(id, ""), 0);
      dialog.ResetContent(id);
      EXPECT_EQ(dialog.ItemCount(id), 0);
    }
  // None of the program's own list changes raised a notification.
  EXPECT_TRUE(dialog.notes.empty());
}

TEST_F(DialogTest, ComboSelectionAndEditField) {
  for (std::string_view item : {"B", "A", "C"}) dialog.AddItem(30, item);
  EXPECT_EQ(dialog.Selection(30), -1);  // adding items selects nothing
  EXPECT_EQ(dialog.Text(30), "");
  // Sorted as A, B, C, so index 1 is B.
  dialog.Select(30, 1);
  EXPECT_EQ(dialog.Text(30), "B");
  // 0 sorts before A, which moves B from index 1 to 2.
  dialog.AddItem(30, "0");  // inserted before the selection, which follows its item
  EXPECT_EQ(dialog.Selection(30), 2);
  EXPECT_EQ(dialog.Text(30), "B");
  // Writing the edit field keeps the selection index.
  dialog.SetText(30, "new");
  EXPECT_EQ(dialog.Text(30), "new");
  EXPECT_EQ(dialog.Selection(30), 2);
  dialog.Select(30, 9);  // outside the list: nothing selected, edit field empty
  EXPECT_EQ(dialog.Selection(30), -1);
  EXPECT_EQ(dialog.Text(30), "");
  EXPECT_TRUE(dialog.notes.empty()) << "the program's own changes notify nothing";
}

// Typing b, an item's exact text, and tabbing away selects nothing. The only note is the edit
// change.
TEST_F(DialogTest, ATypedItemTextSelectsNothingWhenTheFieldIsLeft) {
  for (std::string_view item : {"a", "b"}) dialog.AddItem(30, item);
  QLineEdit* edit = Widget<QComboBox>(30)->lineEdit();
  edit->setFocus();
  QTest::keyClicks(edit, "b");
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), edit);
  EXPECT_EQ(dialog.Selection(30), -1);
  EXPECT_EQ(dialog.Text(30), "b");
  using N = Dialog::Notification;
  EXPECT_EQ(dialog.notes, (std::vector<std::pair<int, N>>{{30, N::EditChanged}}));
}

TEST_F(DialogTest, UserChangesToListsNotify) {
  for (std::string_view item : {"a", "b"}) {
    dialog.AddItem(30, item);
    dialog.AddItem(31, item);
  }
  auto* combo = Widget<QComboBox>(30);
  combo->setFocus();
  // Down arrow selects in the combo; the typed x then changes its field.
  QTest::keyClick(combo, Qt::Key_Down);
  QTest::keyClicks(combo->lineEdit(), "x");
  auto* list = Widget<QListWidget>(31);
  const QPoint second = list->visualItemRect(list->item(1)).center();
  // The click selects the list's second item. The double click on that same item adds
  // DoubleClicked without a second SelectionChanged.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
  using N = Dialog::Notification;
  const std::vector<std::pair<int, N>> expected = {
      {30, N::SelectionChanged}, {30, N::EditChanged}, {31, N::SelectionChanged}, {31, N::DoubleClicked}};
  EXPECT_EQ(dialog.notes, expected);
  EXPECT_EQ(dialog.Text(31), "b");
}

// Return in a field or on the check box runs default button 1. Enter in the combo also runs 1 and
// adds no item. Return on focused button 5 runs 5, so the recorded commands are 1, 1, 5, 1.
TEST_F(DialogTest, EnterRunsTheDefaultButtonOrTheFocusedButtonAndEscCancels) {
  dialog.AddItem(30, "a");
  QTest::keyClick(Widget<QLineEdit>(11), Qt::Key_Return);
  QTest::keyClick(Widget<QComboBox>(30), Qt::Key_Enter);
  QTest::keyClick(Widget<QPushButton>(5), Qt::Key_Return);
  QTest::keyClick(Widget<QCheckBox>(22), Qt::Key_Return);
  EXPECT_EQ(dialog.commands, (std::vector<int>{1, 1, 5, 1}));
  EXPECT_EQ(Widget<QComboBox>(30)->count(), 1) << "Enter adds nothing to an editable combo";
}

TEST_F(DialogTest, EscAndTheCloseBoxRunTheCancelCommand) {
  // Escape sends command 2. Probe forwards it, which ends and hides the dialog.
  QTest::keyClick(Widget<QLineEdit>(10), Qt::Key_Escape);
  EXPECT_EQ(dialog.commands, (std::vector<int>{2}));
  EXPECT_TRUE(dialog.Ended());
  EXPECT_FALSE(dialog.isVisible());

  // A second Probe checks that closing the window through close() also sends 2 and ends with
  // kCancel.
  Probe other;
  other.Create();
  other.show();
  other.close();
  EXPECT_EQ(other.commands, (std::vector<int>{2}));
  EXPECT_EQ(other.EndResult(), Dialog::kCancel);
}

// Clicks on buttons, check boxes and radio buttons all send the control's id as a command.
TEST_F(DialogTest, ButtonsAndSwitchesSendTheirCommandsAndDigitsOnlyRefusesLetters) {
  QTest::mouseClick(Widget<QPushButton>(5), Qt::LeftButton);
  QTest::mouseClick(Widget<QCheckBox>(22), Qt::LeftButton);
  QTest::mouseClick(Widget<QRadioButton>(20), Qt::LeftButton);
  EXPECT_EQ(dialog.commands, (std::vector<int>{5, 22, 20}));
  // The digits field takes 1 and 2 and drops the letter.
  QTest::keyClicks(Widget<QLineEdit>(11), "1a2");
  EXPECT_EQ(dialog.Text(11), "12");
}

TEST_F(DialogTest, SingleLineFieldsTurnControlCharactersIntoSpacesWhateverPutsThemIn) {
  // LF, TAB, CR, a C0 control, DEL, a C1 control and the line separator.
  QGuiApplication::clipboard()->setText(QString::fromUtf8("10.8\nUmax\t= 99\r\x01\x7f\u0085\u2028!"));
  // Each control character becomes one space, so the five characters after 99 give five spaces.
  const std::string pasted = "10.8 Umax = 99     !";
  const auto paste = [](QLineEdit* edit) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  };
  struct Case {
    const char* name;
    int id;
    std::function<void()> insert;
    std::string expected;
  };
  // The cases run in order on the same dialog, so the digits field is still empty when the paste
  // is refused.
  const Case cases[] = {
      {"pasted into an edit field", 10, [&] { paste(Widget<QLineEdit>(10)); }, pasted},
      {"pasted into a drop-down list's edit field", 30, [&] { paste(Widget<QComboBox>(30)->lineEdit()); }, pasted},
      {"set by the program, NUL included", 10, [&] { dialog.SetText(10, std::string_view("a\r\n\tb\0c", 7)); },
       "a   b c"},
      {"pasted into a digits-only field, which refuses it whole", 11, [&] { paste(Widget<QLineEdit>(11)); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.insert();
    EXPECT_EQ(dialog.Text(c.id), c.expected);
  }
}

// The click gives radio 20 the focus, yet Tab then follows the tab line from 1 through 22 and back
// to 1. Radios 20 and 21 take focus only by click.
TEST_F(DialogTest, TabVisitsTheListedControlsInOrder) {
  // A radio button that took the focus by a click stays out of the order.
  QTest::mouseClick(Widget<QRadioButton>(20), Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), dialog.Control(20));
  dialog.Focus(1);
  std::vector<QWidget*> visited = {QApplication::focusWidget()};
  for (int i = 0; i < 8; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(QApplication::focusWidget());
  }
  std::vector<QWidget*> expected;
  for (const int id : {1, 2, 10, 11, 30, 31, 5, 22, 1}) expected.push_back(dialog.Control(id));
  EXPECT_EQ(visited, expected);
  for (const int id : {20, 21}) EXPECT_EQ(dialog.Control(id)->focusPolicy(), Qt::ClickFocus) << id;
}

// The focus on a button shows inside its frame and leaves the frame alone:
// the default button's highlighted frame is the default's only, so the focus
// on it can be seen, and a focused button does not look like the default one.
TEST_F(DialogTest, TheFocusMarkIsInsideTheFrameAndTheFrameStaysTheButtons) {
  // The window is made active before any button is grabbed.
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  // The outermost pixels, where the frame is drawn, and the rest.
  const auto split = [](const QImage& image) {
    std::vector<QRgb> frame, inside;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const bool edge = x < 2 || y < 2 || x >= image.width() - 2 || y >= image.height() - 2;
        (edge ? frame : inside).push_back(image.pixel(x, y));
      }
    return std::pair(frame, inside);
  };
  for (const int id : {1, 5}) {  // the default button and another
    SCOPED_TRACE(id);
    QWidget* button = dialog.Control(id);
    // Moving the focus to field 10 takes it off both buttons before the unfocused grab.
    dialog.Focus(10);
    const QImage unfocused = button->grab().toImage();
    // By keyboard, as a user reaches it.
    dialog.Focus(id == 1 ? 2 : 31);
    QTest::keyClick(QApplication::focusWidget(), id == 1 ? Qt::Key_Backtab : Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), button);
    const QImage focused = button->grab().toImage();
    const auto [frameBefore, insideBefore] = split(unfocused);
    const auto [frameAfter, insideAfter] = split(focused);
    EXPECT_TRUE(frameAfter == frameBefore) << "the frame is the button's own";
    EXPECT_FALSE(insideAfter == insideBefore) << "the focus shows";
  }
}

// Records the commands of a window with a menu bar, and puts a field of its
// own into its custom area 50.
class MenuProbe : public Dialog {
 public:
  // The template is parsed at construction; OnInitDialog fills area 50.
  explicit MenuProbe(const char* text) : Dialog(ParseDialogTemplate(text)) {}
  std::vector<int> commands;
  QLineEdit* own = nullptr;

 protected:
  // Records every command without forwarding it, so no command ends this window.
  void OnCommand(int id) override { commands.push_back(id); }
  // The field is made the area's focus proxy, so Tab into area 50 lands on it.
  void OnInitDialog() override {
    QWidget* area = Control(50);
    own = new QLineEdit(area);
    area->setFocusProxy(own);
  }
};

TEST(DialogMenu, ShortcutsRunTheirCommandsWhereverTheFocusIsAndTabReachesCustomAreas) {
  testing::EnsureApplication();
  MenuProbe dialog(R"(dialog 51 200 60
menu 12 "Подбор..." "Ctrl+F"
menu separator
menu 13 "Помощь"
edit   10  10 10 40 12 ""
custom 50  60 10 80 30 ""
button  1  10 40 40 14 "Да" default
tab 10 50 1
)");
  dialog.Create();
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  // Ctrl+F must run 12 both from the field and from the button. Ctrl+G is bound to no command and
  // adds nothing.
  for (const int id : {10, 1}) {
    dialog.Focus(id);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(dialog.commands, (std::vector<int>{12, 12}));

  // A custom area is a widget at its place for the window to fill, and Tab
  // reaches what the window put into it.
  EXPECT_EQ(dialog.Control(50)->geometry(), dialog.Units().Rect(60, 10, 80, 30));
  // Tab from 10 goes into the custom area's field, then to 1, then back to 10.
  dialog.Focus(10);
  std::vector<QWidget*> visited;
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(QApplication::focusWidget());
  }
  EXPECT_EQ(visited, (std::vector<QWidget*>{dialog.own, dialog.Control(1), dialog.Control(10)}));
}

TEST(DialogMenu, ACustomAreaOutsideTheTabLineTakesNoFocus) {
  testing::EnsureApplication();
  // Area 50 is missing from the tab line, so it stays empty and takes no focus.
  Dialog dialog(ParseDialogTemplate("dialog 52 100 50\nedit 10 5 5 40 12 \"\"\ncustom 50 5 20 40 20 \"\"\ntab 10"));
  dialog.Create();
  EXPECT_TRUE(dialog.Control(50)->children().isEmpty());
  EXPECT_EQ(dialog.Control(50)->focusPolicy(), Qt::NoFocus);
}

TEST(ModalDialog, TheResponderDrivesTheDialogInsteadOfTheUser) {
  testing::EnsureApplication();
  std::vector<bool> visible;
  // The responder runs in place of showing the window; it sees the dialog not yet visible, types
  // into field 10 and sends OK.
  Dialog::SetModalResponder([&](Dialog& d) {
    visible.push_back(d.isVisible());
    d.SetText(10, "typed");
    d.Command(Dialog::kOk);
  });
  Probe ok;
  EXPECT_EQ(ok.RunModal(), Dialog::kOk);
  EXPECT_EQ(ok.edit, "typed");
  EXPECT_EQ(visible, (std::vector<bool>{false}));

  // A responder that never ends the dialog makes RunModal return kCancel.
  Dialog::SetModalResponder([](Dialog&) {});  // leaves the dialog open
  Probe untouched;
  EXPECT_EQ(untouched.RunModal(), Dialog::kCancel);
  // Clears the responder so later tests show dialogs normally.
  Dialog::SetModalResponder({});
}

TEST(MessageBoxesTest, TheResponderSeesEveryBoxAndAnswersIt) {
  testing::EnsureApplication();
  // Records each box and gives back the scripted answers in order.
  testing::ScriptedBoxes boxes;
  boxes.answers = {BoxAnswer::Cancel};
  EXPECT_EQ(MessageBoxes::Show(nullptr, "Внимание!"_w, "Текст"_w, BoxButtons::OkCancel), BoxAnswer::Cancel);
  // A box with no buttons argument is recorded as Ok-only and returns Ok.
  EXPECT_EQ(MessageBoxes::Show(nullptr, "A", "B"), BoxAnswer::Ok);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].caption, std::string("Внимание!"_w));
  EXPECT_EQ(boxes.boxes[0].text, std::string("Текст"_w));
  EXPECT_EQ(boxes.boxes[0].buttons, BoxButtons::OkCancel);
  EXPECT_EQ(boxes.boxes[1].buttons, BoxButtons::Ok);
}

}  // namespace
}  // namespace velmora
