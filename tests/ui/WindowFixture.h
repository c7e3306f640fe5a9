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
#include "QtTestSupport.h"
#include "VelmoraDlg.h"
#include "WindowIds.h"

namespace velmora::testing {

// Listed out of order; sorted ignoring case the list reads T106, T12, T130,
// T157, T200, T400, T50, К20х12х6, so the seventh core is T50. T130 is
// written with decimal commas; T12 is too small for any bias current and
// T50 too small for the winding.
inline std::string CoreDatabaseFixture() {
  auto entry = [](std::string_view name, std::string_view od, std::string_view id, std::string_view h,
                  std::string_view ae, std::string_view le) {
    return "[" + std::string(name) + "]\r\nOD = " + std::string(od) + "\r\nID = " + std::string(id) +
           "\r\nH = " + std::string(h) + "\r\nAe = " + std::string(ae) + "\r\nle = " + std::string(le) + "\r\n\r\n";
  };
  return entry("T50", "12.7", "7.7", "4.8", "11.8", "30.7") + entry("T106", "26.9", "14.5", "11.1", "66.7", "61.1") +
         entry("К20х12х6"_w, "20.0", "12.0", "6.0", "23.5", "48.1") + entry("T12", "3.2", "1.6", "1.3", "1.0", "7.0") +
         entry("T130", "33,0", "19,8", "11,1", "71,7", "79,4") +
         entry("T157", "39.9", "24.1", "14.5", "112.2", "96.4") +
         entry("T200", "50.8", "31.8", "14.0", "130.6", "125.1") +
         entry("T400", "101.6", "57.1", "16.5", "357.1", "236.0");
}

class WindowTest : public ::testing::Test {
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

  TempCurrentFolder folder;
  ScriptedBoxes boxes;
  std::unique_ptr<CVelmoraDlg> window;
};

}  // namespace velmora::testing
