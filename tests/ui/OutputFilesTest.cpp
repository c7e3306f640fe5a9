// What the window's outputs may replace, and the names they propose and take:
// the report, the plots, the adviser's table, a design and the settings file
// each replace only a file of their own kind, wherever a link leads.

#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <functional>
#include <optional>

#include "AdviserDlg.h"
#include "DesignFile.h"
#include "Encoding.h"
#include "OpenFileDlg.h"
#include "PlotsDlg.h"
#include "SaveFileDlg.h"
#include "ScriptedDialogs.h"
#include "WindowFixture.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

class OutputFilesTest : public WindowTest {
 protected:
  // "Отчет..." answered with `file`.
  void Report(const char* file) {
    files.answers.push_back(SaveFileChoice{file, 0});
    window->OnReportCommand();
  }
  // "Графики...", saved once as `file`.
  void Plots(const char* file) {
    files.answers.push_back(SaveFileChoice{file, 0});
    dialogs.steps.push_back([](Dialog& d) {
      d.Command(CPlotsDlg::kSave);
      d.Command(Dialog::kCancel);
    });
    window->OnPlotsCommand();
  }
  // «Сохранить таблицу...» after the adviser's first search, answered with `file`.
  void Table(const char* file) {
    files.answers.push_back(SaveFileChoice{file, 0});
    dialogs.steps.push_back([](Dialog& d) {
      auto& adviser = dynamic_cast<CAdviserDlg&>(d);
      ShowForInput(d);
      ASSERT_TRUE(QTest::qWaitFor([&] { return !adviser.Searching(); }, 60000)) << "the search never ended";
      QTest::mouseClick(adviser.Control(CAdviserDlg::kSaveTable), Qt::LeftButton);
      adviser.Command(CAdviserDlg::kClose);
    });
    window->Command(wnd::kAdviser);
  }
  // "Сохранить" with the name typed as `name` (Windows-1251).
  void Save(std::string name) {
    dialogs.steps.push_back([name = std::move(name)](Dialog& d) {
      d.SetText(CSaveFileDlg::kNameField, name);
      d.Command(Dialog::kOk);
    });
    Click(wnd::kSave);
  }

  // The last box says that `name` was not written.
  void ExpectRefused(std::string_view name) const {
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.back().caption, "Внимание!"_w);
    EXPECT_TRUE(boxes.boxes.back().text.starts_with(std::string("Файл \""_w) + std::string(name) +
                                                    std::string("\" не записан: "_w)))
        << boxes.boxes.back().text;
  }

  ScriptedDialogs dialogs;
  ScriptedSaveFiles files;
};

// Each output once replaced what a link of its name led to: the database, a
// design, a user's notes.
TEST_F(OutputFilesTest, NoOutputReplacesAFileOfAnotherKindALinkLeadsTo) {
  WriteFile("x.sav", ComposeDesignFile(DesignInputs{}));
  WriteFile("notes.txt", "my notes\n");
  struct Case {
    const char* link;
    const char* target;
    std::function<void()> write;
    const char* says;  // the window's name of the file refused
  };
  const Case cases[] = {
      {"a.csv", "BaseRingCores.txt", [this] { Table("a.csv"); }, "a.csv"},
      {"r.pdf", "BaseRingCores.txt", [this] { Report("r.pdf"); }, "r.pdf"},
      {"p.svg", "x.sav", [this] { Plots("p.svg"); }, "p.svg"},
      {"link.sav", "BaseRingCores.txt", [this] { Save("link"); }, "link.sav"},
      {"Velmora.ini", "notes.txt", [this] { window->OnExitCommand(); }, "Velmora.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    fs::create_symlink(c.target, c.link);
    const std::string before = ReadFile(c.target);
    Open();
    boxes.boxes.clear();
    ::testing::internal::CaptureStderr();
    c.write();
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFile(c.target), before);
    EXPECT_EQ(fs::read_symlink(c.link), c.target);
    ExpectRefused(c.says);
    if (std::string_view(c.link) == "Velmora.ini") {
      EXPECT_NE(stderrText.find("velmora: Файл \"Velmora.ini\" не записан: "), std::string::npos) << stderrText;
      EXPECT_EQ(boxes.boxes.back().text,
                "Файл \"Velmora.ini\" не записан: там уже есть файл другого вида, а заменить можно только файл "
                "расчета или пустой файл. Выберите другое имя или удалите этот файл."_w);
      EXPECT_TRUE(window->Ended()) << "the exit closes the window all the same";
    }
    fs::remove(c.link);
  }
}

// A file of the output's own kind is replaced, after the question; so is an
// empty one.
TEST_F(OutputFilesTest, AFileOfTheOutputsOwnKindIsReplaced) {
  struct Case {
    const char* file;
    std::string holds;
    std::function<void()> write;
    std::string_view begins;
  };
  const Case cases[] = {
      {"t.csv", "core,material,rings\nold\n", [this] { Table("t.csv"); }, "core,material,rings,"},
      {"r.pdf", "%PDF-1.4\nold\n", [this] { Report("r.pdf"); }, "%PDF-"},
      {"p.svg", "<svg>old</svg>\n", [this] { Plots("p.svg"); }, "<?xml"},
      {"old.sav", "[INI_DATA]\r\nold\r\n", [this] { Save("old"); }, "[INI_DATA]\r\ncore\t= T106"},
      {"empty.svg", "", [this] { Plots("empty.svg"); }, "<?xml"},
      {"Velmora.ini", "", [this] { window->OnExitCommand(); }, "[INI_DATA]\r\ncore\t= T106"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(c.file, c.holds);
    Open();
    boxes.boxes.clear();
    c.write();
    EXPECT_TRUE(ReadFile(c.file).starts_with(c.begins)) << ReadFile(c.file).substr(0, 40);
    for (const BoxRequest& box : boxes.boxes) EXPECT_EQ(box.buttons, BoxButtons::OkCancel) << box.text;
  }
}

// The question, and the refusal, name the file that would be written: the
// extension is added before either.
TEST_F(OutputFilesTest, TheSaveDialogAsksAboutTheFileItWrites) {
  const std::string database = ReadFile("BaseRingCores.txt");
  Open();
  // Typed as "BaseRingCores.txt": a new "BaseRingCores.txt.csv", no question.
  Table("BaseRingCores.txt");
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_TRUE(ReadFile("BaseRingCores.txt.csv").starts_with("core,material,"));

  // There now: asked about; Cancel goes back to the dialog, which is cancelled.
  WriteFile("BaseRingCores.txt.csv", "core,material,rings\n");
  boxes.answers = {BoxAnswer::Cancel};
  files.requests.clear();
  Table("BaseRingCores.txt");
  files.answers.clear();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].buttons, BoxButtons::OkCancel);
  EXPECT_EQ(boxes.boxes[0].text, "Файл \"BaseRingCores.txt.csv\" уже существует.\nЗаменить его?"_w);
  ASSERT_EQ(files.requests.size(), 2u) << "the dialog came back";
  EXPECT_EQ(files.requests[1].proposedName, "BaseRingCores.txt.csv");
  EXPECT_EQ(ReadFile("BaseRingCores.txt.csv"), "core,material,rings\n");

  // A link to the database: asked about, and refused by that name.
  fs::remove("BaseRingCores.txt.csv");
  fs::create_symlink("BaseRingCores.txt", "BaseRingCores.txt.csv");
  boxes.boxes.clear();
  Table("BaseRingCores.txt");
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_NE(boxes.boxes[0].text.find("\"BaseRingCores.txt.csv\""), std::string::npos);
  ExpectRefused("BaseRingCores.txt.csv");
  EXPECT_EQ(ReadFile("BaseRingCores.txt"), database);
}

// Designs are bare names of the current folder: a name that leads elsewhere
// is refused, in Save and in Load, and nothing is written or read.
TEST_F(OutputFilesTest, ADesignNameThatLeadsOutOfTheFolderIsRefused) {
  const std::string database = ReadFile("BaseRingCores.txt");
  fs::create_directory("old.sav");
  Open();
  for (const char* typed : {"old.sav/../BaseRingCores.txt", "../escape", "..\\escape", "missing/x"}) {
    SCOPED_TRACE(typed);
    boxes.boxes.clear();
    Save(typed);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text.rfind(std::string("Имя \""_w) + typed + std::string("\" не подходит"_w), 0), 0u)
        << boxes.boxes[0].text;
  }
  EXPECT_EQ(ReadFile("BaseRingCores.txt"), database);
  EXPECT_EQ(FolderEntries("."), (std::set<std::string>{"BaseRingCores.txt", "old.sav"}));
  EXPECT_FALSE(fs::exists("../escape.sav"));
  EXPECT_FALSE(fs::exists("..\\escape.sav"));

  // Listed, as a Linux folder may hold it, yet a folder's name on Windows.
  DesignInputs other;
  other.F = "150";
  WriteFile("back\\slash.sav", ComposeDesignFile(other));
  boxes.boxes.clear();
  dialogs.steps.push_back([](Dialog& d) {
    d.Select(COpenFileDlg::kFileList, 0);
    d.Command(Dialog::kOk);
  });
  Click(wnd::kLoad);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_TRUE(boxes.boxes[0].text.starts_with("Имя \"back\\slash.sav\" не подходит"_w)) << boxes.boxes[0].text;
  EXPECT_EQ(Text(wnd::kF), "100");
}

// A core name of 10 kB once made every proposed name one the file system
// refuses.
TEST_F(OutputFilesTest, AProposedNameFitsTheFileSystemWhateverTheCoresName) {
  const std::string core(10000, '\xCA');  // "К", two bytes in UTF-8
  WriteFile("BaseRingCores.txt", DatabaseText({{core, kT106}}));
  Open();
  ASSERT_EQ(window->Inputs().core, core);
  std::string proposed;
  dialogs.steps.push_back([&](Dialog& d) {
    proposed = d.Text(CSaveFileDlg::kNameField);
    d.Command(Dialog::kOk);
  });
  Click(wnd::kSave);
  const std::string utf8 = Utf8FromCp1251(proposed);
  EXPECT_EQ(utf8.size(), 255u - 1u) << "cut between two characters";
  EXPECT_TRUE(utf8.ends_with("КК.sav"));
  EXPECT_TRUE(fs::exists(utf8));

  files.answers.push_back(std::nullopt);
  window->OnReportCommand();
  ASSERT_EQ(files.requests.size(), 1u);
  EXPECT_EQ(Utf8FromCp1251(files.requests[0].proposedName), utf8.substr(0, utf8.size() - 4) + ".pdf");
}

}  // namespace
}  // namespace velmora::testing
