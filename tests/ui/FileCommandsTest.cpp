/*
 * Tests the window's Save and Load commands against files in the current folder. Each test
 * arranges files, queues a scripted step on dialogs before the click that opens the save or open
 * dialog, and lets that step fill fields, pick entries or press keys. It then checks what reached
 * the disk, the texts and focus of the window's controls, and the message boxes collected in
 * boxes. Expected file names are written as UTF-8 literals and converted by Cp1251, because the
 * dialogs hand names over as Windows-1251 bytes. ResultTexts snapshots show whether a calculation
 * ran between two points.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QClipboard>
#include <QListWidget>
#include <algorithm>
#include <map>
#include <set>

#include "DesignFile.h"
#include "Encoding.h"
#include "OpenFileDlg.h"
#include "Presentation.h"
#include "SaveFileDlg.h"
#include "ScriptedDialogs.h"
#include "WindowFixture.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

class FileCommandsTest : public WindowTest {
 protected:
  // File names of the current folder, UTF-8.
  static std::set<std::string> FolderNames() {
    // A sorted set, so a test can assert that exactly the expected files exist, whatever order the
    // directory yields them in.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename().string());
    return names;
  }

  // Snapshots the text of every control BlankedControls reports, keyed by id, so two snapshots
  // compare equal only when every result matches; tests use this to tell whether a calculation ran
  // or was undone.
  std::map<int, std::string> ResultTexts() const {
    std::map<int, std::string> texts;
    for (int id : BlankedControls()) texts[id] = Text(id);
    return texts;
  }

  // Compares the window's focus widget with the control of that id, since the focus after a
  // command is part of what these tests check.
  bool FocusOn(int id) const { return window->focusWidget() == Widget<QWidget>(id); }

  // Each step pushed onto steps before a click receives the dialog that click opens; opened
  // collects one entry per dialog shown.
  ScriptedDialogs dialogs;
};

// Expected names are written in UTF-8 in this source and converted here, since the dialog hands
// over Windows-1251 bytes.
std::string Cp1251(const char* utf8) {
  return Cp1251FromUtf8(utf8).value();
}

// --- Save ---

TEST_F(FileCommandsTest, TheProposedNameIsMadeOfCoreMaterialAndFourInputs) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    const char* proposed;  // UTF-8
  };
  // Adds a core whose name holds slashes, so the second case can show how a slash in the core name
  // differs from one typed into a field.
  WriteFile("BaseRingCores.txt",
            CoreDatabaseFixture() + DatabaseText({{"40/25/11", "40.0", "25.0", "11.0", "79.0", "99.0"}}));
  const Case cases[] = {
      {"starting design", [] {}, "T106 -26  100кГц, 10,8В, 19Вх6,8А.sav"},
      {"slashes, another material, a typed comma and slash",
       [this] {
         Pick(wnd::kCoreList, 0);
         Pick(wnd::kMaterialList, 11);
         Retype(wnd::kUmin, QString::fromLatin1("9,5"));
         Retype(wnd::kI2, QString::fromLatin1("6/8"));
       },
       "40x25x11 МП60  100кГц, 9,5В, 19Вх6/8А.sav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    c.prepare();
    std::string proposed;
    QString shown;
    // Reads the name field twice: once as bytes through the dialog, once as the widget's QString,
    // so the conversion is checked in both directions before Cancel closes the dialog.
    dialogs.steps.push_back([&](Dialog& d) {
      proposed = d.Text(CSaveFileDlg::kNameField);
      shown = static_cast<QLineEdit*>(d.Control(CSaveFileDlg::kNameField))->text();
      d.Command(Dialog::kCancel);
    });
    Click(wnd::kSave);
    EXPECT_EQ(proposed, Cp1251(c.proposed));
    EXPECT_EQ(shown, QString::fromUtf8(c.proposed));
  }
  // In Windows-1251 every Cyrillic letter takes one byte: "T106 -26  100кГц, 10,8В, 19Вх6,8А.sav"
  // counts 4+1+3+2+6+1+1+5+1+1+8+4 = 37, fewer than its UTF-8 form.
  EXPECT_EQ(Cp1251(cases[0].proposed).size(), 37u);
  // Two save clicks, one per case, so two dialogs were opened.
  EXPECT_EQ(dialogs.opened, (std::vector<int>{132, 132}));
}

TEST_F(FileCommandsTest, CancelWritesNothingYetTheCalculationHasRun) {
  Open();
  const auto before = ResultTexts();
  // Neither value has been calculated yet, so the checks below show that the save runs the
  // calculation before its dialog appears.
  Retype(wnd::kF, "150");  // typed, not yet calculated
  Retype(wnd::kUmin, "10,5");
  dialogs.steps.push_back([](Dialog& d) {
    ShowForInput(d);
    QTest::keyClick(d.Control(CSaveFileDlg::kNameField), Qt::Key_Escape);
  });
  Click(wnd::kSave);
  // Only the database file is present, so Escape in the name field wrote nothing.
  EXPECT_EQ(FolderNames(), (std::set<std::string>{"BaseRingCores.txt"}));
  // The comma typed as "10,5" is shown as "10.5", so the calculation ran even though the save was
  // cancelled.
  EXPECT_EQ(Text(wnd::kUmin), "10.5");
  EXPECT_NE(ResultTexts(), before);
  EXPECT_TRUE(FocusOn(wnd::kCalculate));
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(FileCommandsTest, ATypedNameGetsTheExtensionOnlyWhenItOccursNowhereInIt) {
  struct Case {
    const char* typed;  // UTF-8
    const char* file;   // on disk, UTF-8
  };
  // The extension test is case-sensitive: "B.SAV" still gets ".sav", while "a.sav.txt" is kept
  // because ".sav" occurs inside it.
  const Case cases[] = {
      {"mine", "mine.sav"}, {"a.sav.txt", "a.sav.txt"},         {"B.SAV", "B.SAV.sav"},
      {"", ".sav"},         {"Дроссель №2", "Дроссель №2.sav"},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    dialogs.steps.push_back([&](Dialog& d) {
      ShowForInput(d);
      auto* edit = static_cast<QLineEdit*>(d.Control(CSaveFileDlg::kNameField));
      edit->setFocus();
      edit->selectAll();
      QTest::keyClick(edit, Qt::Key_Delete);
      Type(edit, QString::fromUtf8(c.typed));
      QTest::keyClick(edit, Qt::Key_Return);
    });
    Click(wnd::kSave);
    EXPECT_EQ(FolderNames(), (std::set<std::string>{"BaseRingCores.txt", c.file}));
    // The file holds exactly what ComposeDesignFile makes of the window's current inputs.
    EXPECT_EQ(ReadFile(c.file), ComposeDesignFile(window->Inputs()));
    EXPECT_TRUE(FocusOn(wnd::kCalculate));
    // Removed so the next case's folder check sees only its own file.
    fs::remove(c.file);
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(FileCommandsTest, SavingReplacesAnExistingFileAndStoresPointsForCommas) {
  const char* file = "T106 -26  100кГц, 11,5В, 19Вх6,8А.sav";
  // An existing file with other contents under the proposed name, so the save must ask before
  // replacing it.
  WriteFile(file, "[INI_DATA]\r\nold\r\n");
  Open();
  Retype(wnd::kUmin, "11,5");
  dialogs.steps.push_back([](Dialog& d) { d.Command(Dialog::kOk); });
  Click(wnd::kSave);
  const std::string saved = ReadFile(file);
  EXPECT_EQ(saved, ComposeDesignFile(window->Inputs()));
  // The comma typed as "11,5" is stored with a point, while the file name keeps the comma
  // ("11,5В").
  EXPECT_NE(saved.find("Umin\t= 11.5\r\n"), std::string::npos);
  ASSERT_EQ(boxes.boxes.size(), 1u) << "another design is replaced only when asked";
  EXPECT_EQ(boxes.boxes[0].buttons, BoxButtons::OkCancel);
}

// The proposed name leaves the stack out: a variant of a saved design would
// take its name and replace it without a word.
TEST_F(FileCommandsTest, SavingOverAnotherDesignAsksFirst) {
  const char* file = "T106 -26  100кГц, 10,8В, 19Вх6,8А.sav";
  struct Case {
    const char* name;
    std::string held;  // the file before the save
    BoxAnswer answer;
    bool asked, replaced;
  };
  // Only core and rings are set, so the name proposed for this design matches the starting one
  // while the contents differ.
  DesignInputs twoRings;
  twoRings.core = "T106";
  twoRings.rings = "2";
  const Case cases[] = {
      {"another design, replaced", ComposeDesignFile(twoRings), BoxAnswer::Ok, true, true},
      {"another design, kept", ComposeDesignFile(twoRings), BoxAnswer::Cancel, true, false},
      {"the same design", {}, BoxAnswer::Ok, false, true},
      {"an empty file", "", BoxAnswer::Ok, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    // The table cannot know the inputs of a window not yet opened, so this case takes them from
    // the freshly opened window.
    const std::string held = std::string(c.name) == "the same design" ? ComposeDesignFile(window->Inputs()) : c.held;
    WriteFile(file, held);
    boxes.boxes.clear();
    boxes.answers = {c.answer};
    dialogs.steps.push_back([](Dialog& d) { d.Command(Dialog::kOk); });
    Click(wnd::kSave);
    // An empty file, or one holding the same design, is replaced without a question.
    ASSERT_EQ(boxes.boxes.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(boxes.boxes[0].text,
                "Файл \"T106 -26  100кГц, 10,8В, 19Вх6,8А.sav\" содержит другой расчет. Заменить его?"_w);
    }
    // When kept, the file still holds exactly what it held before the click.
    EXPECT_EQ(ReadFile(file), c.replaced ? ComposeDesignFile(window->Inputs()) : held);
  }
}

// The stack once came back as one ring after a save and a load.
TEST_F(FileCommandsTest, ASavedStackComesBackWhenTheDesignIsLoaded) {
  Open();
  Pick(wnd::kCoreList, 3);  // T157: two rings of it take the starting winding
  Retype(wnd::kRings, "2");
  dialogs.steps.push_back([](Dialog& d) {
    d.SetText(CSaveFileDlg::kNameField, "two rings");
    d.Command(Dialog::kOk);
  });
  Click(wnd::kSave);
  const auto twoRings = ResultTexts();
  // The total-results control is filled only when the calculation goes through.
  ASSERT_FALSE(twoRings.at(ctl::kDT).empty()) << "the design completes";
  // use_D is written right before rings, and rings keeps the 2 typed into the field.
  EXPECT_NE(ReadFile("two rings.sav").find("\r\nuse_D\t= 0\r\nrings\t= 2\r\n"), std::string::npos);

  // Recalculating with one ring changes the results, so the load below must bring back the stack
  // as well as the core.
  Retype(wnd::kRings, "1");
  Click(wnd::kCalculate);
  ASSERT_NE(ResultTexts(), twoRings);
  dialogs.steps.push_back([](Dialog& d) {
    // The only .sav file in the folder, so entry 0 is "two rings.sav".
    d.Select(COpenFileDlg::kFileList, 0);
    d.Command(Dialog::kOk);
  });
  Click(wnd::kLoad);
  EXPECT_EQ(Text(wnd::kRings), "2");
  EXPECT_EQ(Text(wnd::kCoreList), "T157");
  // The load recalculates, giving the same results as before the save.
  EXPECT_EQ(ResultTexts(), twoRings);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(FileCommandsTest, ALineBreakPastedIntoAFieldAddsNoLineToTheFileWritten) {
  struct Case {
    const char* name;
    std::function<std::string()> write;  // the file written, Windows-1251
  };
  const Case cases[] = {
      {"Сохранить",
       [this] {
         std::string proposed;
         dialogs.steps.push_back([&](Dialog& d) {
           proposed = d.Text(CSaveFileDlg::kNameField);
           d.Command(Dialog::kOk);
         });
         Click(wnd::kSave);
         // The pasted line break and tab each end up as a single space in the field, and so in the
         // proposed name.
         EXPECT_EQ(proposed, Cp1251("T106 -26  100кГц, 10,8 Umax = 99В, 19Вх6,8А.sav"));
         return proposed;
       }},
      {"Esc",
       [this] {
         QTest::keyClick(Widget<QLineEdit>(wnd::kUmin), Qt::Key_Escape);
         // Escape in a field writes the settings file instead of a design file; its name is
         // returned as bytes like the save case's.
         return std::string(kSettingsFileName);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    // A pasted text that tries to add a second Umax line to the file.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("10.8\nUmax\t= 99"));
    auto* umin = Widget<QLineEdit>(wnd::kUmin);
    umin->setFocus();
    umin->selectAll();
    QTest::keyClick(umin, Qt::Key_V, Qt::ControlModifier);
    // The dialog's name is in Windows-1251, while ReadFile takes a UTF-8 name, hence the
    // conversion.
    const std::string saved = ReadFile(Utf8FromCp1251(c.write()));
    // The pasted text stays inside the Umin value, and the real Umax line still carries 14.4.
    EXPECT_NE(saved.find("\r\nUmin\t= 10.8 Umax = 99\r\nUmax\t= 14.4\r\n"), std::string::npos) << saved;
    // The header and seventeen key lines, each ended by CR LF, and no other line break.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 18);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\r'), 18);
    EXPECT_TRUE(boxes.boxes.empty());
  }
}

TEST_F(FileCommandsTest, AValueWithALineBreakIsRefusedNamingTheFieldAndTheFile) {
  // A hand-edited database whose core name runs over a line break.
  WriteFile("BaseRingCores.txt", CoreDatabaseFixture() + DatabaseText({{"Z\r\nUmax = 99", kT106}}));
  struct Case {
    const char* file;
    std::function<void()> write;
  };
  const Case cases[] = {
      {"x.sav",
       [this] {
         dialogs.steps.push_back([](Dialog& d) {
           d.SetText(CSaveFileDlg::kNameField, "x");
           d.Command(Dialog::kOk);
         });
         Click(wnd::kSave);
       }},
      {"Velmora.ini", [this] { QTest::keyClick(Widget<QLineEdit>(wnd::kUmin), Qt::Key_Escape); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Open();
    Pick(wnd::kCoreList, 7);
    // The picked entry is the core whose name holds the line break.
    ASSERT_EQ(window->Inputs().core, "Z\r\nUmax = 99");
    boxes.boxes.clear();
    c.write();
    // A refused value leaves no file behind, not even a partial one.
    EXPECT_FALSE(fs::exists(c.file));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, std::string("Внимание!"_w));
    // The message names both the file and the field that holds the line break.
    EXPECT_EQ(boxes.boxes[0].text, std::string("Не удалось записать файл \""_w) + c.file +
                                       std::string("\": значение \"core\" не может содержать переводы строки и "
                                                   "нулевые символы"_w));
  }
  // The settings case ends the window even though its file was not written.
  EXPECT_TRUE(window->Ended()) << "the exit closes the window all the same";
}

TEST_F(FileCommandsTest, AFileThatCannotBeWrittenIsReportedByNameAndTheFocusStays) {
  struct Case {
    const char* name;
    const char* typed;
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"a folder in the way", "x", [] { fs::create_directory("x.sav"); }},
      {"a read-only file, which binds root too", "ro",
       [] {
         WriteFile("ro.sav", "[INI_DATA]\r\n");
         fs::permissions("ro.sav", fs::perms::owner_read);
       }},
      {"a read-only folder", "locked", [] { fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec); }},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The superuser ignores the folder's permissions, so this case would write the file.
    if (std::string_view(c.typed) == "locked" && ::geteuid() == 0) continue;  // root writes anyway
    c.prepare();
    boxes.boxes.clear();
    dialogs.steps.push_back([&](Dialog& d) {
      d.SetText(CSaveFileDlg::kNameField, c.typed);
      d.Command(Dialog::kOk);
    });
    Click(wnd::kSave);
    // After a failed write the focus stays on the Save button instead of moving to Calculate.
    ASSERT_TRUE(FocusOn(wnd::kSave)) << "the click gave the button the focus";
    // A design there is replaced only when asked: the question comes first.
    ASSERT_EQ(boxes.boxes.size(), std::string_view(c.typed) == "ro" ? 2u : 1u);
    EXPECT_EQ(boxes.boxes.back().caption, std::string("Внимание!"_w));
    const std::string named = std::string("Не удалось записать файл \""_w) + c.typed + ".sav\": ";
    EXPECT_TRUE(boxes.boxes.back().text.starts_with(named)) << boxes.boxes.back().text;
  }
}

// --- Load ---

// A design unlike the starting one in every field.
DesignInputs StoredDesign() {
  DesignInputs d;
  d.core = "T157";
  d.mater = std::string("МП100 Россия"_w);
  d.chopper = 1;
  d.F = "150";
  d.j = "4";
  d.rds = 0;
  d.Rds = "0.01";
  d.Unas = "0.3";
  d.Umin = "24";
  d.Umax = "30";
  d.U2 = "12";
  d.I2 = "3";
  d.Irip = "30";
  d.Ud = "0.5";
  d.dprov = "1.0";
  d.use_D = 0;
  return d;
}

TEST_F(FileCommandsTest, TheOpenDialogListsTheDesignFilesSortedAndLoadingRecalculates) {
  ASSERT_EQ(WriteDesignFile("b design.sav", StoredDesign()), std::nullopt);
  // Empty files still count: A.sav is listed though it is empty, while the .txt and .bak files and
  // the folder.sav directory are left out.
  for (const char* other : {"A.sav", ".hidden.sav", "Кольцо.sav", "notes.txt", "Velmora.ini.bak"}) WriteFile(other, "");
  fs::create_directory("folder.sav");
  Open();
  const auto before = ResultTexts();
  std::vector<std::string> listed;
  std::string placeholder, chosen;
  dialogs.steps.push_back([&](Dialog& d) {
    ShowForInput(d);
    for (int i = 0; i < d.ItemCount(COpenFileDlg::kFileList); ++i)
      listed.push_back(d.ItemText(COpenFileDlg::kFileList, i));
    placeholder = d.Text(COpenFileDlg::kChosenName);
    auto* list = static_cast<QListWidget*>(d.Control(COpenFileDlg::kFileList));
    // In the sorted list entry 2 is "b design.sav": byte order puts '.' (0x2E) before 'A' (0x41)
    // before 'b' (0x62), and the Windows-1251 Cyrillic bytes last.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    chosen = d.Text(COpenFileDlg::kChosenName);
    QTest::mouseClick(d.Control(Dialog::kOk), Qt::LeftButton);
  });
  Click(wnd::kLoad);
  EXPECT_EQ(listed, (std::vector<std::string>{".hidden.sav", "A.sav", "b design.sav", Cp1251("Кольцо.sav")}));
  // The chosen-name field stays empty until an entry is clicked.
  EXPECT_EQ(placeholder, "");
  EXPECT_EQ(chosen, "b design.sav");

  EXPECT_EQ(Text(wnd::kMaterialList), std::string("МП100 Россия"_w));
  EXPECT_EQ(window->Selection(wnd::kMaterialList), 12);
  EXPECT_EQ(Text(wnd::kCoreList), "T157");
  EXPECT_EQ(Text(ctl::kOD), kT157.texts.OD);
  // StoredDesign's chopper and rds values show as the step-down button and an enabled Unas with
  // Rds disabled.
  EXPECT_TRUE(Widget<QRadioButton>(wnd::kStepDown)->isChecked());
  EXPECT_TRUE(window->IsEnabled(wnd::kUnas));
  EXPECT_FALSE(window->IsEnabled(wnd::kRds));
  const std::pair<int, const char*> inputs[] = {
      {wnd::kF, "150"}, {wnd::kUmin, "24"}, {wnd::kU2, "12"}, {wnd::kUnas, "0.3"}, {wnd::kDprov, "1.0"}};
  // Streaming the id labels a failure with the control it came from.
  for (const auto& [id, text] : inputs) EXPECT_EQ(Text(id), text) << id;
  const auto loaded = ResultTexts();
  EXPECT_NE(loaded, before);
  Click(wnd::kCalculate);
  // Calculating again changes nothing, so the load already showed this design's results.
  EXPECT_EQ(ResultTexts(), loaded) << "the results shown are those of the loaded design";
  EXPECT_TRUE(FocusOn(wnd::kCalculate));
  EXPECT_TRUE(boxes.boxes.empty());
}

// A design whose value the calculation refuses, loaded or saved, leaves the
// focus on that value, as the calculation itself does.
TEST_F(FileCommandsTest, AfterARefusedValueTheFocusIsOnItsFieldNotOnCalculate) {
  DesignInputs refused = StoredDesign();
  // A frequency the calculation refuses, while the file itself is well formed.
  refused.F = "0";
  ASSERT_EQ(WriteDesignFile("refused.sav", refused), std::nullopt);
  Open();
  dialogs.steps.push_back([](Dialog& d) {
    ShowForInput(d);
    auto* list = static_cast<QListWidget*>(d.Control(COpenFileDlg::kFileList));
    // refused.sav is the only .sav file, so it is entry 0.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QTest::mouseClick(d.Control(Dialog::kOk), Qt::LeftButton);
  });
  Click(wnd::kLoad);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_TRUE(FocusOn(wnd::kF));
  EXPECT_EQ(SelectedText(wnd::kF), QStringLiteral("0"));

  dialogs.steps.push_back([](Dialog& d) {
    ShowForInput(d);
    QTest::mouseClick(d.Control(Dialog::kOk), Qt::LeftButton);
  });
  Click(wnd::kSave);
  // The save runs the calculation first, which reports the refused value again, so a second box
  // appears.
  EXPECT_EQ(boxes.boxes.size(), 2u) << "the save calculates first";
  EXPECT_TRUE(FocusOn(wnd::kF));
  EXPECT_EQ(SelectedText(wnd::kF), QStringLiteral("0"));
}

TEST_F(FileCommandsTest, ADoubleClickOpensTheEntry) {
  ASSERT_EQ(WriteDesignFile("a.sav", DesignInputs{}), std::nullopt);
  ASSERT_EQ(WriteDesignFile("b.sav", StoredDesign()), std::nullopt);
  Open();
  dialogs.steps.push_back([](Dialog& d) {
    ShowForInput(d);
    auto* list = static_cast<QListWidget*>(d.Control(COpenFileDlg::kFileList));
    const QPoint second = list->visualItemRect(list->item(1)).center();
    // A real double-click delivers a single press first; the double-click event follows it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);  // a double-click's first press
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    // The double-click alone closed the dialog, with no OK.
    EXPECT_TRUE(d.Ended());
  });
  Click(wnd::kLoad);
  EXPECT_EQ(Text(wnd::kF), "150");
  EXPECT_EQ(Text(wnd::kCoreList), "T157");
}

TEST_F(FileCommandsTest, OpenWithNothingSelectedKeepsTheDialogOpenAndCancelChangesNothing) {
  // The same script runs on an empty folder and then on one holding a.sav, so the list starts
  // empty and then with one entry.
  for (const bool withFiles : {false, true}) {
    SCOPED_TRACE(withFiles ? "files, the list focused by Tab" : "no files");
    if (withFiles) {
      ASSERT_EQ(WriteDesignFile("a.sav", StoredDesign()), std::nullopt);
    }
    Open();
    Retype(wnd::kF, "77");  // typed, not read into the window
    dialogs.steps.push_back([&](Dialog& d) {
      ShowForInput(d);
      EXPECT_EQ(d.ItemCount(COpenFileDlg::kFileList), withFiles ? 1 : 0);
      d.Focus(Dialog::kCancel);
      QTest::keyClick(d.Control(Dialog::kCancel), Qt::Key_Tab);
      // Tab from Cancel reaches the file list, which holds no selection yet.
      ASSERT_EQ(d.focusWidget(), d.Control(COpenFileDlg::kFileList));
      // Neither OK nor Return opens anything while no entry is selected.
      QTest::mouseClick(d.Control(Dialog::kOk), Qt::LeftButton);
      QTest::keyClick(d.Control(COpenFileDlg::kFileList), Qt::Key_Return);
      EXPECT_FALSE(d.Ended());
      EXPECT_EQ(d.Text(COpenFileDlg::kChosenName), "");
      QTest::keyClick(d.Control(COpenFileDlg::kFileList), Qt::Key_Escape);
      EXPECT_TRUE(d.Ended());
    });
    Click(wnd::kLoad);
    // The typed F survives a cancelled load, because nothing was read into the window.
    EXPECT_EQ(Text(wnd::kF), "77");
    EXPECT_EQ(Text(wnd::kCoreList), "T106");
    EXPECT_TRUE(FocusOn(wnd::kCalculate));
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(FileCommandsTest, AFileGoneBeforeLoadingChangesNothing) {
  ASSERT_EQ(WriteDesignFile("a.sav", StoredDesign()), std::nullopt);
  Open();
  const auto before = ResultTexts();
  dialogs.steps.push_back([](Dialog& d) {
    d.Select(COpenFileDlg::kFileList, 0);
    // The file disappears between the selection and OK, as it could on disk while the dialog is
    // open.
    fs::remove("a.sav");
    d.Command(Dialog::kOk);
  });
  Click(wnd::kLoad);
  EXPECT_EQ(Text(wnd::kF), "100");
  EXPECT_EQ(ResultTexts(), before);
  // A vanished file raises no box and leaves the focus on the Load button.
  EXPECT_TRUE(FocusOn(wnd::kLoad)) << "the focus stays";
  EXPECT_TRUE(boxes.boxes.empty());
}

// Only regular files are listed, but one may be replaced by the time it is
// opened: a FIFO would block the window, an unreadable file is named, and a
// file of gigabytes would fill the memory.
TEST_F(FileCommandsTest, AnUnreadableOrSpecialDesignFileIsNamedAndChangesNothing) {
  const struct {
    const char* what;
    void (*replace)();
    // Only the start is compared, because the rest of the unreadable message depends on the
    // system's error text.
    std::string message;  // its beginning
  } cases[] = {
      {"a FIFO", [] { fs::remove("a.sav"), ::mkfifo("a.sav", 0644); },
       std::string("Файл \"a.sav\" не является обычным файлом и не прочитан"_w)},
      {"unreadable", [] { fs::permissions("a.sav", fs::perms::owner_write); },
       std::string("Не удалось прочитать файл \"a.sav\": "_w)},
      {"of 3 GB", [] { fs::resize_file("a.sav", std::uintmax_t{3} << 30); },
       std::string("Файл \"a.sav\" больше 1 МБ и не прочитан"_w)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The superuser reads the file despite its permissions, so no error would appear.
    if (std::string_view(c.what) == "unreadable" && ::geteuid() == 0) continue;  // root reads it
    // The previous case left a FIFO or altered permissions, so a fresh regular file is written
    // before each case.
    fs::remove("a.sav");
    ASSERT_EQ(WriteDesignFile("a.sav", StoredDesign()), std::nullopt);
    Open();
    const auto before = ResultTexts();
    boxes.boxes.clear();
    dialogs.steps.push_back([&](Dialog& d) {
      d.Select(COpenFileDlg::kFileList, 0);
      c.replace();
      d.Command(Dialog::kOk);
    });
    Click(wnd::kLoad);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.starts_with(c.message)) << boxes.boxes[0].text;
    EXPECT_EQ(Text(wnd::kF), "100");
    // Each refused file leaves the inputs and results just as they were before the click.
    EXPECT_EQ(ResultTexts(), before);
  }
}

}  // namespace
}  // namespace velmora::testing
