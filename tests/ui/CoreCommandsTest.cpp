#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <tuple>

#include "DesignFile.h"
#include "Encoding.h"
#include "Presentation.h"
#include "WindowFixture.h"

namespace velmora::testing {
namespace {

using CoreCommandsTest = WindowTest;

const int kAddable[] = {ctl::kOD, ctl::kID, ctl::kH, ctl::kAe, ctl::kLe};

// Adds a core in window `w` as a user would: add mode on, the name and a
// ring's five values typed, «Добавить в базу».
void AddAsTyped(CVelmoraDlg& w, const char* name) {
  if (w.AddMode() == 0) QTest::mouseClick(w.Control(wnd::kAddMode), Qt::LeftButton);
  auto* edit = static_cast<QComboBox*>(w.Control(wnd::kCoreList))->lineEdit();
  edit->clear();
  Type(edit, QString::fromLatin1(name));
  const char* typed[] = {"39.9", "24.1", "14.5", "112.2", "96.4"};
  for (int i = 0; i < 5; ++i) {
    auto* field = static_cast<QLineEdit*>(w.Control(kAddable[i]));
    field->setFocus();
    field->selectAll();
    Type(field, QString::fromLatin1(typed[i]));
  }
  QTest::mouseClick(w.Control(wnd::kAddCore), Qt::LeftButton);
}

TEST_F(CoreCommandsTest, ACoreWrittenWithCommasShowsPointsAndIsCalculated) {
  Open();
  Pick(wnd::kCoreList, 2);
  EXPECT_EQ(Text(wnd::kCoreList), "T130");
  EXPECT_EQ(window->Inputs().core, "T130");
  EXPECT_EQ(window->RememberedCoreIndex(), 2);
  for (const auto& [id, text] : CoreFieldTexts(kT130)) EXPECT_EQ(Text(id), text) << id;
  EXPECT_EQ(window->Geometry().ID, kT130.geometry.ID);
  EXPECT_EQ(Text(ctl::kAn), "308.2");  // π × 19.81² / 4, from this calculation
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_FALSE(Text(ctl::kLreq).empty());
}

TEST_F(CoreCommandsTest, TypingIntoTheCoreListSnapsBackAndRestoresTheOtherFields) {
  Open();
  Retype(wnd::kF, "77");  // not read into the window yet
  Type(Widget<QComboBox>(wnd::kCoreList)->lineEdit(), "x");
  EXPECT_EQ(Text(wnd::kCoreList), "T106");
  EXPECT_EQ(Text(wnd::kF), "100");
}

TEST_F(CoreCommandsTest, OnlyASelectionInTheMaterialListCountsAndItRecalculates) {
  Open();
  const std::string turns = Text(ctl::kN);
  Type(Widget<QComboBox>(wnd::kMaterialList)->lineEdit(), "xyz");
  Click(wnd::kCalculate);
  EXPECT_EQ(window->Inputs().mater, std::string("-26 желтый-белый MicroMetals"_w));
  Pick(wnd::kMaterialList, 9);
  EXPECT_EQ(window->Inputs().mater, std::string("90u Kool Mu Magnetics"_w));
  EXPECT_NE(Text(ctl::kN), turns);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CoreCommandsTest, AddModeOpensTheRingFieldsAndLeavingItReloadsTheCore) {
  Open();
  const std::string lreq = Text(ctl::kLreq);
  Click(wnd::kAddMode);
  EXPECT_EQ(window->AddMode(), 1);
  for (int id : kAddable) EXPECT_TRUE(window->IsEnabled(id)) << id;
  for (int id : {ctl::kAn, ctl::kVe}) EXPECT_FALSE(window->IsEnabled(id)) << id;
  for (int id : {ctl::kOD, ctl::kID, ctl::kH, ctl::kAe, ctl::kAn, ctl::kLe, ctl::kVe}) EXPECT_EQ(Text(id), "") << id;
  EXPECT_EQ(Text(wnd::kCoreList), "");
  EXPECT_EQ(window->Selection(wnd::kCoreList), -1);
  EXPECT_EQ(window->RememberedCoreIndex(), 0);
  EXPECT_EQ(Text(ctl::kLreq), lreq) << "results stay";
  Type(Widget<QComboBox>(wnd::kCoreList)->lineEdit(), "New");
  EXPECT_EQ(Text(wnd::kCoreList), "New") << "in add mode the typed name stays";

  Click(wnd::kAddMode);
  EXPECT_EQ(window->AddMode(), 0);
  EXPECT_EQ(Text(wnd::kCoreList), "T106");
  EXPECT_EQ(Text(ctl::kOD), kT106.texts.OD);
  EXPECT_EQ(Text(ctl::kAn), "164.7");  // π × 14.48² / 4
  for (int id : kAddable) EXPECT_FALSE(window->IsEnabled(id)) << id;
  EXPECT_EQ(Text(ctl::kLreq), lreq);
}

// Each refusal changes nothing, and takes the user to the field it is about,
// its text selected for retyping.
// And a ring no ring can be, such as an Ae of 1e300, which the calculation
// would refuse: named as the calculation names it.
TEST_F(CoreCommandsTest, AddingRefusesAMissingNameMissingDataBracketsANameTakenAndNoRing) {
  struct Case {
    const char* name;
    const char* typedName;            // UTF-8
    std::vector<const char*> fields;  // OD, ID, H, Ae, le
    std::string message;
    int focus;  // the field that has the focus afterwards
  };
  const auto taken = [](std::string_view stored) {
    return std::string(" В базе уже есть сердечник с названием \""_w) + std::string(stored) +
           std::string("\". Введите другое название"_w);
  };
  const Case cases[] = {
      {"no name",
       "",
       {"1", "1", "1", "1", "1"},
       std::string(" Вы забыли перед добавлением ввести название сердечника"_w),
       wnd::kCoreList},
      {"a field empty",
       "R1",
       {"1", "1", "", "1", "1"},
       std::string(" Вы забыли перед добавлением ввести все размеры и данные"_w),
       ctl::kH},
      {"bracket in the name",
       "R[1]",
       {"1", "1", "1", "1", "1"},
       std::string(" Название сердечника не может содержать квадратные скобки \"[\" и \"]\""_w),
       wnd::kCoreList},
      {"bracket in a value",
       "R1",
       {"1", "1", "1", "[1", "1"},
       std::string(" Размеры и данные сердечника не могут содержать квадратную скобку \"[\""_w),
       ctl::kAe},
      {"a name in the list", "T106", {"1", "1", "1", "1", "1"}, taken("T106"), wnd::kCoreList},
      {"a name in the list in other case", "t106", {"1", "1", "1", "1", "1"}, taken("T106"), wnd::kCoreList},
      {"a Cyrillic name in other case", "к20Х12х6", {"1", "1", "1", "1", "1"}, taken("К20х12х6"_w), wnd::kCoreList},
      // The name is checked last, against the file as it is then.
      {"a name taken, data missing",
       "T157",
       {"", "", "", "", ""},
       std::string(" Вы забыли перед добавлением ввести все размеры и данные"_w),
       ctl::kOD},
      {"an Ae of 1e300",
       "R1",
       {"26.92", "14.48", "11.1", "1e300", "63"},
       StopMessage(Stop::AboveLimit, InputField::Ae).text,
       ctl::kAe},
      {"an OD over 1000 mm",
       "R1",
       {"1000,1", "14.48", "11.1", "66.8", "63"},
       StopMessage(Stop::AboveLimit, InputField::OD).text,
       ctl::kOD},
      {"an le over 10000 mm",
       "R1",
       {"26.92", "14.48", "11.1", "66.8", "10001"},
       StopMessage(Stop::AboveLimit, InputField::le).text,
       ctl::kLe},
      {"an Ae over the ring's section",
       "R1",
       {"26.92", "14.48", "11.1", "70", "63"},
       StopMessage(Stop::SectionAboveRing, InputField::Ae).text,
       ctl::kAe},
  };
  Open();
  Click(wnd::kAddMode);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.boxes.clear();
    auto* edit = Widget<QComboBox>(wnd::kCoreList)->lineEdit();
    edit->clear();
    Type(edit, QString::fromUtf8(c.typedName));
    for (int i = 0; i < 5; ++i) Retype(kAddable[i], QString::fromLatin1(c.fields[static_cast<std::size_t>(i)]));
    Click(wnd::kAddCore);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, std::string("Внимание!"_w));
    EXPECT_EQ(boxes.boxes[0].text, c.message);
    EXPECT_EQ(boxes.boxes[0].buttons, BoxButtons::Ok);
    EXPECT_EQ(window->AddMode(), 1);
    EXPECT_EQ(Text(wnd::kCoreList), Cp1251FromUtf8(c.typedName).value());
    EXPECT_EQ(Text(ctl::kAe), c.fields[3]);
    EXPECT_EQ(window->ItemCount(wnd::kCoreList), 8);
    EXPECT_EQ(window->Selection(wnd::kCoreList), -1);
    EXPECT_EQ(ReadFile("BaseRingCores.txt"), CoreDatabaseFixture());
    EXPECT_EQ(FocusedControl(), c.focus);
    EXPECT_EQ(SelectedText(c.focus),
              c.focus == wnd::kCoreList ? QString::fromUtf8(c.typedName) : Widget<QLineEdit>(c.focus)->text());
  }
}

// Only the whole name counts: one that begins like another core's is a new
// core, and the list selects it, not the other.
TEST_F(CoreCommandsTest, ANameThatOnlyBeginsLikeAnotherIsAdded) {
  for (const char* name : {"T10", "T1060", "К20"}) {
    SCOPED_TRACE(name);
    Open();
    Click(wnd::kAddMode);
    Type(Widget<QComboBox>(wnd::kCoreList)->lineEdit(), QString::fromUtf8(name));
    const char* typed[] = {"39.9", "24.1", "14.5", "112.2", "96.4"};
    for (int i = 0; i < 5; ++i) Retype(kAddable[i], QString::fromLatin1(typed[i]));
    Click(wnd::kAddCore);
    ASSERT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].text;
    EXPECT_EQ(window->AddMode(), 0);
    EXPECT_EQ(Text(wnd::kCoreList), Cp1251FromUtf8(name).value());
    WriteFile("BaseRingCores.txt", CoreDatabaseFixture());
  }
}

TEST_F(CoreCommandsTest, AddingStoresTheCoreAsTypedAndSelectsIt) {
  Open();
  Click(wnd::kAddMode);
  Type(Widget<QComboBox>(wnd::kCoreList)->lineEdit(), QString::fromUtf8("Новое кольцо"));
  const char* typed[] = {"39,9", "24.1", "14.5", "112.2", "96.4"};
  for (int i = 0; i < 5; ++i) Retype(kAddable[i], QString::fromLatin1(typed[i]));
  Click(wnd::kAddCore);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(
      ReadFile("BaseRingCores.txt"),
      CoreDatabaseFixture() +
          std::string("[Новое кольцо]\r\nOD = 39,9\r\nID = 24.1\r\nH = 14.5\r\nAe = 112.2\r\nle = 96.4\r\n\r\n"_w));
  EXPECT_EQ(window->ItemCount(wnd::kCoreList), 9);
  EXPECT_EQ(window->Selection(wnd::kCoreList), 8) << "sorted after К20х12х6";
  EXPECT_EQ(Text(wnd::kCoreList), std::string("Новое кольцо"_w));
  EXPECT_EQ(window->AddMode(), 0);
  EXPECT_FALSE(Widget<QCheckBox>(wnd::kAddMode)->isChecked());
  EXPECT_EQ(Text(ctl::kOD), "39.9") << "reloaded from the database";
  for (int id : kAddable) EXPECT_FALSE(window->IsEnabled(id)) << id;
  EXPECT_FALSE(Text(ctl::kLreq).empty());
}

// A core that was not written is not listed: add mode stays with everything
// as typed, to try again. A read-only folder holds back root too little to
// count for root, whose run skips it; the ordinary user's run has it.
TEST_F(CoreCommandsTest, AFailedAdditionInAReadOnlyFolderOrOverAFolderListsNoCore) {
  namespace fs = std::filesystem;
  const struct {
    const char* what;
    std::function<void()> make;
    std::function<void()> undo;
    std::string_view told;  // how the message begins
  } cases[] = {
      {"a read-only folder", [this] { fs::permissions(Folder(), fs::perms(0555)); },
       [this] { fs::permissions(Folder(), fs::perms(0755)); },
       "Сердечник не добавлен: не удалось создать файл блокировки \"BaseRingCores.txt.lock\": нет прав доступа ("_w},
      {"a folder in the file's place",
       [] { fs::remove("BaseRingCores.txt"), fs::create_directory("BaseRingCores.txt"); },
       [] { fs::remove("BaseRingCores.txt"); }, "Не удалось записать файл \"BaseRingCores.txt\": "_w},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string_view(c.what) == "a read-only folder" && ::geteuid() == 0) continue;
    WriteFile("BaseRingCores.txt", CoreDatabaseFixture());
    boxes.boxes.clear();
    Open();
    c.make();
    Click(wnd::kAddMode);
    Type(Widget<QComboBox>(wnd::kCoreList)->lineEdit(), "A1");
    const char* typed[] = {"39.9", "24.1", "14.5", "112.2", "96.4"};
    for (int i = 0; i < 5; ++i) Retype(kAddable[i], QString::fromLatin1(typed[i]));
    Click(wnd::kAddCore);
    c.undo();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.starts_with(c.told)) << boxes.boxes[0].text;
    EXPECT_EQ(window->ItemCount(wnd::kCoreList), 8);
    EXPECT_EQ(window->FindPrefix(wnd::kCoreList, "A1"), -1);
    EXPECT_EQ(window->Database().ListedIgnoringCase("A1"), std::nullopt);
    EXPECT_EQ(window->AddMode(), 1);
    EXPECT_EQ(Text(wnd::kCoreList), "A1");
    EXPECT_EQ(Text(ctl::kAe), "112.2");
  }
}

// Two windows on one folder, and a text editor besides: each change is made
// to what the file holds then, and the list shows the file as it is. A name
// another window added meanwhile, or a core it deleted, is told.
TEST_F(CoreCommandsTest, TwoWindowsAndAnEditorKeepEachOthersCores) {
  Open();
  CVelmoraDlg other;
  other.Create();
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  const auto remove = [](CVelmoraDlg& w, const char* name) {
    w.Select(wnd::kCoreList, w.FindPrefix(wnd::kCoreList, name));
    QTest::mouseClick(w.Control(wnd::kDeleteCore), Qt::LeftButton);
  };
  const auto entry = [](std::string_view name) {
    return CoreDatabase::ComposeEntry(name, "39.9", "24.1", "14.5", "112.2", "96.4");
  };
  const auto names = [](const CVelmoraDlg& w) {
    std::vector<std::string> listed;
    for (int i = 0; i < w.ItemCount(wnd::kCoreList); ++i) listed.push_back(w.ItemText(wnd::kCoreList, i));
    return listed;
  };

  AddAsTyped(*window, "AAA-one");
  AddAsTyped(other, "BBB-two");
  EXPECT_TRUE(boxes.boxes.empty());
  std::string file = CoreDatabaseFixture() + entry("AAA-one") + entry("BBB-two");
  EXPECT_EQ(ReadFile("BaseRingCores.txt"), file);
  EXPECT_EQ(other.ItemCount(wnd::kCoreList), 10);
  EXPECT_EQ(other.Text(wnd::kCoreList), "BBB-two") << "the added core is selected";

  // An editor adds a core; the next addition keeps it, and lists it.
  file += "[Edited]\r\nOD = 1\r\n";
  WriteFile("BaseRingCores.txt", file);
  AddAsTyped(*window, "CCC");
  file += entry("CCC");
  EXPECT_EQ(ReadFile("BaseRingCores.txt"), file);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(window->ItemCount(wnd::kCoreList), 12);
  EXPECT_NE(window->FindPrefix(wnd::kCoreList, "Edited"), -1);

  // The other window, not knowing of CCC, adds it again in other case.
  AddAsTyped(other, "ccc");
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, std::string("Внимание!"_w));
  EXPECT_EQ(boxes.boxes[0].buttons, BoxButtons::Ok);
  EXPECT_EQ(boxes.boxes[0].text,
            std::string(" Сердечник не добавлен: тем временем в файл базы данных сердечников \"BaseRingCores.txt\" "
                        "добавлен сердечник с названием \"CCC\" (другим окном программы или в текстовом редакторе). "
                        "Введите другое название"_w));
  EXPECT_EQ(ReadFile("BaseRingCores.txt"), file);
  EXPECT_EQ(names(other), names(*window)) << "the list shows the file";
  EXPECT_EQ(other.AddMode(), 1);
  EXPECT_EQ(other.Text(wnd::kCoreList), "ccc") << "what was typed stays";
  EXPECT_EQ(other.Selection(wnd::kCoreList), -1);
  QTest::mouseClick(other.Control(wnd::kAddMode), Qt::LeftButton);
  EXPECT_EQ(other.Text(wnd::kCoreList), "BBB-two") << "leaving add mode comes back to the same core";

  // One window deletes a core; the other, deleting it too, is told.
  remove(*window, "T157");
  EXPECT_EQ(boxes.boxes.size(), 2u);  // the question
  const std::string t157 = DatabaseText({kT157});
  file.erase(file.find(t157), t157.size());
  EXPECT_EQ(ReadFile("BaseRingCores.txt"), file);
  remove(other, "T157");
  ASSERT_EQ(boxes.boxes.size(), 4u);
  EXPECT_EQ(boxes.boxes[3].text,
            std::string("Сердечник \"T157\" уже удален из файла базы данных сердечников \"BaseRingCores.txt\" "
                        "(другим окном программы или в текстовом редакторе). Список сердечников показывает файл, как "
                        "он есть"_w));
  EXPECT_EQ(ReadFile("BaseRingCores.txt"), file);
  EXPECT_EQ(other.FindPrefix(wnd::kCoreList, "T157"), -1);
  EXPECT_EQ(names(other), names(*window));
}

TEST_F(CoreCommandsTest, DeletingAsksFirst) {
  Open();
  boxes.answers = {BoxAnswer::Cancel};
  Click(wnd::kDeleteCore);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, std::string("Внимание!"_w));
  EXPECT_EQ(boxes.boxes[0].text, std::string("Вы уверены в удалении этого сердечника из базы?"_w));
  EXPECT_EQ(boxes.boxes[0].buttons, BoxButtons::OkCancel);
  EXPECT_EQ(window->ItemCount(wnd::kCoreList), 8);
  EXPECT_EQ(Text(wnd::kCoreList), "T106");
  EXPECT_EQ(ReadFile("BaseRingCores.txt"), CoreDatabaseFixture());

  window->Select(wnd::kCoreList, -1);
  Click(wnd::kDeleteCore);  // nothing selected: asks, then stops
  EXPECT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(window->ItemCount(wnd::kCoreList), 8);
  EXPECT_EQ(ReadFile("BaseRingCores.txt"), CoreDatabaseFixture());
}

// The deleted ring was once still shown and calculated while the design
// named the last core of the file, which the exit then stored. After a
// delete, the core that took its place in the list (or the new last one) is
// selected, and shown and calculated as a window that picks it shows it; the
// exit stores its name. When nothing was deleted, the core stays.
TEST_F(CoreCommandsTest, AfterADeleteTheNextCoreIsShownCalculatedAndStored) {
  namespace fs = std::filesystem;
  const std::string k20("К20х12х6"_w);
  const struct {
    const char* what;
    std::string deleted;
    Ring next;
    int index;
    std::function<void()> make = [] {};
    std::function<void()> undo = [] {};
    std::string told = {};  // the beginning of the message after the question
    bool binds = true;      // false where the folder holds back no one but root
  } cases[] = {
      {"a core in the middle", "T157", kT200, 3},
      {"the last core", k20, kT50, 6},
      {"a core another window deleted meanwhile", "T157", kT200, 3,
       [] {
         std::string text = CoreDatabaseFixture();
         const std::string t157 = DatabaseText({kT157});
         WriteFile("BaseRingCores.txt", text.erase(text.find(t157), t157.size()));
       },
       [] {}, std::string("Сердечник \"T157\" уже удален"_w)},
      {"a delete in a read-only folder", "T157", kT157, 3, [this] { fs::permissions(Folder(), fs::perms(0555)); },
       [this] { fs::permissions(Folder(), fs::perms(0755)); },
       std::string("Не удалось записать файл \"BaseRingCores.txt\": "_w), ::geteuid() != 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.binds) continue;
    fs::remove("Velmora.ini");
    WriteFile("BaseRingCores.txt", CoreDatabaseFixture());
    Open();
    Pick(wnd::kCoreList, window->FindPrefix(wnd::kCoreList, c.deleted));
    ASSERT_EQ(window->Inputs().core, c.deleted);
    c.make();
    boxes.boxes.clear();
    Click(wnd::kDeleteCore);
    c.undo();
    ASSERT_GE(boxes.boxes.size(), 1u);
    if (!c.told.empty()) {
      ASSERT_GE(boxes.boxes.size(), 2u);
      EXPECT_TRUE(boxes.boxes[1].text.starts_with(c.told)) << boxes.boxes[1].text;
    }
    EXPECT_EQ(window->Selection(wnd::kCoreList), c.index);
    EXPECT_EQ(Text(wnd::kCoreList), c.next.name);
    EXPECT_EQ(window->Inputs().core, c.next.name);
    EXPECT_EQ(window->RememberedCoreIndex(), c.index);
    for (const auto& [id, text] : CoreFieldTexts(c.next)) EXPECT_EQ(Text(id), text) << id;
    const CoreGeometry& g = window->Geometry();
    EXPECT_EQ(
        std::tuple(g.OD, g.ID, g.H, g.Ae, g.le),
        std::tuple(c.next.geometry.OD, c.next.geometry.ID, c.next.geometry.H, c.next.geometry.Ae, c.next.geometry.le));

    CVelmoraDlg picked;  // on the file as it is now
    picked.Create();
    picked.Select(wnd::kCoreList, c.index);
    picked.OnCoreSelected();
    EXPECT_EQ(picked.Inputs().core, c.next.name);
    EXPECT_EQ(window->Texts(), picked.Texts()) << "every result, as calculated on the ring shown";

    QTest::keyClick(Widget<QLineEdit>(wnd::kUmin), Qt::Key_Escape);  // the exit
    DesignInputs stored;
    ASSERT_TRUE(ReadDesignFile("Velmora.ini", stored));
    EXPECT_EQ(stored.core, c.next.name);
  }
}

// «Удалить из базы» asked, and then lost the core to come back to. In add
// mode it does nothing, whatever starts it, and add mode stays as it was.
TEST_F(CoreCommandsTest, DeletingIsOffInAddMode) {
  Open();
  EXPECT_TRUE(window->IsEnabled(wnd::kDeleteCore));
  Click(wnd::kAddMode);
  EXPECT_FALSE(window->IsEnabled(wnd::kDeleteCore));
  Type(Widget<QComboBox>(wnd::kCoreList)->lineEdit(), "New");
  Retype(ctl::kOD, "39.9");
  Click(wnd::kDeleteCore);
  window->OnDeleteCore();
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(window->AddMode(), 1);
  EXPECT_EQ(Text(wnd::kCoreList), "New");
  EXPECT_EQ(Text(ctl::kOD), "39.9");
  EXPECT_EQ(window->RememberedCoreIndex(), 0);
  EXPECT_EQ(ReadFile("BaseRingCores.txt"), CoreDatabaseFixture());

  Click(wnd::kAddMode);
  EXPECT_TRUE(window->IsEnabled(wnd::kDeleteCore));
  EXPECT_EQ(Text(wnd::kCoreList), "T106");

  // A successful addition leaves add mode too.
  Click(wnd::kAddMode);
  Type(Widget<QComboBox>(wnd::kCoreList)->lineEdit(), "New");
  const char* typed[] = {"39.9", "24.1", "14.5", "112.2", "96.4"};
  for (int i = 0; i < 5; ++i) Retype(kAddable[i], QString::fromLatin1(typed[i]));
  Click(wnd::kAddCore);
  ASSERT_EQ(window->AddMode(), 0);
  EXPECT_TRUE(window->IsEnabled(wnd::kDeleteCore));
}

// A window once refused a name that another window had deleted from the
// file, going by its own text: the name is checked against the file.
TEST_F(CoreCommandsTest, ANameDeletedByAnotherWindowMayBeAddedAgain) {
  Open();
  CVelmoraDlg other;  // lists T106 until it reads the file back
  other.Create();
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  window->Select(wnd::kCoreList, window->FindPrefix(wnd::kCoreList, "T106"));
  Click(wnd::kDeleteCore);
  boxes.boxes.clear();
  AddAsTyped(other, "t106");
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].text;
  EXPECT_EQ(other.AddMode(), 0);
  EXPECT_TRUE(ReadFile("BaseRingCores.txt")
                  .ends_with(CoreDatabase::ComposeEntry("t106", "39.9", "24.1", "14.5", "112.2", "96.4")));

  AddAsTyped(other, "T106");  // the name is in the file now
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text,
            std::string(" В базе уже есть сердечник с названием \"t106\". Введите другое название"_w));
  EXPECT_EQ(other.AddMode(), 1);
}

class GuardedDatabaseTest : public CoreCommandsTest {
 protected:
  void TryToAdd(const char* name) {
    Click(wnd::kAddMode);
    Type(Widget<QComboBox>(wnd::kCoreList)->lineEdit(), QString::fromLatin1(name));
    const char* typed[] = {"39.9", "24.1", "14.5", "112.2", "96.4"};
    for (int i = 0; i < 5; ++i) Retype(kAddable[i], QString::fromLatin1(typed[i]));
    Click(wnd::kAddCore);
  }
};

// A rename replaces a read-only file in a writable folder, so an addition
// once replaced all cores by the new one. Runs as root, to whom a file
// without write bits counts as read-only, and again as an ordinary user.
TEST_F(GuardedDatabaseTest, AReadOnlyDatabaseIsListedButNeverRewritten) {
  ::chmod("BaseRingCores.txt", 0444);
  Open();
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(window->ItemCount(wnd::kCoreList), 8);
  EXPECT_EQ(Text(ctl::kOD), kT106.texts.OD);
  EXPECT_FALSE(Text(ctl::kLreq).empty());

  TryToAdd("A1");
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, std::string("Внимание!"_w));
  EXPECT_EQ(boxes.boxes[0].text,
            std::string("Сердечник не добавлен: файл базы данных сердечников \"BaseRingCores.txt\" доступен "
                        "только для чтения"_w));
  EXPECT_EQ(window->AddMode(), 1) << "what was typed stays";
  EXPECT_EQ(Text(wnd::kCoreList), "A1");

  Click(wnd::kAddMode);
  Click(wnd::kDeleteCore);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[1].text,
            std::string("Сердечник не удален: файл базы данных сердечников \"BaseRingCores.txt\" доступен "
                        "только для чтения"_w));
  EXPECT_EQ(boxes.boxes[1].buttons, BoxButtons::Ok) << "refused before the question";
  EXPECT_EQ(window->ItemCount(wnd::kCoreList), 8);
  EXPECT_EQ(ReadFile("BaseRingCores.txt"), CoreDatabaseFixture());
  EXPECT_EQ(std::filesystem::status("BaseRingCores.txt").permissions(), std::filesystem::perms(0444));
}

// A database that is there but was not read is named, not called missing,
// and is never replaced by what the window lists.
TEST_F(GuardedDatabaseTest, AnUnreadableOrSpecialDatabaseIsNamedAndNeverReplaced) {
  namespace fs = std::filesystem;
  const std::string notRegular = std::string("Файл \"BaseRingCores.txt\" не является обычным файлом и не прочитан"_w);
  const struct {
    const char* what;
    std::function<void()> make;
    std::function<bool()> kept;
    std::string message;  // its beginning
  } cases[] = {
      {"unreadable", [] { ::chmod("BaseRingCores.txt", 0); },
       [] {
         ::chmod("BaseRingCores.txt", 0644);
         return ReadFile("BaseRingCores.txt") == CoreDatabaseFixture();
       },
       std::string("Не удалось прочитать файл \"BaseRingCores.txt\": нет прав доступа ("_w)},
      {"a folder", [] { fs::remove("BaseRingCores.txt"), fs::create_directory("BaseRingCores.txt"); },
       [] { return fs::is_directory("BaseRingCores.txt"); }, notRegular},
      {"a FIFO, which once blocked the start",
       [] { fs::remove("BaseRingCores.txt"), ::mkfifo("BaseRingCores.txt", 0644); },
       [] { return fs::is_fifo("BaseRingCores.txt"); }, notRegular},
      {"a link to /dev/zero, which once filled the memory",
       [] { fs::remove("BaseRingCores.txt"), fs::create_symlink("/dev/zero", "BaseRingCores.txt"); },
       [] { return fs::is_symlink("BaseRingCores.txt"); }, notRegular},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string_view(c.what) == "unreadable" && ::geteuid() == 0) continue;  // root reads it
    WriteFile("BaseRingCores.txt", CoreDatabaseFixture());
    c.make();
    boxes.boxes.clear();
    Open();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.starts_with(c.message)) << boxes.boxes[0].text;
    EXPECT_EQ(window->ItemCount(wnd::kCoreList), 0);

    TryToAdd("A1");
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].text,
              std::string("Сердечник не добавлен: файл базы данных сердечников \"BaseRingCores.txt\" не был "
                          "прочитан, и его перезапись уничтожила бы его содержимое"_w));
    EXPECT_EQ(window->ItemCount(wnd::kCoreList), 0);
    EXPECT_TRUE(c.kept());
    fs::remove_all("BaseRingCores.txt");
  }
}

// One NUL byte before "[T106]" once hid T106 and every core after it, and the
// next addition wrote the file without them.
TEST_F(GuardedDatabaseTest, ANulByteHidesNoCoreAndAnAdditionKeepsThemAll) {
  std::string text = CoreDatabaseFixture();
  text.insert(text.find("[T106]"), 1, '\0');
  WriteFile("BaseRingCores.txt", text);
  Open();
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(window->ItemCount(wnd::kCoreList), 8);
  EXPECT_EQ(Text(wnd::kCoreList), "T106");
  EXPECT_EQ(Text(ctl::kOD), kT106.texts.OD);
  TryToAdd("A1");
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(window->ItemCount(wnd::kCoreList), 9);
  EXPECT_EQ(ReadFile("BaseRingCores.txt"),
            text + "[A1]\r\nOD = 39.9\r\nID = 24.1\r\nH = 14.5\r\nAe = 112.2\r\nle = 96.4\r\n\r\n");
}

// A database saved as UTF-8 or UTF-16 once listed garbage and refused every
// core without a word on why. It is named at start, lists nothing, and is
// never rewritten: an entry in Windows-1251 would damage it.
TEST_F(GuardedDatabaseTest, ADatabaseInUtf8OrUtf16IsNamedListsNothingAndIsKept) {
  const std::string utf8 = Utf8FromCp1251(CoreDatabaseFixture());
  std::string utf16 = "\xFF\xFE";
  for (const QChar c : QString::fromStdString(utf8)) {
    utf16 += static_cast<char>(c.unicode() & 0xFF);
    utf16 += static_cast<char>(c.unicode() >> 8);
  }
  const struct {
    const char* form;
    std::string bytes;
  } cases[] = {{"UTF-8", utf8}, {"UTF-16", utf16}};
  const std::string notCp1251 = std::string(
      ": файл базы данных сердечников \"BaseRingCores.txt\" записан не в кодировке Windows-1251, и его перезапись "
      "испортила бы его. Сохраните его в кодировке Windows-1251 и запустите программу снова"_w);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    WriteFile("BaseRingCores.txt", c.bytes);
    boxes.boxes.clear();
    Open();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, std::string("Внимание!"_w));
    EXPECT_EQ(boxes.boxes[0].text,
              std::string("Файл базы данных сердечников \"BaseRingCores.txt\" записан в кодировке "_w) + c.form +
                  std::string(", а не Windows-1251: его сердечники не показаны, и программа этот файл не изменяет. "
                              "Сохраните его в текстовом редакторе в кодировке Windows-1251 и запустите программу "
                              "снова."_w));
    EXPECT_EQ(window->ItemCount(wnd::kCoreList), 0);

    TryToAdd("A1");
    Click(wnd::kAddMode);
    Click(wnd::kDeleteCore);
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[1].text, std::string("Сердечник не добавлен"_w) + notCp1251);
    EXPECT_EQ(boxes.boxes[2].text, std::string("Сердечник не удален"_w) + notCp1251);
    EXPECT_EQ(ReadFile("BaseRingCores.txt"), c.bytes);
  }
}

TEST_F(GuardedDatabaseTest, NoCoreIsAppendedToAnUnclosedBracket) {
  const std::string text = CoreDatabaseFixture() + "[T999\r\nOD = 1\r\n";
  WriteFile("BaseRingCores.txt", text);
  Open();
  TryToAdd("A1");
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text,
            std::string("Сердечник не добавлен: в файле базы данных сердечников \"BaseRingCores.txt\" после "
                        "последней \"[\" нет \"]\", и новый сердечник слился бы с ней в одно название. Исправьте "
                        "файл в текстовом редакторе"_w));
  EXPECT_EQ(ReadFile("BaseRingCores.txt"), text);
  Click(wnd::kAddMode);
  Click(wnd::kDeleteCore);  // deleting loses nothing else
  EXPECT_EQ(window->ItemCount(wnd::kCoreList), 8);
  EXPECT_EQ(ReadFile("BaseRingCores.txt").find("[T106]"), std::string::npos);
}

// A dangling link in the lock file's place once made an addition create the
// file it named: it is refused, named, and what to do is said.
TEST_F(GuardedDatabaseTest, ALockFileThatIsALinkIsNamedAndNothingIsCreated) {
  std::filesystem::create_symlink("elsewhere.txt", "BaseRingCores.txt.lock");
  Open();
  TryToAdd("A1");
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text,
            std::string("Сердечник не добавлен: файл блокировки \"BaseRingCores.txt.lock\" является символической "
                        "ссылкой, по которой программа не идёт. Удалите его: программа создаст файл блокировки "
                        "заново"_w));
  EXPECT_FALSE(std::filesystem::exists("elsewhere.txt"));
  EXPECT_EQ(ReadFile("BaseRingCores.txt"), CoreDatabaseFixture());
}

}  // namespace
}  // namespace velmora::testing
