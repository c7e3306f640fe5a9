// "Отменить подбор": after the adviser's Apply, Ctrl+Z in the main window or
// the menu item gives back the inputs as they were, calculated again, without
// taking an edit field's own undo.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <ostream>
#include <vector>

#include "AdviserDlg.h"
#include "Encoding.h"
#include "OpenFileDlg.h"
#include "QtText.h"
#include "ScriptedDialogs.h"
#include "WindowFixture.h"

namespace velmora::testing {
namespace {

constexpr int kRingFields[] = {ctl::kOD, ctl::kID, ctl::kH, ctl::kAe, ctl::kAn, ctl::kLe, ctl::kVe};

// What the window shows of a design: Apply changes it, undo gives it back.
struct Shown {
  DesignInputs inputs;
  ControlTexts texts;  // results and the ring's fields
  double Ptot = 0;
  int addMode = 0;
  std::string core, material;
  std::vector<bool> ringFieldsOpen;

  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* out) {
  *out << "core " << Utf8FromCp1251(s.core) << ", material " << Utf8FromCp1251(s.material) << ", rings "
       << s.inputs.rings << ", F " << s.inputs.F << ", ripple " << s.inputs.Irip << ", add mode " << s.addMode
       << ", Ptot " << s.Ptot << ", texts:";
  for (const auto& [id, text] : s.texts) *out << ' ' << id << '=' << Utf8FromCp1251(text);
}

class UndoAdviceTest : public WindowTest {
 protected:
  Shown Now() const {
    Shown s{window->Inputs(),         {}, window->Results().Ptot, window->AddMode(), Text(wnd::kCoreList),
            Text(wnd::kMaterialList), {}};
    for (const auto& [id, text] : window->Texts()) s.texts[id] = Text(id);  // as the fields show them
    for (const int id : kRingFields) s.ringFieldsOpen.push_back(window->IsEnabled(id));
    return s;
  }

  // Opens the adviser, searches a range of frequencies and ripples, so that
  // Apply writes them too, and applies the third row.
  void ApplyAdvice() {
    dialogs.steps.push_back([](Dialog& d) {
      auto& a = dynamic_cast<CAdviserDlg&>(d);
      ShowForInput(a);
      const auto retype = [&](int id, const QString& text) {
        auto* edit = static_cast<QLineEdit*>(a.Control(id));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        Type(edit, text);
      };
      ASSERT_TRUE(QTest::qWaitFor([&] { return !a.Searching(); }, 60000));
      if (a.Check(CAdviserDlg::kRangeF) == 0) QTest::mouseClick(a.Control(CAdviserDlg::kRangeF), Qt::LeftButton);
      retype(CAdviserDlg::kFFrom, "150");
      retype(CAdviserDlg::kFTo, "200");
      retype(CAdviserDlg::kFStep, "50");
      if (a.Check(CAdviserDlg::kRangeRipple) == 0)
        QTest::mouseClick(a.Control(CAdviserDlg::kRangeRipple), Qt::LeftButton);
      retype(CAdviserDlg::kRippleFrom, "35");
      retype(CAdviserDlg::kRippleTo, "40");
      retype(CAdviserDlg::kRippleStep, "5");
      a.Command(CAdviserDlg::kSearch);
      ASSERT_TRUE(QTest::qWaitFor([&] { return !a.Searching(); }, 60000));
      ASSERT_GT(a.Table()->model()->rowCount(), 2);
      a.Table()->selectRow(2);
      a.Table()->setFocus();  // Apply from a filter would search again
      a.Command(CAdviserDlg::kApply);
      ASSERT_TRUE(a.Ended());
    });
    window->Command(wnd::kAdviser);
    ASSERT_TRUE(dialogs.steps.empty());
  }

  QAction* UndoItem() const {
    for (QAction* menu : window->MenuBar()->actions())
      if (menu->menu() != nullptr)
        for (QAction* item : menu->menu()->actions())
          if (item->text().remove(u'&') == QString::fromUtf8("Отменить подбор")) return item;
    return nullptr;
  }

  // Ctrl+Z where the user types: in an edit field with the focus, the window
  // active as it is for the keyboard.
  void CtrlZ(int field) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* edit = field == wnd::kCoreList ? Widget<QComboBox>(field)->lineEdit() : Widget<QLineEdit>(field);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  }

  bool CanUndo() const { return window->IsCommandEnabled(wnd::kUndoAdvice); }

  ScriptedDialogs dialogs;
};

// Every input Apply changes comes back, add mode and the ring typed in it
// included, and the results are those of the inputs given back.
TEST_F(UndoAdviceTest, UndoGivesBackTheInputsAndTheResultsOfBeforeApply) {
  struct Case {
    const char* name;
    bool addMode;
    std::function<void()> undo;
  };
  const Case cases[] = {
      {"Ctrl+Z in a field", false, [this] { CtrlZ(wnd::kU2); }},
      {"the menu item", false, [this] { UndoItem()->trigger(); }},
      {"Ctrl+Z in the typed core's name, from add mode", true, [this] { CtrlZ(wnd::kCoreList); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    ASSERT_NE(UndoItem(), nullptr);
    Retype(wnd::kF, "120");
    Retype(wnd::kIrip, "30");
    Retype(wnd::kRings, "2");
    Pick(wnd::kMaterialList, 9);  // calculates
    Pick(wnd::kCoreList, 3);
    if (c.addMode) {
      Click(wnd::kAddMode);
      Type(Widget<QComboBox>(wnd::kCoreList)->lineEdit(), "New");
      Retype(ctl::kOD, "30");
      Retype(ctl::kID, "15");
    }
    const Shown before = Now();
    ASSERT_FALSE(before.texts.at(ctl::kPtot).empty());

    ApplyAdvice();
    const Shown applied = Now();
    EXPECT_NE(applied.inputs.F, before.inputs.F);
    EXPECT_NE(applied.inputs.Irip, before.inputs.Irip);
    EXPECT_EQ(applied.addMode, 0);
    ASSERT_TRUE(CanUndo());

    c.undo();
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(Text(wnd::kF), "120");
    EXPECT_EQ(Text(ctl::kPtot), before.texts.at(ctl::kPtot));
    EXPECT_FALSE(CanUndo());
    EXPECT_FALSE(UndoItem()->isEnabled());
    EXPECT_TRUE(boxes.boxes.empty());
  }
}

// Ctrl+Z undoes the typing in the focused field first; once the field has
// nothing left to undo, the Apply.
TEST_F(UndoAdviceTest, AFieldsOwnUndoComesFirst) {
  Open();
  const Shown before = Now();
  ApplyAdvice();
  const std::string appliedF = Text(wnd::kF);
  auto* f = Widget<QLineEdit>(wnd::kF);
  f->setFocus();
  f->end(false);
  QTest::keyClick(f, Qt::Key_5);
  ASSERT_EQ(Text(wnd::kF), appliedF + "5");
  CtrlZ(wnd::kF);
  EXPECT_EQ(Text(wnd::kF), appliedF);
  EXPECT_TRUE(CanUndo());
  CtrlZ(wnd::kF);
  EXPECT_EQ(Now(), before);
}

// The item is enabled only while there is an Apply to take back: none at
// the start, and none once the user has gone on from it.
TEST_F(UndoAdviceTest, TheUndoLastsUntilTheUserGoesOnFromTheAppliedDesign) {
  struct Case {
    const char* name;
    std::function<void()> after;  // what follows the Apply
    bool kept;
  };
  const Case cases[] = {
      {"a calculation of the same inputs", [this] { Click(wnd::kCalculate); }, true},
      {"the plots", [this] { window->Command(wnd::kPlots); }, true},
      {"a field typed but not calculated", [this] { Retype(wnd::kU2, "24"); }, true},
      {"another input calculated",
       [this] {
         Retype(wnd::kU2, "26");
         Click(wnd::kCalculate);
       },
       false},
      {"another core selected",
       [this] { Pick(wnd::kCoreList, Text(wnd::kCoreList) == window->ItemText(wnd::kCoreList, 4) ? 5 : 4); }, false},
      {"a design file loaded",
       [this] {
         ASSERT_TRUE(window->WriteDesignFile("same.sav"));  // the applied design itself
         dialogs.steps.push_back([](Dialog& d) {
           d.Select(COpenFileDlg::kFileList, 0);
           d.Command(Dialog::kOk);
         });
         Click(wnd::kLoad);
       },
       false},
  };
  Open();
  EXPECT_FALSE(CanUndo());
  const Shown start = Now();
  CtrlZ(wnd::kU2);
  window->Command(wnd::kUndoAdvice);
  EXPECT_EQ(Now(), start) << "nothing to take back";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ApplyAdvice();
    ASSERT_TRUE(CanUndo());
    c.after();
    EXPECT_EQ(CanUndo(), c.kept);
    dialogs.steps.clear();
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
}  // namespace velmora::testing
