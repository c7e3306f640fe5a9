/*
 * Drives the main window through the WindowTest fixture's Open() to check its start and its exit:
 * the starting values and first calculation, the window's frame, and the start without a core
 * database. Exiting by Esc, the close box or Exit writes Velmora.ini, and a later Open() restores
 * the fields from it, including stacks and names matched by prefix. Message boxes collect in
 * boxes.boxes, so each test checks that list for the exact warnings. Special, oversized or
 * unwritable settings and database files are named in a box and left in place. Stale temporaries
 * of ended writes beside the window's files are removed at start.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <map>

#include "DesignFile.h"
#include "Icons.h"
#include "Presentation.h"
#include "ToolTips.h"
#include "WindowFixture.h"

namespace velmora::testing {
namespace {

using StartTest = WindowTest;

// Checks the state a plain Open() leaves. Rds(on) mode is selected, so kRds is enabled and kUnas
// is disabled. The material and core lists are filled and a first calculation has already run.
TEST_F(StartTest, FirstStartShowsTheStartingValuesAndTheFirstCalculation) {
  Open();
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_TRUE(Widget<QRadioButton>(wnd::kStepUp)->isChecked());
  EXPECT_TRUE(Widget<QRadioButton>(wnd::kRdsMode)->isChecked());
  EXPECT_FALSE(Widget<QRadioButton>(wnd::kUnasMode)->isChecked());
  EXPECT_TRUE(window->IsEnabled(wnd::kRds));
  EXPECT_FALSE(window->IsEnabled(wnd::kUnas));
  EXPECT_EQ(window->Text(wnd::kMaterialList), std::string("-26 желтый-белый MicroMetals"_w));
  EXPECT_EQ(window->Selection(wnd::kMaterialList), 2);
  EXPECT_EQ(window->ItemCount(wnd::kMaterialList), 14);
  EXPECT_EQ(Text(wnd::kCoreList), "T106");
  EXPECT_EQ(window->Selection(wnd::kCoreList), 0);
  EXPECT_EQ(window->ItemText(wnd::kCoreList, 7), std::string("К20х12х6"_w)) << "sorted ignoring case";
  const std::pair<int, const char*> inputs[] = {{wnd::kUmin, "10.8"},  {wnd::kUmax, "14.4"}, {wnd::kU2, "19"},
                                                {wnd::kI2, "6.8"},     {wnd::kIrip, "25"},   {wnd::kF, "100"},
                                                {wnd::kRds, "0.008"},  {wnd::kUd, "0.6"},    {wnd::kJ, "5"},
                                                {wnd::kDprov, "1.06"}, {wnd::kRings, "1"}};
  // Texts are compared exactly, so a format change such as "10.80" fails. The streamed id names
  // the field that differs.
  for (const auto& [id, text] : inputs) EXPECT_EQ(Text(id), text) << id;
  EXPECT_FALSE(Widget<QCheckBox>(wnd::kUseD)->isChecked());
  EXPECT_FALSE(Widget<QCheckBox>(wnd::kAddMode)->isChecked());

  // The core's data, all seven fields disabled; An and Ve derived by the calculation.
  for (const auto& [id, text] : CoreFieldTexts(kT106)) EXPECT_EQ(Text(id), text) << id;
  EXPECT_EQ(window->Geometry().OD, kT106.geometry.OD);
  // The seven core fields are filled from the selected core but cannot be edited.
  for (int id : {ctl::kOD, ctl::kID, ctl::kH, ctl::kAe, ctl::kAn, ctl::kLe, ctl::kVe}) {
    EXPECT_FALSE(window->IsEnabled(id)) << id;
    EXPECT_FALSE(Text(id).empty()) << id;
  }
  for (int id : BlankedControls()) EXPECT_FALSE(Text(id).empty()) << id;
  // The drop computed in Rds(on) mode replaces the starting 0.2 in the disabled field.
  EXPECT_NE(Text(wnd::kUnas), "0.2");
  // Only the length, five characters, is pinned, so the test does not depend on the exact computed
  // drop.
  EXPECT_EQ(Text(wnd::kUnas).size(), 5u);
  // After the start, focus sits on the Calculate button.
  EXPECT_EQ(QApplication::focusWidget(), Widget<QWidget>(wnd::kCalculate));
}

TEST_F(StartTest, TheWindowIsFixedInSizeWithAMinimiseButtonAndTheIcon) {
  Open();
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  // Equal minimum and maximum sizes are how a fixed size shows here.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_FALSE(window->windowIcon().isNull());
  // Equal cacheKey values mean the window holds the same icon data as IconResource(128), not
  // merely an equal image.
  EXPECT_EQ(window->windowIcon().cacheKey(), IconResource(128).cacheKey()) << "one icon, decoded once";
  // "Velmora - " is exactly ten characters, so only the title's prefix is fixed.
  EXPECT_EQ(window->windowTitle().left(10), QStringLiteral("Velmora - "));
}

TEST_F(StartTest, WithoutADatabaseTheListStaysEmptyAndNothingIsCalculated) {
  // With the database removed, the start warns once, leaves the core list and core fields empty
  // and skips the calculation. kUnas therefore keeps its starting 0.2.
  std::filesystem::remove("BaseRingCores.txt");
  Open();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, std::string("Внимание!"_w));
  EXPECT_EQ(boxes.boxes[0].text, std::string("В папке с программой отсутствует файл базы данных сердечников!"_w));
  EXPECT_EQ(window->ItemCount(wnd::kCoreList), 0);
  EXPECT_EQ(Text(wnd::kCoreList), "");
  EXPECT_EQ(Text(ctl::kOD), "");
  EXPECT_EQ(Text(ctl::kLreq), "");
  EXPECT_EQ(Text(wnd::kUnas), "0.2");
  // The current tooltip shows only its heading, since no currents were computed.
  EXPECT_EQ(window->Tips()->ToolText(ctl::kIpkUmin), std::string("Действующие токи:"_w)) << "no currents yet";
}

// "[INI_DATA]" and these key lines, as the program writes them.
std::string SettingsText(const std::vector<std::pair<const char*, std::string>>& values) {
  // Builds the file with CRLF line ends and a tab before "= ". For example, {"F", "100"} adds
  // "F\t= 100\r\n".
  std::string text = "[INI_DATA]\r\n";
  for (const auto& [key, value] : values) text += std::string(key) + "\t= " + value + "\r\n";
  return text;
}

TEST_F(StartTest, EscWritesTheSettingsFileWithTheComputedSwitchDrop) {
  Open();
  // The drop is read before Esc because its value is computed, and the file must carry the same
  // text.
  const std::string drop = Text(wnd::kUnas);
  QTest::keyClick(Widget<QLineEdit>(wnd::kUmin), Qt::Key_Escape);
  EXPECT_TRUE(window->Ended());
  EXPECT_FALSE(window->isVisible());
  const std::string expected = SettingsText({{"core", "T106"},
                                             {"mater", std::string("-26 желтый-белый MicroMetals"_w)},
                                             {"chopper", "0"},
                                             {"F", "100"},
                                             {"j", "5"},
                                             {"rds", "1"},
                                             {"Rds", "0.008"},
                                             {"Unas", drop},
                                             {"Umin", "10.8"},
                                             {"Umax", "14.4"},
                                             {"U2", "19"},
                                             {"I2", "6.8"},
                                             {"Irip", "25"},
                                             {"Ud", "0.6"},
                                             {"dprov", "1.06"},
                                             {"use_D", "0"}});
  // The 217-byte figure holds for a three-character Unas. Subtracting 3 and adding drop.size()
  // adjusts it, so a five-character drop gives 219.
  EXPECT_EQ(expected.size(), 217u - 3 + drop.size()) << "the 217-byte layout, with this Unas";
  // The rings line comes last, after every line that SettingsText builds.
  EXPECT_EQ(ReadFile("Velmora.ini"), expected + "rings\t= 1\r\n");
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(StartTest, TheCloseBoxAndExitWriteTheSettingsToo) {
  // Both exits run in turn. Velmora.ini is removed each pass, so the stored F can only come from
  // that pass.
  for (const bool closeBox : {true, false}) {
    SCOPED_TRACE(closeBox);
    std::filesystem::remove("Velmora.ini");
    Open();
    Retype(wnd::kF, "77");  // typed after the last calculation: stored as typed
    if (closeBox)
      window->close();
    else
      Click(wnd::kExit);
    EXPECT_TRUE(window->Ended());
    DesignInputs stored;
    ASSERT_TRUE(ReadDesignFile("Velmora.ini", stored));
    EXPECT_EQ(stored.F, "77");
  }
}

// Types new values, switches to Uнас. mode and step-down, picks another material and core, then
// exits and starts again.
TEST_F(StartTest, ARestartRestoresEveryFieldFromTheSettingsFile) {
  Open();
  const std::pair<int, const char*> typed[] = {
      {wnd::kUmin, "11"}, {wnd::kUmax, "15"},  {wnd::kU2, "5"},   {wnd::kI2, "5,5"}, {wnd::kIrip, "30"},
      {wnd::kF, "120"},   {wnd::kRds, "0.01"}, {wnd::kUd, "0.5"}, {wnd::kJ, "4.5"},  {wnd::kDprov, "1.0"}};
  for (const auto& [id, text] : typed) Retype(id, QString::fromLatin1(text));
  Click(wnd::kUnasMode);
  Retype(wnd::kUnas, "0.3");
  Click(wnd::kStepDown);
  Pick(wnd::kMaterialList, 4);  // -52, calculated at once
  Pick(wnd::kCoreList, 3);      // T157
  // The caption is streamed only on failure, when the list is not empty.
  ASSERT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].caption;
  const std::string inputs = Text(wnd::kI2);
  EXPECT_EQ(inputs, "5.5") << "the calculation replaced the comma";
  QTest::keyClick(Widget<QLineEdit>(wnd::kF), Qt::Key_Escape);

  // This second Open() reads the file the Esc above wrote.
  Open();
  for (const auto& [id, text] : typed)
    if (id != wnd::kI2) {
      EXPECT_EQ(Text(id), text) << id;
    }
  EXPECT_EQ(Text(wnd::kI2), "5.5");
  EXPECT_EQ(Text(wnd::kUnas), "0.3") << "not rewritten in Uнас. mode";
  EXPECT_TRUE(Widget<QRadioButton>(wnd::kUnasMode)->isChecked());
  EXPECT_TRUE(Widget<QRadioButton>(wnd::kStepDown)->isChecked());
  EXPECT_TRUE(window->IsEnabled(wnd::kUnas));
  EXPECT_FALSE(window->IsEnabled(wnd::kRds));
  EXPECT_EQ(Text(wnd::kMaterialList), std::string("-52 зеленый-голубой MicroMetals"_w));
  EXPECT_EQ(Text(wnd::kCoreList), "T157");
  EXPECT_EQ(Text(ctl::kOD), kT157.texts.OD);
  EXPECT_FALSE(Text(ctl::kLreq).empty());
}

// The stack field takes digits only; what it holds at the exit comes back as
// a whole number of rings, calculated at the start.
TEST_F(StartTest, ARestartKeepsTheStack) {
  // Each case pairs what is typed into kRings with what the file and the restart hold. "03"
  // becomes "3", and an empty field becomes "1".
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {{"2", "2"}, {"03", "3"}, {"", "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Open();
    Pick(wnd::kCoreList, 3);  // T157, roomy enough for the winding of any of these stacks
    Retype(wnd::kRings, QString::fromLatin1(c.typed));
    Click(wnd::kCalculate);
    std::map<int, std::string> results;
    // Snapshots the results of this stack, so the restart can be shown to recalculate with the
    // same stack.
    for (int id : BlankedControls()) results[id] = Text(id);
    Retype(wnd::kRings, QString::fromLatin1(c.typed));  // as typed after the calculation, which shows "1" for ""
    QTest::keyClick(Widget<QLineEdit>(wnd::kRings), Qt::Key_Escape);
    ASSERT_TRUE(window->Ended());
    const std::string file = ReadFile("Velmora.ini");
    // ends_with also proves that rings follows use_D as the file's last line.
    EXPECT_TRUE(file.ends_with(std::string("\r\nuse_D\t= 0\r\nrings\t= ") + c.stored + "\r\n")) << file;

    Open();
    EXPECT_EQ(Text(wnd::kRings), c.stored);
    EXPECT_EQ(Text(wnd::kCoreList), "T157");
    for (const auto& [id, text] : results) EXPECT_EQ(Text(id), text) << id;
    EXPECT_TRUE(boxes.boxes.empty());
  }
}

TEST_F(StartTest, StoredNamesSelectByPrefixOrFallBack) {
  struct Case {
    const char* name;
    std::string mater;
    std::string core;
    int materialIndex;
    std::string selectedCore;
  };
  // A lowercase prefix selects material 12 and core T106. Names that begin no entry select no
  // material and fall back to the seventh core. Empty names select no material and T106.
  const Case cases[] = {
      {"prefixes in any case", std::string("мп10"_w), "t1", 12, "T106"},
      {"names that begin nothing", std::string("Феррит"_w), "Z999", -1, "T50"},  // the seventh core
      {"empty names", "", "", -1, "T106"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DesignInputs stored;
    stored.core = c.core;
    stored.mater = c.mater;
    // The test requires nullopt from the write before the window opens.
    ASSERT_EQ(WriteDesignFile("Velmora.ini", stored), std::nullopt);
    Open();
    EXPECT_EQ(window->Selection(wnd::kMaterialList), c.materialIndex);
    if (c.materialIndex < 0) {
      EXPECT_EQ(Text(wnd::kMaterialList), "");
    }
    EXPECT_EQ(Text(wnd::kCoreList), c.selectedCore);
    // Even with nothing selected, the stored material name is kept in the inputs unchanged.
    EXPECT_EQ(window->Inputs().mater, c.mater) << "the stored name stays in force";
  }
}

TEST_F(StartTest, WithFewerThanSevenCoresAnUnknownNameSelectsNothing) {
  // A database of one core named "A": there is no seventh core to fall back to.
  WriteFile("BaseRingCores.txt", DatabaseText({{"A", kT106}}));
  Open();  // no core begins with "T106"
  EXPECT_EQ(window->ItemCount(wnd::kCoreList), 1);
  EXPECT_EQ(window->Selection(wnd::kCoreList), -1);
  EXPECT_EQ(Text(ctl::kOD), "");
  EXPECT_EQ(Text(ctl::kLreq), "");
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(StartTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheWindowClosesAnyway) {
  Open();
  std::filesystem::create_directory("Velmora.ini");  // no file can replace a folder, not even root's
  QTest::keyClick(Widget<QLineEdit>(wnd::kUmin), Qt::Key_Escape);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, std::string("Внимание!"_w));
  // Only the prefix is fixed, since the reason for the failure follows it.
  EXPECT_TRUE(boxes.boxes[0].text.starts_with(std::string("Не удалось записать файл \"Velmora.ini\": "_w)))
      << boxes.boxes[0].text;
  // The window ends even though its settings were not saved.
  EXPECT_TRUE(window->Ended());
}

// A FIFO once blocked the start for ever, and /dev/zero filled the memory.
TEST_F(StartTest, ASpecialSettingsFileIsNamedAndNeitherReadNorReplaced) {
  namespace fs = std::filesystem;
  // make creates the special file, and kept confirms afterwards that it is still that kind of
  // file.
  const struct {
    const char* what;
    std::function<void()> make;
    std::function<bool()> kept;
  } cases[] = {
      {"a FIFO nobody writes or reads", [] { ::mkfifo("Velmora.ini", 0644); },
       [] { return fs::is_fifo("Velmora.ini"); }},
      {"a link to /dev/zero", [] { fs::create_symlink("/dev/zero", "Velmora.ini"); },
       [] { return fs::is_symlink("Velmora.ini") && fs::is_character_file("/dev/zero"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("Velmora.ini");
    c.make();
    // Cleared so that the box counts below count only this case's boxes.
    boxes.boxes.clear();
    Open();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, std::string("Файл \"Velmora.ini\" не является обычным файлом и не прочитан"_w));
    // The starting values stay because the file was not read.
    EXPECT_EQ(Text(wnd::kF), "100") << "the starting values stay";
    EXPECT_EQ(Text(wnd::kCoreList), "T106");
    EXPECT_FALSE(Text(ctl::kLreq).empty());

    QTest::keyClick(Widget<QLineEdit>(wnd::kUmin), Qt::Key_Escape);
    // The second box comes from the failed write at exit, because the special file cannot be
    // replaced.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_TRUE(boxes.boxes[1].text.starts_with(std::string("Не удалось записать файл \"Velmora.ini\": "_w)))
        << boxes.boxes[1].text;
    EXPECT_TRUE(window->Ended());
    EXPECT_TRUE(c.kept());
  }
}

// A settings file or a database of gigabytes once made the start abort
// without a word: each is named, unread, and the database never rewritten.
TEST_F(StartTest, FilesOverTheirLimitsAreNamedAndNotRead) {
  // A sparse 3 GiB settings file and a database one byte over 256 MiB. Each is over its limit, 1
  // MB and 256 MB, without filling the disk.
  WriteSparseFile("Velmora.ini", std::uintmax_t{3} << 30, "[INI_DATA]\r\nF\t= 250\r\n");
  WriteSparseFile("BaseRingCores.txt", (std::uintmax_t{256} << 20) + 1, CoreDatabaseFixture());
  Open();
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].text, std::string("Файл \"Velmora.ini\" больше 1 МБ и не прочитан"_w));
  EXPECT_EQ(boxes.boxes[1].text, std::string("Файл \"BaseRingCores.txt\" больше 256 МБ и не прочитан"_w));
  EXPECT_EQ(Text(wnd::kF), "100") << "the starting values stay";
  // With the database unread, the core list stays empty.
  EXPECT_EQ(Widget<QComboBox>(wnd::kCoreList)->count(), 0);
  // The unchanged size shows the database was not rewritten.
  EXPECT_EQ(std::filesystem::file_size("BaseRingCores.txt"), (std::uintmax_t{256} << 20) + 1);
}

// Temporaries that writes killed before their end left beside the window's
// own files: the database, the settings, designs, reports and plots. A
// user's hidden copies of them stay, however old.
TEST_F(StartTest, TheStartRemovesTheStaleTemporariesOfTheWindowsFilesAndNothingElse) {
  // The child exits at once and is reaped, so its pid names a process that has ended. That pid
  // stands for a writer that was killed.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // The temporary form is "." plus the file name plus ".velmora-", the pid, a dash, six characters
  // and ".tmp". The current process's pid marks a write that may still be running.
  const std::string ended = ".velmora-" + std::to_string(child) + "-Ab12Z9.tmp";
  const std::string alive = ".velmora-" + std::to_string(::getpid()) + "-Ab12Z9.tmp";
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {".BaseRingCores.txt" + ended, true},
      {".Velmora.ini" + ended, true},
      {".T106 -26 100кГц.sav" + ended, true},
      {".report.PDF" + ended, true},
      {".report.html" + ended, true},
      {".plot.svg" + ended, true},
      {".plot.png" + ended, true},
      {".Velmora.ini" + alive, false},  // a write in progress, for all the window
                                        // knows
      {".notes.txt" + ended, false},    // not a file of the window's
      {".BaseRingCores.txt.backup", false},
      {".Velmora.ini.before", false},
      {".design.sav.backup", false},
      {".plot.svg.backup", false},
      {".plot.svg.1234.backup", false},
      {".Velmora.ini." + std::to_string(child) + ".Ab12Z9", false},  // an earlier version's form
  };
  for (const auto& c : cases) {
    WriteFile(c.name, "remnant");
    // Access and modification times are set an hour back, so age alone does not decide which files
    // stay.
    const timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    // AT_FDCWD resolves the name against the working directory, where the window's files lie.
    ASSERT_EQ(::utimensat(AT_FDCWD, c.name.c_str(), old, 0), 0);
  }
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each file must exist exactly when it was not meant to be removed.
    EXPECT_EQ(std::filesystem::exists(c.name), !c.removed);
  }
  // The removal happens without any message box.
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
}  // namespace velmora::testing
