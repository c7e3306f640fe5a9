// The main window from the keyboard alone: the letters of the radio buttons
// and of the menu, Alt and F10 to the menu bar, the shortcuts the menu shows,
// and a whole design walked through by keys.

#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTableView>
#include <filesystem>
#include <map>

#include "AboutDlg.h"
#include "AdviserDlg.h"
#include "AdviserTable.h"
#include "HelpDlg.h"
#include "NumberText.h"
#include "PlotsDlg.h"
#include "QtText.h"
#include "ScriptedDialogs.h"
#include "WindowFixture.h"

namespace velmora::testing {
namespace {

// A text as it reads: "&" only marks the letter of its mnemonic.
std::string Plain(const QString& text) {
  return QString(text).remove(QRegularExpression("&(?!&)")).toStdString();
}

// Keeps the texts of the menu items a menu draws.
class DrawnItems final : public QProxyStyle {
 public:
  DrawnItems() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && item != nullptr && item->menuItemType == QStyleOptionMenuItem::Normal)
      texts.push_back(Plain(item->text));
    QProxyStyle::drawControl(element, option, painter, widget);
  }
  mutable std::vector<std::string> texts;
};

class KeyboardTest : public WindowTest {
 protected:
  // The window, active as it is for the keyboard, its focus where it opens.
  void OpenActive() {
    Open();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  // A key pressed and released where the keyboard sends it: an open menu,
  // else the focused control.
  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::activePopupWidget();
    if (target == nullptr) target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, modifiers);
  }
  // A letter's key, Latin or Cyrillic, with the letter it types.
  static void Press(char16_t letter, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::activePopupWidget();
    if (target == nullptr) target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    const QChar typed(letter);
    QTest::sendKeyEvent(QTest::Click, target, static_cast<Qt::Key>(typed.toUpper().unicode()), QString(typed),
                        modifiers);
  }

  QMenuBar* Bar() const { return window->MenuBar(); }
  static QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
  std::string Highlighted() const { return Bar()->activeAction() ? Plain(Bar()->activeAction()->text()) : ""; }

  // What a click on a radio button may change.
  struct Reaction {
    int chopper, rds;
    bool unasEnabled, rdsEnabled;
    int focus;
    bool operator==(const Reaction&) const = default;
  };
  Reaction Now() const {
    return {window->RadioPair(wnd::kStepUp), window->RadioPair(wnd::kUnasMode), window->IsEnabled(wnd::kUnas),
            window->IsEnabled(wnd::kRds), FocusedControl()};
  }

  ScriptedDialogs dialogs;
};

TEST_F(KeyboardTest, TheMenuShowsEveryCommandWithItsShortcut) {
  OpenActive();
  // The design's commands in a drop-down menu, so that their shortcuts show;
  // Help and About on the bar itself, as before.
  std::vector<std::string> bar;
  for (QAction* action : Bar()->actions())
    bar.push_back(action->isSeparator() ? "|" : Plain(action->text()) + (action->menu() ? " >" : ""));
  EXPECT_EQ(bar, (std::vector<std::string>{"Расчет >", "|", "Помощь", "|", "О программе..."}));

  Press(Qt::Key_Alt);
  Press(Qt::Key_Down);
  QMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  QStyle* own = menu->style();
  DrawnItems drawn;
  menu->setStyle(&drawn);
  menu->grab();
  menu->setStyle(own);
  EXPECT_EQ(drawn.texts,
            (std::vector<std::string>{"Подбор сердечника...\tCtrl+F", "Отменить подбор\tCtrl+Z", "Графики...\tCtrl+G",
                                      "Отчет...\tCtrl+P", "Параметры расчета...\tCtrl+R"}));
  Press(Qt::Key_Escape);
  Press(Qt::Key_Escape);
  EXPECT_FALSE(window->Ended());
}

// Each radio button and each menu command is one keystroke (two for a
// command in a drop-down menu) away, and no two share a letter.
TEST_F(KeyboardTest, EveryRadioButtonAndMenuCommandHasALetterOfItsOwn) {
  OpenActive();
  std::map<QKeySequence, std::string> owners;
  const auto claim = [&](const QString& text) {
    const QKeySequence key = QKeySequence::mnemonic(text);
    EXPECT_FALSE(key.isEmpty()) << text.toStdString();
    const auto [it, fresh] = owners.emplace(key, text.toStdString());
    EXPECT_TRUE(fresh) << text.toStdString() << " and " << it->second;
  };
  for (const int id : {wnd::kStepUp, wnd::kStepDown, wnd::kUnasMode, wnd::kRdsMode})
    claim(Widget<QRadioButton>(id)->text());
  for (QAction* action : Bar()->actions()) {
    if (action->isSeparator()) continue;
    claim(action->text());
    if (action->menu() == nullptr) continue;
    for (QAction* item : action->menu()->actions())
      if (!item->isSeparator()) claim(item->text());
  }
  // No other control of the window takes one of these letters away.
  for (QAbstractButton* button : window->Client()->findChildren<QAbstractButton*>()) {
    const QKeySequence key = QKeySequence::mnemonic(button->text());
    if (!key.isEmpty() && qobject_cast<QRadioButton*>(button) == nullptr) {
      EXPECT_FALSE(owners.contains(key)) << button->text().toStdString();
    }
  }
}

// A radio button's letter checks it and runs its click, as the mouse does:
// the switch-drop mode opens its own field at once.
TEST_F(KeyboardTest, ARadioButtonsLetterDoesWhatAClickOnItDoes) {
  const struct {
    int radio;
    char16_t letter;
  } steps[] = {{wnd::kStepDown, u'ч'}, {wnd::kUnasMode, u'u'}, {wnd::kRdsMode, u'r'}, {wnd::kStepUp, u'б'}};
  std::vector<Reaction> byMouse, byLetter;
  OpenActive();
  for (const auto& step : steps) {
    Click(step.radio);
    byMouse.push_back(Now());
  }
  OpenActive();
  window->Focus(wnd::kIrip);
  for (const auto& step : steps) {
    SCOPED_TRACE(step.radio);
    Press(step.letter, Qt::AltModifier);
    // The button shows itself pressed a moment first, as a click would.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return FocusedControl() == step.radio && !Widget<QRadioButton>(step.radio)->isDown(); }));
    byLetter.push_back(Now());
  }
  EXPECT_EQ(byLetter, byMouse);
  EXPECT_EQ(byLetter[1].rds, 0);
  EXPECT_TRUE(byLetter[1].unasEnabled);
  EXPECT_FALSE(byLetter[1].rdsEnabled);
}

// The radio buttons stay out of the tab order; from one that has the focus,
// Tab goes on from its place in the window and Shift+Tab back.
TEST_F(KeyboardTest, TabFromARadioButtonGoesOnFromItsPlace) {
  const struct {
    int radio;
    char16_t letter;
    int next, back;  // where Tab and Shift+Tab take the focus
  } cases[] = {
      {wnd::kStepDown, u'ч', wnd::kUmin, wnd::kLoad},
      {wnd::kUnasMode, u'u', wnd::kUd, wnd::kUnas},  // its field is open now
      {wnd::kRdsMode, u'r', wnd::kUd, wnd::kRds},    // the Uнас. field is closed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radio);
    OpenActive();
    window->Focus(wnd::kJ);
    for (const auto& [key, to] : {std::pair{Qt::Key_Tab, c.next}, std::pair{Qt::Key_Backtab, c.back}}) {
      Press(c.letter, Qt::AltModifier);
      ASSERT_TRUE(
          QTest::qWaitFor([&] { return FocusedControl() == c.radio && !Widget<QRadioButton>(c.radio)->isDown(); }));
      Press(key);
      EXPECT_EQ(FocusedControl(), to);
    }
  }
}

// Alt+letter of a drop-down menu opens it, and a letter there runs the item;
// the bar's own commands run at once.
TEST_F(KeyboardTest, TheMenusLettersRunItsCommands) {
  WriteFile("ReadMe.txt", "");
  ScriptedSaveFiles files;  // the report asks for its file, and is cancelled
  const struct {
    std::vector<char16_t> letters;  // the first with Alt
    std::vector<int> opened;
    std::size_t fileRequests;
  } cases[] = {
      {{u'р', u'п'}, {CAdviserDlg::kTemplateId}, 0}, {{u'р', u'г'}, {CPlotsDlg::kTemplateId}, 0}, {{u'р', u'т'}, {}, 1},
      {{u'м'}, {CHelpDlg::kTemplateId}, 0},          {{u'о'}, {CAboutDlg::kTemplateId}, 0},
  };
  OpenActive();
  for (const auto& c : cases) {
    SCOPED_TRACE(Plain(QString(QChar(c.letters.back()))));
    dialogs.opened.clear();
    files.requests.clear();
    dialogs.steps.push_back([](Dialog& d) {
      if (auto* adviser = dynamic_cast<CAdviserDlg*>(&d)) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !adviser->Searching(); }, 60000));
      }
      d.Command(Dialog::kCancel);
    });
    // The offscreen platform leaves a closed menu the active window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }));
    window->Focus(wnd::kF);
    Press(c.letters[0], Qt::AltModifier);
    for (std::size_t i = 1; i < c.letters.size(); ++i) Press(c.letters[i]);
    EXPECT_EQ(dialogs.opened, c.opened);
    EXPECT_EQ(files.requests.size(), c.fileRequests);
    EXPECT_EQ(OpenMenu(), nullptr);
    dialogs.steps.clear();
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

// A tap of Alt, or F10, takes the focus to the menu bar; the arrows move
// along it and open a menu; Esc closes the menu, then leaves the bar and
// gives the focus back, without closing the window as Esc elsewhere does.
TEST_F(KeyboardTest, AltAndF10TakeTheFocusToTheMenuBarAndEscBringsItBack) {
  for (const Qt::Key key : {Qt::Key_Alt, Qt::Key_F10}) {
    SCOPED_TRACE(key == Qt::Key_Alt ? "Alt" : "F10");
    OpenActive();
    window->Focus(wnd::kIrip);
    Press(key);
    EXPECT_TRUE(Bar()->hasFocus());
    EXPECT_EQ(Highlighted(), "Расчет");
    Press(Qt::Key_Right);
    EXPECT_EQ(Highlighted(), "Помощь");
    Press(Qt::Key_Left);
    Press(Qt::Key_Down);
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_EQ(Plain(OpenMenu()->activeAction()->text()), "Подбор сердечника...");
    Press(Qt::Key_Escape);
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_EQ(Highlighted(), "Расчет");
    Press(Qt::Key_Escape);
    EXPECT_EQ(FocusedControl(), wnd::kIrip);
    EXPECT_EQ(Highlighted(), "");
    // The same key again leaves the bar too.
    Press(key);
    EXPECT_TRUE(Bar()->hasFocus());
    Press(key);
    EXPECT_EQ(FocusedControl(), wnd::kIrip);
    EXPECT_FALSE(window->Ended());
    EXPECT_FALSE(std::filesystem::exists("Velmora.ini")) << "Esc left the window";
  }
}

// A whole design without the mouse: step-down by its letter, the output
// voltage typed after Tab, Enter to calculate, the adviser from the menu and
// its best design applied with Enter.
TEST_F(KeyboardTest, AWholeDesignByKeyboardAlone) {
  OpenActive();
  Press(u'ч', Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->RadioPair(wnd::kStepUp) == 1; }));
  for (int i = 0; i < 40 && FocusedControl() != wnd::kU2; ++i) Press(Qt::Key_Tab);
  ASSERT_EQ(FocusedControl(), wnd::kU2);
  QTest::keyClicks(QApplication::focusWidget(), "5");  // Tab selected the old text
  Press(Qt::Key_Return);
  ASSERT_TRUE(window->LastRun().end.Completed());
  EXPECT_EQ(window->Inputs().chopper, 1);
  EXPECT_EQ(window->Inputs().U2, "5");
  EXPECT_EQ(window->Results().Idc, 6.8) << "a step-down choke carries the output current";

  SearchRow first;
  std::string core;
  dialogs.steps.push_back([&](Dialog& d) {
    auto& adviser = dynamic_cast<CAdviserDlg&>(d);
    ShowForInput(d);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !adviser.Searching(); }, 60000));
    ASSERT_GT(adviser.Table()->model()->rowCount(), 0);
    ASSERT_EQ(adviser.focusWidget(), adviser.Table());
    first = adviser.Model().Rows()[adviser.Model().RowAt(0)];
    core = FromQString(adviser.Table()->model()->index(0, AdviserTableModel::Column::kCore).data().toString());
    QTest::keyClick(adviser.focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(adviser.Ended());
  });
  Press(Qt::Key_Alt);
  Press(Qt::Key_Down);
  Press(Qt::Key_Return);
  ASSERT_EQ(dialogs.opened, std::vector<int>{CAdviserDlg::kTemplateId});
  EXPECT_EQ(Text(wnd::kCoreList), core);
  EXPECT_EQ(Text(wnd::kRings), FormatInt(first.rings));
  EXPECT_EQ(window->Inputs().chopper, 1);
  EXPECT_EQ(Text(ctl::kN), FormatInt(first.N));
  EXPECT_EQ(window->Results().Ptot, first.Ptot);
  EXPECT_FALSE(Bar()->hasFocus());
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
}  // namespace velmora::testing
