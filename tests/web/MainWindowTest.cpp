// The page's main window, command by command, against what the desktop's own
// code makes of the same design and files.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CoreDatabase.h"
#include "Cp1251.h"
#include "DesignFile.h"
#include "DesignRun.h"
#include "FileBytes.h"
#include "JsonReport.h"
#include "MemoryStore.h"
#include "Presentation.h"
#include "SettingsFile.h"
#include "TextCompare.h"
#include "WebTestSupport.h"
#include "WindowIds.h"
#include "WindowMessages.h"

namespace velmora::testing {
namespace {

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    memory_store::Clear();
    Store(kDatabase, Shipped());
  }

  static inline const std::string kDatabase{CoreDatabase::kFileName};
  static inline const std::string kSettings{kSettingsFileName};

  static const std::string& Shipped() {
    static const std::string bytes = ReadFile(VELMORA_SHIPPED_DB);
    return bytes;
  }

  // The window started, its first calculation made.
  Json Start() {
    Json reply = Request("start", {{"caption", "Velmora"}});
    EXPECT_TRUE(reply.at("ok").get<bool>()) << reply.dump();
    return reply;
  }

  // A command on the window as `last` left it, with these texts typed.
  static Json Command(const char* name, const Json& last, const std::vector<std::pair<int, std::string>>& texts = {},
                      Json args = Json::object()) {
    args["window"] = WindowWith(last, texts);
    Json reply = Request(name, std::move(args));
    EXPECT_TRUE(reply.at("ok").get<bool>()) << reply.dump();
    return reply;
  }

  static Json Select(Json window, int id, int index) {
    window["selected"][std::to_string(id)] = index;
    return window;
  }
};

// A design as the window's inputs hold it, and how the desktop's calculation
// of it ends.
struct DesignCase {
  const char* name;
  std::vector<std::pair<int, std::string>> texts;
  int chopper = 0;
  int useD = 0;
  std::string ALtol = "0", Ta = "25", tsw = "0";
  int acloss = 0, lossfit = 0;
};

// What the desktop's presentation writes for the same design on the same
// core, after the window's first calculation of its starting design, whose
// texts a stopped run leaves where it does not reach: every text, and the
// messages it shows.
api::DesignRun DesktopRun(const DesignCase& c, std::string_view core) {
  CoreDatabase db;
  db.Load();
  api::DesignRun start;
  start.inputs = api::StartingDesign();
  start.inputs.core = std::string(core);
  EXPECT_EQ(api::ChooseRunCore(start, db, "BaseRingCores.txt", "--core"), std::nullopt);
  api::Execute(start);

  api::DesignRun run;
  run.texts = start.texts;
  run.results = start.results;
  run.material = start.material;
  run.presentation = start.presentation;
  run.inputs = start.inputs;
  run.inputs.chopper = c.chopper;
  run.inputs.use_D = c.useD;
  run.inputs.ALtol = c.ALtol;
  run.inputs.Ta = c.Ta;
  run.inputs.tsw = c.tsw;
  run.inputs.acloss = c.acloss;
  run.inputs.lossfit = c.lossfit;
  for (const auto& [id, text] : c.texts) {
    std::string* field = id == wnd::kUmin    ? &run.inputs.Umin
                         : id == wnd::kUmax  ? &run.inputs.Umax
                         : id == wnd::kU2    ? &run.inputs.U2
                         : id == wnd::kI2    ? &run.inputs.I2
                         : id == wnd::kIrip  ? &run.inputs.Irip
                         : id == wnd::kF     ? &run.inputs.F
                         : id == wnd::kJ     ? &run.inputs.j
                         : id == wnd::kDprov ? &run.inputs.dprov
                         : id == wnd::kRings ? &run.inputs.rings
                                             : nullptr;
    EXPECT_NE(field, nullptr) << id;
    if (field) *field = text;
  }
  run.inputs.core = std::string(core);
  EXPECT_EQ(api::ChooseRunCore(run, db, "BaseRingCores.txt", "--core"), std::nullopt);
  api::Execute(run);
  return run;
}

TEST_F(MainWindowTest, ResultsAndMessagesAreTheDesktopsForEachDesign) {
  const std::vector<DesignCase> cases = {
      {"boost", {}},
      {"buck", {{wnd::kUmin, "24"}, {wnd::kUmax, "30"}, {wnd::kU2, "12"}}, 1},
      {"comma inputs and a stack", {{wnd::kI2, "3,5"}, {wnd::kF, "150,5"}, {wnd::kRings, "2"}}},
      {"desired wire", {{wnd::kDprov, "0.9"}}, 0, 1},
      {"refused input", {{wnd::kUmin, "abc"}}},
      {"output below input for a boost", {{wnd::kU2, "5"}}},
      {"ripple limited", {{wnd::kIrip, "500"}}},
      {"stack over the limit", {{wnd::kRings, "101"}}},
      {"options", {}, 0, 0, "8", "40", "20", 1, 1},
      {"option out of range", {}, 0, 0, "200"},
  };
  for (const DesignCase& c : cases) {
    SCOPED_TRACE(c.name);
    Store(kSettings, std::nullopt);  // the window keeps the last case's design
    Json last = Start();
    const std::string core = WindowText(last, wnd::kCoreList);
    if (c.ALtol != "0" || c.Ta != "25" || c.tsw != "0" || c.acloss || c.lossfit) {
      // Out of range, the options window refuses what the calculation would.
      const Json set =
          Command("setOptions", last, {},
                  {{"options",
                    {{"ALtol", c.ALtol}, {"Ta", c.Ta}, {"tsw", c.tsw}, {"acloss", c.acloss}, {"lossfit", c.lossfit}}}});
      if (set.at("refused").get<bool>()) {
        const api::DesignRun desktop = DesktopRun(c, core);
        ASSERT_TRUE(desktop.stop.has_value());
        EXPECT_EQ(Boxes(set), std::vector{desktop.stop->message.caption + ": " + desktop.stop->message.text});
        EXPECT_EQ(set.at("focus").get<int>(), 1001);  // the tolerance's field
        continue;
      }
      last = set;
    }
    Json window = WindowWith(last, c.texts);
    window["checks"][std::to_string(wnd::kStepUp)] = c.chopper == 0;
    window["checks"][std::to_string(wnd::kStepDown)] = c.chopper == 1;
    window["checks"][std::to_string(wnd::kUseD)] = c.useD;
    const Json reply = Request("calculate", {{"window", window}});
    ASSERT_TRUE(reply.at("ok").get<bool>());

    const api::DesignRun desktop = DesktopRun(c, core);
    for (const auto& [id, text] : desktop.texts) EXPECT_EQ(WindowText(reply, id), text) << "control " << id;
    std::vector<std::string> messages;
    for (const Message& m : desktop.notices) messages.push_back(m.caption + ": " + m.text);
    if (desktop.stop) messages.push_back(desktop.stop->message.caption + ": " + desktop.stop->message.text);
    EXPECT_EQ(Boxes(reply), messages);
    // The report of the run is velmora-calc's, written by the same code.
    EXPECT_TRUE(reply.at("run") == api::JsonReport(desktop)) << reply.at("run").dump();
    if (desktop.end.Kind() == StopKind::Validation && c.texts.size() == 1) {
      EXPECT_EQ(reply.value("focus", 0), c.texts.front().first);
    }
  }
}

TEST_F(MainWindowTest, TheWindowStartsAsTheDesktopsWithItsTipsCaptionAndLists) {
  const Json reply = Start();
  const Json& window = reply.at("window");
  EXPECT_EQ(WindowText(reply, wnd::kCoreList).substr(0, 4), "T106");
  EXPECT_EQ(reply.at("focus").get<int>(), wnd::kCalculate);
  EXPECT_EQ(window.at("caption").get<std::string>(), "Velmora");
  EXPECT_FALSE(window.at("menu").at(std::to_string(wnd::kUndoAdvice)).get<bool>());
  EXPECT_FALSE(window.at("enabled").at(std::to_string(ctl::kOD)).get<bool>());
  EXPECT_TRUE(window.at("enabled").at(std::to_string(wnd::kRds)).get<bool>());
  EXPECT_FALSE(window.at("enabled").at(std::to_string(wnd::kUnas)).get<bool>());
  EXPECT_EQ(Cp1251FromUtf8Lossy(window.at("tips").at(std::to_string(wnd::kIrip)).get<std::string>()),
            ControlToolTips().front().second);
  // The list as the desktop's sorted combo box holds it.
  CoreDatabase db;
  db.Load();
  std::vector<std::string> names = db.EntryNames();
  SortIgnoringCase(names);
  std::vector<std::string> listed;
  for (const Json& item : window.at("lists").at(std::to_string(wnd::kCoreList)))
    listed.push_back(Cp1251FromUtf8Lossy(item.get<std::string>()));
  EXPECT_EQ(listed, names);
  // The options in force are named in the caption.
  const Json set = Command("setOptions", reply, {}, {{"options", {{"ALtol", "8"}, {"Ta", ""}, {"tsw", ""}}}});
  EXPECT_NE(set.at("window").at("caption").get<std::string>().find("Velmora \u2014 "), std::string::npos);
}

}  // namespace
}  // namespace velmora::testing

namespace velmora::testing {
namespace {

// The core list of a reply, Windows-1251.
std::vector<std::string> CoreList(const Json& reply) {
  std::vector<std::string> items;
  for (const Json& item : reply.at("window").at("lists").at(std::to_string(wnd::kCoreList)))
    items.push_back(Cp1251FromUtf8Lossy(item.get<std::string>()));
  return items;
}

// The design a reply says the window holds.
DesignInputs InputsOf(const Json& reply) {
  DesignInputs inputs;
  for (const Json& line : reply.at("design"))
    EXPECT_TRUE(
        SetDesignValue(line.at(0).get<std::string>(), Cp1251FromUtf8Lossy(line.at(1).get<std::string>()), inputs));
  return inputs;
}

int Selected(const Json& reply, int id) {
  return reply.at("window").at("selected").at(std::to_string(id)).get<int>();
}

Json WithCheck(Json window, int id, int on) {
  window["checks"][std::to_string(id)] = on;
  return window;
}

TEST_F(MainWindowTest, CoresAreAddedAndDeletedOnTheDatabaseAsReadBackJustBefore) {
  const Json started = Start();
  const Json adding = Request("addMode", {{"window", WithCheck(WindowWith(started, {}), wnd::kAddMode, 1)}});
  EXPECT_TRUE(adding.at("window").at("enabled").at(std::to_string(ctl::kOD)).get<bool>());
  EXPECT_FALSE(adding.at("window").at("enabled").at(std::to_string(wnd::kDeleteCore)).get<bool>());
  EXPECT_EQ(WindowText(adding, wnd::kCoreList), "");
  EXPECT_EQ(WindowText(adding, ctl::kOD), "");

  // Each refusal names what is missing or wrong, and goes to its field.
  struct Refusal {
    const char* name;
    std::vector<std::pair<int, std::string>> typed;
    std::string text;
    int focus;
  };
  const std::vector<std::pair<int, std::string>> ring = {
      {ctl::kOD, "40"}, {ctl::kID, "24"}, {ctl::kH, "15"}, {ctl::kAe, "107"}, {ctl::kLe, "98"}};
  auto with = [&ring](std::vector<std::pair<int, std::string>> more) {
    std::vector<std::pair<int, std::string>> all = ring;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  const std::vector<Refusal> refusals = {
      {"no name", ring, std::string(" Вы забыли перед добавлением ввести название сердечника"_w), wnd::kCoreList},
      {"no height", with({{wnd::kCoreList, "New"}, {ctl::kH, ""}}),
       std::string(" Вы забыли перед добавлением ввести все размеры и данные"_w), ctl::kH},
      {"bracket in a value", with({{wnd::kCoreList, "New"}, {ctl::kAe, "2[5"}}),
       std::string(EntryRefusalText(EntryRefusal::ValueBrackets)), ctl::kAe},
      {"a listed name in another case", with({{wnd::kCoreList, "t106"}}), NameTakenText("T106"), wnd::kCoreList},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    const Json reply = Command("addCore", adding, r.typed);
    EXPECT_EQ(Boxes(reply), std::vector{std::string(kAttentionCaption) + ": " + r.text});
    EXPECT_EQ(reply.value("focus", 0), r.focus);
    EXPECT_EQ(Stored(kDatabase), Shipped());
  }

  // Another program adds a core meanwhile: the addition is made to the file
  // as it is then, and the list shows both.
  const std::string other = CoreDatabase::ComposeEntry("Other", "30", "15", "8", "40", "70");
  Store(kDatabase, Shipped() + other);
  const Json added = Command("addCore", adding, with({{wnd::kCoreList, "New"}}));
  EXPECT_EQ(Boxes(added), std::vector<std::string>{});
  const std::string entry = CoreDatabase::ComposeEntry("New", "40", "24", "15", "107", "98");
  EXPECT_EQ(Stored(kDatabase), Shipped() + other + entry);
  EXPECT_EQ(Written(added, kDatabase), Shipped() + other + entry);  // the page's store takes it whole
  const std::vector<std::string> listed = CoreList(added);
  EXPECT_NE(std::ranges::find(listed, "Other"), listed.end());
  EXPECT_EQ(WindowText(added, wnd::kCoreList), "New");
  EXPECT_EQ(listed[static_cast<std::size_t>(Selected(added, wnd::kCoreList))], "New");
  EXPECT_EQ(added.at("window").at("checks").at(std::to_string(wnd::kAddMode)).get<int>(), 0);
  EXPECT_EQ(added.at("run").at("core").at("name").get<std::string>(), "New");

  // Deleting asks first; "Отмена" leaves the file alone, "OK" removes the
  // entry, and the core in its place is selected and calculated.
  const Json asked = Command("deleteCore", added);
  ASSERT_TRUE(asked.contains("ask"));
  EXPECT_EQ(Cp1251FromUtf8Lossy(asked.at("ask").at("text").get<std::string>()), kRemoveQuestion);
  Command("deleteCore", asked, {}, {{"answer", 1}});
  EXPECT_EQ(Stored(kDatabase), Shipped() + other + entry);
  const Json deleted = Command("deleteCore", asked, {}, {{"answer", 0}});
  EXPECT_EQ(Stored(kDatabase), Shipped() + other);
  const std::vector<std::string> after = CoreList(deleted);
  EXPECT_EQ(std::ranges::find(after, "New"), after.end());
  const int next = Selected(deleted, wnd::kCoreList);
  EXPECT_EQ(after[static_cast<std::size_t>(next)],
            listed[static_cast<std::size_t>(Selected(added, wnd::kCoreList)) + 1]);
  EXPECT_EQ(deleted.at("run").at("core").at("name").get<std::string>(),
            Utf8FromCp1251(after[static_cast<std::size_t>(next)]));
}

TEST_F(MainWindowTest, DesignsAreSavedAndLoadedAsTheDesktopWritesThem) {
  const Json started = Start();
  const Json named = Command("saveDialog", started, {{wnd::kUmin, "12,5"}});
  const DesignInputs expected = InputsOf(named);
  EXPECT_EQ(expected.Umin, "12.5");  // the calculation the save makes turns commas into points
  EXPECT_EQ(expected.core, WindowText(started, wnd::kCoreList));
  const std::string name = ProposedDesignFileName(expected);
  EXPECT_EQ(Cp1251FromUtf8Lossy(named.at("name").get<std::string>()), name);
  EXPECT_EQ(WindowText(named, wnd::kUmin), "12.5");

  const std::string file = Utf8FromCp1251(name);
  EXPECT_EQ(Boxes(Command("save", named, {}, {{"name", Utf8FromCp1251(name)}})), std::vector<std::string>{});
  EXPECT_EQ(Stored(file), ComposeDesignFile(expected));

  // Another design under that name is replaced only when the user says so.
  const Json changed = Command("calculate", named, {{wnd::kUmin, "13"}});
  const Json asked = Command("save", changed, {}, {{"name", Utf8FromCp1251(name)}});
  ASSERT_TRUE(asked.contains("ask"));
  EXPECT_EQ(Cp1251FromUtf8Lossy(asked.at("ask").at("text").get<std::string>()), ReplaceDesignQuestion(name));
  Command("save", changed, {}, {{"name", Utf8FromCp1251(name)}, {"answer", 1}});
  EXPECT_EQ(Stored(file), ComposeDesignFile(expected));

  // A name with no ".sav" gets it; a name that leads out of the store is refused.
  Command("save", changed, {}, {{"name", "plain"}});
  EXPECT_EQ(InputsOf(changed).Umin, "13");
  EXPECT_EQ(Stored("plain.sav"), ComposeDesignFile(InputsOf(changed)));
  const Json refused = Command("save", changed, {}, {{"name", "../x.sav"}});
  EXPECT_EQ(Boxes(refused).size(), 1u);
  EXPECT_EQ(Stored("../x.sav"), std::nullopt);

  // The open dialog lists the store's design files as the desktop's sorted
  // list does: any case of ".sav", none that Windows-1251 cannot name.
  const Json listed =
      Request("openDialog", {{"names", {"b.SAV", "notes.txt", "Дроссель.sav", "日本.sav", "a.sav", ".sav", "sav"}}});
  EXPECT_EQ(listed.at("names"), Json::array({".sav", "a.sav", "b.SAV", "Дроссель.sav"}));

  // Loading brings the design back and calculates it.
  const Json loaded = Command("load", changed, {}, {{"name", Utf8FromCp1251(name)}});
  EXPECT_EQ(WindowText(loaded, wnd::kUmin), "12.5");
  EXPECT_EQ(loaded.at("run").at("inputs").at("Umin").get<std::string>(), "12.5");
  EXPECT_EQ(loaded.at("focus").get<int>(), wnd::kCalculate);
}

TEST_F(MainWindowTest, TheSettingsFileIsWrittenAsSoonAsTheDesignOrFiltersChange) {
  Json last = Start();
  const auto settingsOf = [](const DesignInputs& inputs, const AdviserSettings& filters) {
    EXPECT_EQ(WriteSettingsFile("expected.ini", inputs, filters), std::nullopt);
    return Stored("expected.ini").value_or("");
  };
  // Without a file the window starts as a reload would: nothing to write yet.
  EXPECT_EQ(Stored(kSettings), std::nullopt);

  // A command that changes nothing writes nothing; one that changes the
  // design hands the file back to the page at once.
  EXPECT_EQ(Written(Command("about", last), kSettings), std::nullopt);
  last = Command("calculate", last, {{wnd::kU2, "24"}});
  const DesignInputs inputs = InputsOf(last);
  EXPECT_EQ(inputs.U2, "24");
  EXPECT_EQ(Stored(kSettings), settingsOf(inputs, {}));
  EXPECT_EQ(Written(last, kSettings), Stored(kSettings));

  AdviserSettings filters;
  filters.maxRings = "5";
  filters.maxDT = {1, "40"};
  last = Command("setAdviserFilters", last, {}, {{"filters", Utf8FromCp1251(ComposeAdviserSection(filters))}});
  EXPECT_EQ(Stored(kSettings), settingsOf(inputs, filters));
  EXPECT_EQ(Written(last, kSettings), Stored(kSettings));

  // A reload starts from it.
  const Json reloaded = Start();
  EXPECT_EQ(WindowText(reloaded, wnd::kU2), "24");
  EXPECT_EQ(Stored(kSettings), settingsOf(inputs, filters));
}

TEST_F(MainWindowTest, AnAppliedAdviceIsTakenBackByUndo) {
  const Json started = Start();
  const std::string core = WindowText(started, wnd::kCoreList);
  const std::vector<std::string> cores = CoreList(started);
  const std::string chosen = cores.front() == core ? cores.back() : cores.front();
  const std::string material(MaterialCatalogue().front().displayName);
  const Json applied = Command(
      "applyAdvice", started, {},
      {{"choice",
        {{"core", Utf8FromCp1251(chosen)}, {"material", Utf8FromCp1251(material)}, {"rings", 2}, {"F", "150"}}}});
  EXPECT_EQ(WindowText(applied, wnd::kCoreList), chosen);
  EXPECT_EQ(WindowText(applied, wnd::kRings), "2");
  EXPECT_EQ(WindowText(applied, wnd::kF), "150");
  EXPECT_EQ(WindowText(applied, wnd::kMaterialList), material);
  EXPECT_TRUE(applied.at("window").at("menu").at(std::to_string(wnd::kUndoAdvice)).get<bool>());
  EXPECT_EQ(applied.at("run").at("core").at("name").get<std::string>(), Utf8FromCp1251(chosen));

  const Json undone = Command("undoAdvice", applied);
  EXPECT_EQ(WindowText(undone, wnd::kCoreList), core);
  EXPECT_EQ(WindowText(undone, wnd::kRings), "1");
  EXPECT_EQ(WindowText(undone, wnd::kF), "100");
  EXPECT_FALSE(undone.at("window").at("menu").at(std::to_string(wnd::kUndoAdvice)).get<bool>());
  for (const int id : {ctl::kL, ctl::kN, ctl::kPtot}) EXPECT_EQ(WindowText(undone, id), WindowText(started, id)) << id;

  // A calculation of other inputs goes on from the Apply: nothing to take back.
  const Json again =
      Command("applyAdvice", undone, {},
              {{"choice", {{"core", Utf8FromCp1251(chosen)}, {"material", Utf8FromCp1251(material)}, {"rings", 1}}}});
  const Json onwards = Command("calculate", again, {{wnd::kI2, "5"}});
  EXPECT_FALSE(onwards.at("window").at("menu").at(std::to_string(wnd::kUndoAdvice)).get<bool>());
}

TEST_F(MainWindowTest, HelpIsTheReadMeOrSaysWhyNot) {
  const Json started = Start();
  const Message missing = HelpNotLoadedMessage(false, kHelpSizeLimit);
  const Json none = Command("help", started);
  EXPECT_EQ(Boxes(none), std::vector{missing.caption + ": " + missing.text});
  EXPECT_FALSE(none.contains("text"));
  Store(std::string(kHelpFileName), std::string("Помощь\r\n"_w) + std::string("\0tail", 5));
  EXPECT_EQ(Command("help", started).at("text").get<std::string>(), "Помощь\r\n");
}

}  // namespace
}  // namespace velmora::testing

namespace velmora::testing {
namespace {

// Nothing may throw across the module's edge: requests of any shape are
// answered, and the window stays as it was.
TEST_F(MainWindowTest, RequestsOfTheWrongShapeAreAnsweredWithoutThrowing) {
  const Json started = Start();
  const std::vector<Json> shapes = {
      {{"window", "text"}},
      {{"window", {{"texts", Json::array({1, 2})}, {"checks", 5}, {"selected", {{"1041", 1e9}, {"x", 1}}}}}},
      {{"window", {{"texts", {{"1007", 12}, {"99999999999", "x"}, {"-1", "y"}}}}}},
      {{"options", 3}, {"choice", "T106"}, {"name", Json::array()}, {"answer", "yes"}, {"filters", 1}},
      {{"choice", {{"core", 1}, {"rings", "many"}, {"F", 150}}}},
  };
  for (const char* command : {"calculate", "coreSelected", "coreEdited", "materialSelected", "addMode", "addCore",
                              "deleteCore", "switchDrop", "saveDialog", "save", "load", "options", "setOptions", "help",
                              "about", "applyAdvice", "undoAdvice", "setAdviserFilters", "exit"})
    for (const Json& shape : shapes) {
      SCOPED_TRACE(std::string(command) + " " + shape.dump());
      Json reply;
      EXPECT_NO_THROW(reply = Request(command, shape));
      EXPECT_TRUE(reply.is_object());
    }
  EXPECT_EQ(Stored(kDatabase), Shipped());
}

}  // namespace
}  // namespace velmora::testing
