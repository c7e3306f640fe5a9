// The adviser's, the plots' and the report's commands of the module against
// velmora-calc, whose sweep, plot and report run the same code: the first
// row, the CSV, the SVG and the HTML are the tool's.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Cli.h"
#include "DesignFile.h"
#include "Encoding.h"
#include "FileStore.h"
#include "MemoryStore.h"
#include "ModuleCall.h"
#include "NumberText.h"
#include "SettingsFile.h"
#include "Stops.h"

namespace velmora::testing {
namespace {

using Sets = std::vector<std::pair<std::string, std::string>>;

std::string FromBase64(const std::string& text) {
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (const char c : text) {
    const auto digit = std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/").find(c);
    if (digit == std::string_view::npos) continue;
    bits = (bits << 6) | static_cast<unsigned>(digit);
    if ((count += 6) >= 8) bytes += static_cast<char>((bits >> (count -= 8)) & 0xFF);
  }
  return bytes;
}

// The store is the module's, in memory: velmora-calc reads and writes there too.
class AdviserCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    memory_store::Clear();
    memory_store::Put("BaseRingCores.txt", ReadFile(VELMORA_SHIPPED_DB));
  }

  static std::string Stored(const std::string& name) { return ReadWholeFile(name).value_or("(none)"); }

  // The starting design with `sets` (UTF-8), as the main window's design file
  // writes it: every key line, then the options that differ.
  static Json Design(const Sets& sets) {
    DesignInputs inputs;
    inputs.core = "T106";
    for (const auto& [key, value] : sets) SetDesignValue(key, *Cp1251FromUtf8(value), inputs);
    Json design = Json::array();
    std::istringstream lines(ComposeDesignFile(inputs));
    for (std::string line; std::getline(lines, line);) {
      const auto equals = line.find("\t= ");
      if (equals == std::string::npos) continue;
      std::string value = line.substr(equals + 3);
      if (!value.empty() && value.back() == '\r') value.pop_back();
      design.push_back({line.substr(0, equals), Utf8FromCp1251(value)});
    }
    return design;
  }

  static Json Call(const std::string& command, Json request) {
    request["command"] = command;
    return testing::Call(request);
  }

  // velmora-calc's output for `args` on the design with `sets`.
  static std::string Calc(std::vector<std::string> args, const Sets& sets) {
    for (const auto& [key, value] : sets) {
      args.push_back("--set");
      args.push_back(key + "=" + value);
    }
    std::ostringstream out, err;
    cli::RunCalc(args, out, err);
    return out.str();
  }

  static Json Search(const Sets& sets, Json filters = Json::object()) {
    Json reply = Call("adviserSearch", {{"design", Design(sets)}, {"filters", std::move(filters)}});
    EXPECT_TRUE(reply["ok"].get<bool>()) << reply.dump();
    EXPECT_FALSE(reply.contains("boxes")) << reply.dump();
    return reply;
  }
};

// The adviser's defaults are the sweep's: its first row, and its whole table
// as CSV in the table's order, are velmora-calc's, with ranges and options
// too; ranked by Pconv, its first row is the sweep's ranked by Pconv.
TEST_F(AdviserCommandsTest, SearchesAsVelmoraCalcSweeps) {
  struct Case {
    const char* name;
    Sets sets;
    Json filters;
    std::vector<std::string> sweep;  // velmora-calc's options for the same filters
    const char* sort = nullptr;      // a column the table is then sorted by, and the sweep
  };
  const Json frequency = {{"checks", {{"1203", 1}}}, {"texts", {{"1204", "50"}, {"1205", "300"}, {"1206", "50"}}}};
  const Json ripple = {{"checks", {{"1207", 1}, {"1229", 0}}},
                       {"texts", {{"1208", "20"}, {"1209", "40"}, {"1210", "10"}}}};
  const Json limits = {{"checks", {{"1211", 1}, {"1217", 0}}},
                       {"texts", {{"1212", "40"}, {"1202", "2"}}},
                       {"materialsOff",
                        {"-26", "-52", "26u Kool Mu", "40u Kool Mu", "60u Kool Mu", "75u Kool Mu", "90u Kool Mu",
                         "125u Kool Mu", "МП60"}}};
  const std::vector<Case> cases = {
      {"defaults", {}, Json::object(), {}},
      {"buck", {{"chopper", "1"}, {"Umin", "24"}, {"Umax", "30"}, {"U2", "12"}, {"I2", "3"}}, Json::object(), {}},
      {"frequency range, switching loss", {{"tsw", "20"}}, frequency, {"--freq", "50:300:50"}},
      {"ripple range without band", {}, ripple, {"--ripple", "20:40:10", "--band", "off"}},
      {"limits, stacks, materials",
       {{"acloss", "1"}},
       limits,
       {"--max-dT", "40", "--max-fill", "off", "--max-rings", "2", "--materials", "-8,-18,-45,МП1"}},
      {"ranked by Pconv", {{"tsw", "30"}}, Json::object(), {"--sort", "Pconv"}, "Pconv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json searched = Search(c.sets, c.filters);
    Json reply = searched;
    if (c.sort != nullptr) {
      reply = Call("adviserSort", {{"search", searched["search"]}, {"column", c.sort}});
      ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
    }
    ASSERT_FALSE(reply["order"].empty());
    std::vector<std::string> sweep = {"--sweep", "--json", "--top", "1"};
    sweep.insert(sweep.end(), c.sweep.begin(), c.sweep.end());
    const Json expected = Json::parse(Calc(sweep, c.sets))["rows"][0];
    const std::size_t row = reply["order"][0];
    const Json first = Call("adviserChoice", {{"search", searched["search"]}, {"row", row}});
    EXPECT_EQ(first["choice"]["core"], expected["core"]);
    EXPECT_EQ(first["choice"]["material"], expected["material"]);
    EXPECT_EQ(first["choice"]["rings"], expected["rings"]);
    EXPECT_EQ(searched["rows"][row][5], std::to_string(expected["N"].get<int>())) << "the turns' cell";

    // Re-sorted, rows of equal volume within the band keep the table's order,
    // which is the ranking by Ptot, not the plan's as the sweep's: the first row
    // is the sweep's, the CSV not always.
    if (c.sort != nullptr) continue;
    sweep = {"--sweep", "--csv", "--top", "0"};
    sweep.insert(sweep.end(), c.sweep.begin(), c.sweep.end());
    const Json csv = Call("adviserCsv", {{"search", searched["search"]}});
    EXPECT_EQ(FromBase64(csv["csv"].get<std::string>()), Calc(sweep, c.sets));
  }
}

// "Применить" hands back the ranged values only, and names the choke in its
// tooltip; a search replaced by another one is no longer asked about.
TEST_F(AdviserCommandsTest, ChoiceCarriesRangedValuesOnly) {
  const Json plain = Search({});
  const Json choice = Call("adviserChoice", {{"search", plain["search"]}, {"row", plain["order"][0]}});
  EXPECT_TRUE(choice["choice"]["F"].is_null());
  EXPECT_TRUE(choice["choice"]["ripple"].is_null());
  EXPECT_EQ(choice["tip"].get<std::string>().rfind("Применить: " + choice["choice"]["core"].get<std::string>(), 0), 0u);

  const Json ranged = Search(
      {},
      {{"checks", {{"1203", 1}, {"1207", 1}}},
       {"texts", {{"1204", "100"}, {"1205", "150"}, {"1206", "50"}, {"1208", "20"}, {"1209", "30"}, {"1210", "10"}}}});
  const Json rangedChoice = Call("adviserChoice", {{"search", ranged["search"]}, {"row", ranged["order"][0]}});
  EXPECT_TRUE(rangedChoice["choice"]["F"].is_string());
  EXPECT_TRUE(rangedChoice["choice"]["ripple"].is_string());

  const Json stale = Call("adviserChoice", {{"search", plain["search"]}, {"row", 0}});
  EXPECT_FALSE(stale["ok"].get<bool>());
  const Json beyond = Call("adviserChoice", {{"search", ranged["search"]}, {"row", ranged["rows"].size()}});
  EXPECT_FALSE(beyond["ok"].get<bool>());
}

// Filters the search cannot take are refused with the window's message, and
// nothing is searched.
TEST_F(AdviserCommandsTest, RefusesFiltersWithTheWindowsMessages) {
  const std::vector<std::pair<Json, std::string>> cases = {
      {{{"materialsOff", Json::array()}, {"texts", {{"1202", "11"}}}}, "Число колец в пакете должно быть от 1 до 10."},
      {{{"checks", {{"1203", 1}}}, {"texts", {{"1204", "0"}}}},
       "Частота: начало и шаг должны быть больше нуля, а конец - не меньше начала."},
      {{{"checks", {{"1211", 1}}}, {"texts", {{"1212", "abc"}}}},
       "Ограничение \"Перегрев не более\" должно быть больше нуля."},
      {{{"texts", {{"1247", "-1"}}}}, "Поле \"Равноценны в пределах, %\" должно быть не меньше нуля."},
      {{{"checks", {{"1203", 1}, {"1207", 1}}}, {"texts", {{"1206", "0.01"}}}}, "Слишком много вариантов"},
  };
  for (const auto& [filters, text] : cases) {
    const Json reply = Call("adviserSearch", {{"design", Design({})}, {"filters", filters}});
    ASSERT_TRUE(reply.contains("boxes")) << filters.dump();
    EXPECT_EQ(reply["boxes"][0]["caption"], "Внимание!");
    EXPECT_EQ(reply["boxes"][0]["text"].get<std::string>().rfind(text, 0), 0u) << reply["boxes"][0]["text"];
    EXPECT_FALSE(reply.contains("rows"));
  }
}

// The window opens on the filters the settings file keeps, with the columns
// the design's options give values.
TEST_F(AdviserCommandsTest, OpensOnTheStoredFilters) {
  AdviserSettings stored;
  stored.maxRings = "2";
  stored.band.on = 0;
  stored.materialsOff = {"-26"};
  stored.hiddenColumns = {"Pcore"};
  DesignInputs inputs;
  ASSERT_FALSE(WriteSettingsFile(kSettingsFileName, inputs, stored));
  const Json open = Call("adviserOpen", {{"design", Design({{"tsw", "20"}})}});
  ASSERT_TRUE(open["ok"].get<bool>()) << open.dump();
  EXPECT_EQ(open["filters"]["texts"]["1202"], "2");
  EXPECT_EQ(open["filters"]["checks"]["1229"], 0);
  EXPECT_EQ(open["filters"]["materialsOff"], Json::array({"-26"}));
  EXPECT_EQ(open["filters"]["hiddenColumns"], Json::array({"Pcore"}));
  std::map<std::string, bool> counted;
  for (const Json& column : open["columns"]) counted[column["key"]] = column["counted"];
  EXPECT_TRUE(counted["Pconv"]) << "tsw > 0 counts the switching loss";
  EXPECT_FALSE(counted["Pac"]) << "the AC loss is off";
  EXPECT_EQ(open["window"]["texts"]["1241"], Utf8FromCp1251(kStopKinds[0].summary));

  memory_store::Put("BaseRingCores.txt", "");
  const Json empty = Call("adviserOpen", {{"design", Design({})}});
  EXPECT_TRUE(empty["refused"].get<bool>());
  EXPECT_EQ(empty["boxes"][0]["text"].get<std::string>().rfind("В базе нет ни одного сердечника", 0), 0u);
}

// The scatter has a point for every row the axes can show, inside the frame
// by the mark's reach, and its front follows the loss the table ranks by.
TEST_F(AdviserCommandsTest, ScatterFollowsTheRankedLoss) {
  const Json reply = Search({{"tsw", "20"}});
  const Json& scatter = reply["scatter"];
  const Json& frame = scatter["frame"];
  ASSERT_EQ(scatter["points"].size(), reply["rows"].size());
  for (const Json& at : scatter["points"]) {
    ASSERT_TRUE(at.is_array());
    EXPECT_GE(at[0].get<double>(), frame["left"].get<double>() + 11.9);
    EXPECT_LE(at[0].get<double>(), frame["left"].get<double>() + frame["width"].get<double>() - 11.9);
    EXPECT_GE(at[1].get<double>(), frame["top"].get<double>() + 11.9);
    EXPECT_LE(at[1].get<double>(), frame["top"].get<double>() + frame["height"].get<double>() - 11.9);
  }
  EXPECT_EQ(scatter["yTitle"], "Полная мощность потерь, Вт");
  const Json byPconv = Call("adviserSort", {{"search", reply["search"]}, {"column", "Pconv"}});
  EXPECT_EQ(byPconv["scatter"]["yTitle"], "Потери преобразователя, Вт");
  EXPECT_NE(byPconv["scatter"]["points"], scatter["points"]);
  const auto least = [](const Json& sorted) {
    std::size_t at = 0;
    for (std::size_t row = 1; row < sorted["delta"].size(); ++row)
      if (ParseLeadingDouble(sorted["delta"][row].get<std::string>()) <
          ParseLeadingDouble(sorted["delta"][at].get<std::string>()))
        at = row;
    return at;
  };
  EXPECT_EQ(byPconv["delta"][least(byPconv)], "0.0");
  EXPECT_NE(byPconv["delta"], reply["delta"]) << "Δ compares Pconv now";
}

// The plots are velmora-calc --plot's document, the report its --report
// x.html page; a run stopped before its turns has no plots, but a report.
TEST_F(AdviserCommandsTest, PlotsAndReportAreVelmoraCalcs) {
  const std::vector<Sets> designs = {{},
                                     {{"chopper", "1"}, {"Umin", "24"}, {"Umax", "30"}, {"U2", "12"}, {"acloss", "1"}}};
  for (const Sets& sets : designs) {
    Calc({"--plot", "plot.svg", "--report", "report.html"}, sets);
    const Json plots = Call("plots", {{"design", Design(sets)}});
    ASSERT_TRUE(plots["ok"].get<bool>()) << plots.dump();
    EXPECT_EQ(plots["figure"].get<std::string>(), Stored("plot.svg"));
    EXPECT_NE(plots["drawing"].get<std::string>().find("<svg"), std::string::npos);
    const Json report = Call("report", {{"design", Design(sets)}});
    EXPECT_EQ(report["html"].get<std::string>(), Stored("report.html"));
    EXPECT_EQ(report["file"].get<std::string>().substr(report["file"].get<std::string>().size() - 5), ".html");
  }
  const Sets stopped = {{"U2", "5"}};  // a boost below its supply: refused before any turn
  const Json plots = Call("plots", {{"design", Design(stopped)}});
  ASSERT_TRUE(plots.contains("boxes")) << plots.dump();
  EXPECT_EQ(plots["boxes"].back()["text"], "Графики не построены: расчет остановлен раньше, чем найдено число витков.");
  EXPECT_FALSE(plots.contains("figure"));
  Calc({"--report", "stopped.html"}, stopped);
  EXPECT_EQ(Call("report", {{"design", Design(stopped)}})["html"].get<std::string>(), Stored("stopped.html"));
}

}  // namespace
}  // namespace velmora::testing
