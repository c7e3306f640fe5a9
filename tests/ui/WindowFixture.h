#pragma once
// The main window in a fresh temporary current folder that holds a small core
// database, driven by keyboard and mouse, with scripted message boxes.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <string>

#include "Cp1251.h"
#include "DatabaseText.h"
#include "FileBytes.h"
#include "QtTestSupport.h"
#include "Rings.h"
#include "TempFolder.h"
#include "VelmoraDlg.h"
#include "WindowIds.h"

namespace velmora::testing {

// Listed out of order; sorted ignoring case the list reads T106, T12, T130,
// T157, T200, T400, T50, К20х12х6, so the seventh core is T50. T130 is
// written with decimal commas; T12 is too small for any bias current and
// T50 too small for the winding.
inline std::string CoreDatabaseFixture() {
  return DatabaseText({kT50,
                       kT106,
                       {"К20х12х6"_w, "20.0", "12.0", "6.0", "23.5", "48.1"},
                       kT12,
                       WithDecimalCommas(kT130),
                       kT157,
                       kT200,
                       kT400});
}

class WindowTest : public InTempFolder {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }
  void SetUp() override { WriteFile("BaseRingCores.txt", CoreDatabaseFixture()); }

  // Opens the window as the program does, without a modal loop.
  CVelmoraDlg& Open() {
    window = std::make_unique<CVelmoraDlg>();
    window->Create();
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return *window;
  }

  template <class W>
  W* Widget(int id) const {
    return static_cast<W*>(window->Control(id));
  }
  std::string Text(int id) const { return window->Text(id); }

  void Click(int id) { QTest::mouseClick(Widget<QWidget>(id), Qt::LeftButton); }

  // The number of the control that has the window's focus (a combo's edit
  // field counts as the combo), 0 for none.
  int FocusedControl() const {
    for (QWidget* w = window->focusWidget(); w != nullptr; w = w->parentWidget())
      if (const QVariant id = w->property("controlId"); id.isValid()) return id.toInt();
    return 0;
  }
  // The selected part of an edit field's text, or of a combo's.
  QString SelectedText(int id) const {
    if (auto* combo = qobject_cast<QComboBox*>(Widget<QWidget>(id))) return combo->lineEdit()->selectedText();
    return Widget<QLineEdit>(id)->selectedText();
  }

  // Replaces the text of an edit field as a user would.
  void Retype(int id, const QString& text) {
    auto* edit = Widget<QLineEdit>(id);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    Type(edit, text);
  }

  // Chooses a list item with the mouse in the combo's drop-down list.
  void Pick(int comboId, int index) {
    auto* combo = Widget<QComboBox>(comboId);
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QRect item = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    ASSERT_FALSE(view->isVisible());
  }

  ScriptedBoxes boxes;
  std::unique_ptr<CVelmoraDlg> window;
};

}  // namespace velmora::testing
