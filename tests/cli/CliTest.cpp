#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <locale>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "CoreDatabase.h"
#include "Cp1251.h"
#include "DesignFile.h"
#include "Encoding.h"
#include "NumberText.h"
#include "Presentation.h"

namespace velmora {
namespace {

using namespace testing_cli;

// Eight rings in a scrambled order; sorted ignoring case the seventh is
// "t80". T106 is written with decimal commas.
std::string Database() {
  return DatabaseText({kT130,
                       {"t80", kT80},
                       WithDecimalCommas(kT106),
                       {"Кольцо 40"_w, "40", "24", "16", "125", "96"},
                       kT50,
                       kT157,
                       kT184,
                       kT200});
}

// Each test runs in a fresh folder holding the database under its default name.
class CalcTool : public InFreshFolder {
 protected:
  void SetUp() override {
    InFreshFolder::SetUp();
    WriteFile("BaseRingCores.txt", Database());
  }

  static json Json(std::vector<std::string> args, int expectedCode = 0) {
    args.push_back("--json");
    const auto r = Calc(args);
    EXPECT_EQ(r.code, expectedCode) << r.err;
    EXPECT_EQ(r.err, "");
    return json::parse(r.out);
  }
};

TEST_F(CalcTool, ReportsTheStartingDesignAsJson) {
  const json j = Json({});
  EXPECT_EQ(j["status"], "ok");
  EXPECT_TRUE(j["stop"].is_null());
  EXPECT_EQ(j["notices"], json::array());
  EXPECT_EQ(j["core"]["name"], "T106");
  EXPECT_EQ(j["core"]["OD"], kT106.geometry.OD);  // written with a comma in the database
  EXPECT_EQ(j["core"]["le"], kT106.geometry.le);
  EXPECT_EQ(j["texts"]["1120"], kT106.texts.OD);

  std::vector<std::string> inputKeys;
  for (const auto& [key, value] : j["inputs"].items()) inputKeys.push_back(key);
  EXPECT_EQ(inputKeys, (std::vector<std::string>{"core", "mater", "chopper", "F", "j", "rds", "Rds", "Unas", "Umin",
                                                 "Umax", "U2", "I2", "Irip", "Ud", "dprov", "use_D", "rings"}));
  EXPECT_EQ(j["inputs"]["mater"], "-26 желтый-белый MicroMetals");
  EXPECT_EQ(j["inputs"]["rds"], 1);

  const auto& r = j["results"];
  for (const char* name : {"delta",   "Lreq", "Idc",       "AeTotal",   "An",       "Ve",       "N",   "L",  "L0",
                           "AL",      "mu",   "Icap_Umin", "Icap_Umax", "eff_Umin", "eff_Umax", "Bac", "Pv", "wire",
                           "Astrand", "Aeff", "Acu",       "pitch",     "Nfit",     "passes",   "Rw",  "dT", "Sw"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(r.contains(name));
  }
  EXPECT_EQ(r["AeTotal"], kT106.geometry.Ae);
  EXPECT_EQ(r["Bcurve"].size(), 257u);  // -26 is defined up to 25600 A/m
  EXPECT_TRUE(r["N"].is_number_integer());

  // The texts are the window's, made from the same numbers.
  const auto& t = j["texts"];
  EXPECT_EQ(t["1038"], FormatInt(r["N"].get<int>()));
  EXPECT_EQ(t["1109"], FormatFixed(r["dT"].get<double>(), 0));
  EXPECT_EQ(t["1034"], FormatFixed(r["D_Umin"].get<double>(), 4));
  EXPECT_EQ(t["1100"], "мкГн");
  EXPECT_EQ(j["inputs"]["Unas"], FormatFixed(std::max(r["Usw_Umin"].get<double>(), r["Usw_Umax"].get<double>()), 3));
  EXPECT_EQ(t["tip1043"],
            "Амплитуда переменной составляющей индукции " + FormatFixed(r["Bac"].get<double>(), 3) + " T");
  for (const char* id :
       {"1032", "1037", "1053", "1054", "1035", "1001", "1008", "1110", "1111", "1017", "1043", "1105", "1107", "1108",
        "1131", "1155", "1132", "1156", "1148", "1152", "1010", "1036", "1039", "1040", "1141", "1031", "1046"}) {
    SCOPED_TRACE(id);
    EXPECT_NE(t[id], "");
  }
}

// USAGE.md gives the unit of every number of `core` and `results`, and no
// other: a field added to the JSON or renamed shows up here.
TEST_F(CalcTool, UsageGivesTheUnitOfEveryJsonNumber) {
  const json j = Json({});  // completed: every field is written
  std::set<std::string> written;
  for (const auto& [key, value] : j["core"].items())
    if (key != "name") written.insert(key);
  for (const auto& [key, value] : j["results"].items()) written.insert(key);

  // The first cells of the table under "### Units": "| `a`, `b` | unit | ... |".
  std::set<std::string> documented;
  std::istringstream usage(ReadFile(VELMORA_USAGE));
  bool inUnits = false, inTable = false;
  for (std::string line; std::getline(usage, line);) {
    if (line == "### Units") inUnits = true;
    if (!inUnits) continue;
    if (inTable && !line.starts_with("|")) break;
    inTable = line.starts_with("|");
    if (!inTable) continue;
    const std::string cell = line.substr(1, line.find('|', 1) - 1);
    for (std::size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
      const std::size_t close = cell.find('`', open + 1);
      documented.insert(cell.substr(open + 1, close - open - 1));
      open = close;
    }
  }
  ASSERT_TRUE(inUnits);
  EXPECT_EQ(documented, written);
}

// The numbers read back as the very doubles the calculation made: here the
// starting design's Lreq, calculated in-process on its numbers.
TEST_F(CalcTool, PrintsRoundTripNumbers) {
  DesignInputs inputs;
  const Calculation direct = Calculate(ConvertInputs(inputs), kT106.geometry, CatalogueCurve(*WorkingMaterial().row));
  ASSERT_TRUE(direct.Completed());
  const auto r = Calc({"--json"});
  EXPECT_NE(r.out.find("\"Lreq\": " + FormatRoundTrip(direct.results.Lreq) + ",\n"), std::string::npos);
  EXPECT_EQ(json::parse(r.out)["results"]["Lreq"].get<double>(), direct.results.Lreq);
}

// A design file's core name is taken as the window's list takes it: the first
// name that begins with it, else the seventh, with a warning. --core chooses
// as the list does too, but never falls back (see the refusals below).
TEST_F(CalcTool, ChoosesTheCoreAsTheWindowDoes) {
  struct Case {
    const char* wanted;
    const char* chosen;
    bool fallback;  // no name begins with it: the seventh of the sorted list, with a warning
  };
  const Case cases[] = {
      {"t10", "T106", false},          // a beginning, ignoring case
      {"T8", "t80", false},            //
      {"кольцо", "Кольцо 40", false},  // Cyrillic letters fold too
      {"X9", "t80", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wanted);
    const auto file = Design("wanted.sav", [&](DesignInputs& in) { in.core = *Cp1251FromUtf8(c.wanted); });
    const auto r = Calc({file, "--json"});
    EXPECT_NE(r.code, 2) << r.err;  // some rings stop: the default winding does not fit them
    const json j = json::parse(r.out);
    EXPECT_EQ(j["core"]["name"], c.chosen);
    EXPECT_EQ(j["inputs"]["core"], c.chosen);
    ASSERT_EQ(j["warnings"].size(), c.fallback ? 1u : 0u);
    EXPECT_EQ(r.err.empty(), !c.fallback);
    if (!c.fallback) {
      EXPECT_EQ(Calc({"--core", c.wanted, "--json"}).out, r.out);
      continue;
    }
    const std::string warning = j["warnings"][0];
    EXPECT_NE(warning.find("\"X9\""), std::string::npos) << warning;
    EXPECT_NE(warning.find("\"t80\""), std::string::npos) << warning;
    EXPECT_NE(r.err.find("warning: " + warning), std::string::npos) << r.err;
  }
}

// A core or material named on the command line is the user's explicit choice:
// one that matches nothing is a usage error that names the text and the
// nearest names, never a quiet fallback.
TEST_F(CalcTool, RefusesCommandLineNamesThatMatchNothing) {
  WriteFile("empty.txt", "");
  const struct {
    std::vector<std::string> args;
    std::string err;  // its beginning, after "velmora-calc: "
  } cases[] = {
      {{"--core", "T1066"},
       "--core: no core name in \"BaseRingCores.txt\" begins with \"T1066\"; the nearest are \"T106\", "},
      {{"--core", "80x"}, "--core: no core name in \"BaseRingCores.txt\" begins with \"80x\"; the nearest are \"t80\""},
      {{"--core", "KОЛЬЦО 40"},  // a Latin K
       "--core: no core name in \"BaseRingCores.txt\" begins with \"KОЛЬЦО 40\"; the nearest "
       "are \"Кольцо 40\""},
      {{"--set", "core=T1066"},
       "--set core: no core name in \"BaseRingCores.txt\" begins with \"T1066\"; the nearest "
       "are \"T106\""},
      {{"--db", "empty.txt", "--core", "T1"},
       "--core: no core name in \"empty.txt\" begins with \"T1\"; it lists no cores\n"},
      {{"--set", "mater=60u"},
       "--set mater: no material of the catalogue matches \"60u\"; the nearest are \"60u Kool Mu "
       "Magnetics\", "},
      {{"--set", "mater=мп100"},
       "--set mater: no material of the catalogue matches \"мп100\"; the nearest are \"МП100 "
       "Россия\""},
      {{"--set", "mater=-5", "--set", "F=200"}, "--set mater: no material of the catalogue matches \"-5\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const auto r = Calc(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("velmora-calc: " + c.err, 0), 0u) << r.err;
  }
  // The nearest names in full, and the marks that name a material.
  EXPECT_EQ(Calc({"--core", "T1066"}).err,
            "velmora-calc: --core: no core name in \"BaseRingCores.txt\" begins with \"T1066\"; the nearest are "
            "\"T106\", \"T130\", \"T157\", \"T184\", \"T50\"\n");
  EXPECT_NE(Calc({"--set", "mater=60u"}).err.find("a material is named by a text that holds one of -8, -18, -26"),
            std::string::npos);
  // What --core replaces need not match; a design file's material still falls back.
  EXPECT_EQ(Calc({"--set", "core=X9", "--core", "T157", "--json"}).out, Calc({"--core", "T157", "--json"}).out);
  const auto file = Design("m.sav", [](DesignInputs& in) { in.mater = "-5"; });
  const auto fromFile = Calc({file, "--set", "F=200", "--json"});
  EXPECT_EQ(fromFile.code, 0) << fromFile.err;
  EXPECT_NE(fromFile.err.find("warning: no material of the catalogue matches \"-5\""), std::string::npos);
}

// A material the catalogue does not hold keeps the one loaded before, as in
// the window (the starting one in a single run), and says so.
TEST_F(CalcTool, WarnsOfAMaterialThatMatchesNothing) {
  const auto file = Design("ferrite.sav", [](DesignInputs& in) { in.mater = "Феррит 2000НМ"_w; });
  const auto r = Calc({file, "--json"});
  EXPECT_EQ(r.code, 0) << r.err;
  const json j = json::parse(r.out);
  ASSERT_EQ(j["warnings"].size(), 1u);
  const std::string warning = j["warnings"][0];
  EXPECT_NE(warning.find("\"Феррит 2000НМ\""), std::string::npos) << warning;
  EXPECT_NE(warning.find("\"-26 желтый-белый MicroMetals\""), std::string::npos) << warning;
  EXPECT_EQ(r.err, "velmora-calc: warning: " + warning + "\n");
  EXPECT_EQ(j["results"]["dT"], Json({})["results"]["dT"]);  // calculated in -26
  // The labelled report carries no warning; stderr does.
  const auto text = Calc({file});
  EXPECT_EQ(text.err, r.err);
  EXPECT_EQ(text.out.find("warning"), std::string::npos);
}

TEST_F(CalcTool, StacksRings) {
  const json one = Json({});
  const json two = Json({"--rings", "2"});
  EXPECT_EQ(two["inputs"]["rings"], "2");
  EXPECT_EQ(two["results"]["AeTotal"], 2 * kT106.geometry.Ae);
  EXPECT_LT(two["results"]["N"].get<int>(), one["results"]["N"].get<int>());
}

// --rings is the text of the window's stack field: its leading whole number
// counts, no rings count as one and the field then shows it, and a negative
// stack is refused as the window refuses it.
TEST_F(CalcTool, TakesTheStackAsTheWindowsFieldDoes) {
  const json one = Json({});
  struct Case {
    const char* text;
    const char* shown;  // the field after the run
    int rings;
  };
  for (const Case& c : {Case{"0", "1", 1}, Case{"", "1", 1}, Case{"x", "1", 1}, Case{"2,5", "2,5", 2}}) {
    SCOPED_TRACE(c.text);
    const json j = Json({"--rings", c.text});
    EXPECT_EQ(j["inputs"]["rings"], c.shown);
    EXPECT_EQ(j["results"]["AeTotal"], c.rings * kT106.geometry.Ae);
  }
  const json negative = Json({"--rings", "-1"}, 1);
  EXPECT_EQ(negative["stop"]["kind"], "validation");
  EXPECT_EQ(negative["stop"]["message"], Utf8FromCp1251(StopMessage(Stop::Negative, InputField::rings).text));
  EXPECT_EQ(negative["inputs"]["rings"], "-1");

  // Above 100 rings the stack is refused as a negative one is: a stack of
  // 11 km once completed. A text beyond an int is kept, not made 2147483647.
  const struct {
    std::vector<std::string> args;
    const char* shown;
  } high[] = {
      {{"--rings", "101"}, "101"},
      {{"--set", "rings=1000000"}, "1000000"},
      {{"--set", "rings=9223372036854775808"}, "9223372036854775808"},
      {{"--rings", "99999999999999999999"}, "99999999999999999999"},
  };
  for (const auto& c : high) {
    SCOPED_TRACE(c.args.back());
    const json j = Json(c.args, 1);
    EXPECT_EQ(j["stop"]["kind"], "validation");
    EXPECT_EQ(j["stop"]["message"], Utf8FromCp1251(StopMessage(Stop::AboveLimit, InputField::rings).text));
    EXPECT_EQ(j["inputs"]["rings"], c.shown);
    EXPECT_FALSE(j["results"].contains("N"));
  }
  const auto hundred = Calc({"--rings", "100", "--json"});
  EXPECT_TRUE(hundred.code == 0 || json::parse(hundred.out)["stop"]["kind"] != "validation")
      << "100 rings are calculated";
}

// The stack stored in a design file is calculated; --rings still wins.
TEST_F(CalcTool, TakesTheStackFromTheDesignFile) {
  const auto file = Design("two.sav", [](DesignInputs& in) { in.rings = "2"; });
  const json two = Json({file});
  EXPECT_EQ(two["inputs"]["rings"], "2");
  EXPECT_EQ(two["results"]["AeTotal"], 2 * two["core"]["Ae"].get<double>());
  EXPECT_EQ(two, Json({"--rings", "2"}));
  EXPECT_EQ(Json({file, "--rings", "3"}), Json({"--rings", "3"}));
}

// --set gives a design file's key another value; each case runs as the design
// file that holds those values does, to the byte.
TEST_F(CalcTool, SetsDesignValuesAsAFileWouldHoldThem) {
  const auto stepDown = [](DesignInputs& in) {
    in.core = "T157";
    in.chopper = 1;
    in.F = "150";
    in.Umin = "24";
    in.Umax = "36";
    in.U2 = "12";
    in.I2 = "5";
  };
  Design("base.sav", stepDown);
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::function<void(DesignInputs&)> same;  // the design file that gives the same run
  } cases[] = {
      {"a file's keys overridden",
       {"base.sav", "--set", "F=200", "--set", "I2=4"},
       [&](DesignInputs& in) {
         stepDown(in);
         in.F = "200";
         in.I2 = "4";
       }},
      {"no file, a material by its marker",
       {"--set", "F=200", "--set", "Umin=11", "--set", "mater=-52"},
       [](DesignInputs& in) {
         in.F = "200";
         in.Umin = "11";
         in.mater = "-52";
       }},
      {"the last of a key counts; the file after them stays the design",
       {"--set", "F=300", "--set", "F=200", "base.sav"},
       [&](DesignInputs& in) {
         stepDown(in);
         in.F = "200";
       }},
      {"UTF-8 becomes Windows-1251", {"--set", "mater=МП60"}, [](DesignInputs& in) { in.mater = "МП60"_w; }},
      {"a value as a key line holds it",
       {"--set", "F= 200 \t1", "--set", "rds=0x", "--set", "Unas=0.3"},
       [](DesignInputs& in) {
         in.F = "200";
         in.rds = 0;
         in.Unas = "0.3";
       }},
      {"the stack and the core; --rings and --core win",
       {"--set", "rings=2", "--set", "core=T200", "--set", "rings=3", "--rings", "2", "--core", "T157"},
       [](DesignInputs& in) {
         in.rings = "2";
         in.core = "T157";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = Design("same.sav", c.same);
    std::vector<std::string> args = c.args;
    args.push_back("--json");
    const auto set = Calc(args);
    const auto same = Calc({file, "--json"});
    EXPECT_EQ(set.code, 0) << set.err;
    EXPECT_EQ(set.err, "");
    EXPECT_EQ(set.out, same.out);
    EXPECT_NE(set.out, Calc({"--json"}).out) << "the values count";
  }
}

// The calculation options, by --set or from a design file: their values in
// `results`, the options in `inputs` only when off their defaults, and the
// refinements' members documented with their units in USAGE.md.
TEST_F(CalcTool, CalculatesWithTheOptions) {
  const std::vector<std::string> all = {"--set",    "ALtol=8", "--set",     "Ta=40", "--set",
                                        "acloss=1", "--set",   "lossfit=1", "--set", "tsw=50"};
  auto args = all;
  args.push_back("--json");
  const auto set = Calc(args);
  ASSERT_EQ(set.code, 0) << set.err;
  const auto file = Calc({Design("o.sav",
                                 [](DesignInputs& in) {
                                   in.ALtol = "8";
                                   in.Ta = "40";
                                   in.acloss = in.lossfit = 1;
                                   in.tsw = "50";
                                 }),
                          "--json"});
  EXPECT_EQ(set.out, file.out);
  const json j = json::parse(set.out);
  EXPECT_EQ(j["inputs"]["ALtol"], "8");
  EXPECT_EQ(j["inputs"]["acloss"], 1);
  EXPECT_EQ(j["inputs"]["tsw"], "50");
  const auto& r = j["results"];
  EXPECT_EQ(r["N"], 19);
  EXPECT_EQ(r["Tw"].get<double>(), 40 + r["dT"].get<double>());
  for (const char* name : {"Pac", "RacRdc", "Psw", "Pconv"}) EXPECT_GT(r[name].get<double>(), 0) << name;
  EXPECT_EQ(j["texts"]["tip1108"].get<std::string>().rfind("Потери переключения транзистора Psw\n", 0), 0u);

  const json plain = Json({});
  for (const char* name : {"ALtol", "Ta", "acloss", "lossfit", "tsw"}) EXPECT_FALSE(plain["inputs"].contains(name));
  for (const char* name : {"Pac", "RacRdc", "Psw", "Pconv"}) EXPECT_FALSE(plain["results"].contains(name));
  for (const char* name : {"Lmin", "Lmax", "Lpk", "LpkRatio", "Tw"}) EXPECT_TRUE(plain["results"].contains(name));

  // Every member of `results`, the options' too, has its unit in one of the
  // two tables.
  std::set<std::string> documented;
  std::istringstream usage(ReadFile(VELMORA_USAGE));
  bool inUnits = false;
  for (std::string line; std::getline(usage, line);) {
    if (line.starts_with("### ")) inUnits = line == "### Units" || line == "### Units of the options' values";
    if (!inUnits || !line.starts_with("| `")) continue;
    const std::string cell = line.substr(1, line.find('|', 1) - 1);
    for (std::size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
      const std::size_t close = cell.find('`', open + 1);
      documented.insert(cell.substr(open + 1, close - open - 1));
      open = close;
    }
  }
  for (const auto& [key, value] : r.items()) EXPECT_TRUE(documented.contains(key)) << key;
}

// The labelled output names the options in force below the inputs and shows
// the rows' tooltips; at the defaults it names none.
TEST_F(CalcTool, PrintsTheOptionsInForceAndTheirValues) {
  const auto plain = Calc({});
  EXPECT_EQ(plain.out.find("Параметры расчета"), std::string::npos);
  EXPECT_NE(plain.out.find("      Индуктивность при пиковом токе\n"), std::string::npos);
  EXPECT_NE(plain.out.find("      Температура обмотки\n"), std::string::npos);
  EXPECT_EQ(plain.out.find("Psw"), std::string::npos);

  const auto refined = Calc({"--set", "acloss=1", "--set", "tsw=20"});
  EXPECT_NE(refined.out.find("  [ ] Использовать желаемый диаметр провода\n"
                             "  Параметры расчета: потери от переменного тока, tsw 20 нс\n\n"),
            std::string::npos);
  for (const char* line : {"      Добавка от переменного тока Pac\n", "      Rac/Rdc на частоте преобразования\n",
                           "      Потери переключения транзистора Psw\n", "      Потери преобразователя Pconv\n"}) {
    EXPECT_NE(refined.out.find(line), std::string::npos) << line;
  }
}

// An option out of range stops the run as an input does, naming it; the sweep
// refuses it before calculating.
TEST_F(CalcTool, RefusesAnOptionOutOfRange) {
  const auto r = Calc({"--set", "ALtol=60", "--json"});
  EXPECT_EQ(r.code, 1);
  const json j = json::parse(r.out);
  EXPECT_EQ(j["stop"]["kind"], "validation");
  EXPECT_EQ(j["stop"]["message"], Utf8FromCp1251(StopMessage(Stop::OptionOutOfRange, InputField::ALtol).text));

  const auto sweep = Calc({"--sweep", "--set", "Ta=-100"});
  EXPECT_EQ(sweep.code, 2);
  EXPECT_EQ(sweep.out, "");
  EXPECT_NE(sweep.err.find("(Ta) должно быть от -60 до 200. Исправьте"), std::string::npos) << sweep.err;
}

// An option's text without a number, from a design file or --set, is
// refused as one out of range, naming it; it is never calculated as 0.
TEST_F(CalcTool, RefusesAnOptionWithoutANumber) {
  const std::pair<std::string, InputField> options[] = {
      {"ALtol", InputField::ALtol}, {"Ta", InputField::Ta}, {"tsw", InputField::tsw}};
  for (const auto& [key, field] : options) {
    const std::string message = Utf8FromCp1251(StopMessage(Stop::OptionOutOfRange, field).text);
    for (const std::string text : {"NaN", "nan", "inf", "-inf", "abc", "1e999"}) {
      SCOPED_TRACE(key + "=" + text);
      DesignInputs inputs;
      inputs.core = kT106.name;
      ASSERT_TRUE(SetDesignValue(key, text, inputs));
      WriteFile("option.sav", ComposeDesignFile(inputs));
      for (const auto& args : {std::vector<std::string>{"option.sav"}, {"--set", key + "=" + text}}) {
        const json j = Json(args, 1);
        EXPECT_EQ(j["stop"]["message"], message);
      }
    }
  }
}

// Iron powder where it ages: a warning on stderr and in `warnings`; the run
// completes.
TEST_F(CalcTool, WarnsOfIronPowderThatAges) {
  const auto r = Calc({"--set", "Ta=60", "--json"});
  ASSERT_EQ(r.code, 0);
  const json j = json::parse(r.out);
  ASSERT_EQ(j["warnings"].size(), 1u);
  const std::string warning = j["warnings"][0];
  EXPECT_EQ(warning.rfind("Температура обмотки ", 0), 0u);
  EXPECT_NE(warning.find("°C: порошковое железо стареет при 85 °C и выше"), std::string::npos);
  EXPECT_EQ(r.err, "velmora-calc: warning: " + warning + "\n");
  EXPECT_NE(j["texts"]["tip1109"].get<std::string>().find(warning), std::string::npos);
  EXPECT_EQ(Json({"--set", "Ta=60", "--set", "mater=60u Kool Mu"})["warnings"], json::array()) << "Kool Mu";
}

// A peak field below the curve's first point, 100 A/m: the flux follows the
// first interval, µ0 × 75 × Hpk in -26, and the current limit is a number.
TEST_F(CalcTool, APeakFieldBelowTheCurvesFirstPointHasAFluxAndACurrentLimit) {
  const json j = Json({"--set", "I2=0.005"});
  ASSERT_EQ(j["status"], "ok");
  const auto& r = j["results"];
  const double Hpk = r["Hpk"], Ipk = r["Ipk"], Bend = r["Bend"];
  ASSERT_LT(Hpk, 100);
  const double Bpk = 4e-7 * 3.14159265358979323846 * 75 * Hpk;  // T
  EXPECT_NEAR(r["Bpk"].get<double>(), Bpk, 1e-9 * Bpk);
  EXPECT_NEAR(r["Ilimit"].get<double>(), Bend / Bpk * Ipk, 1e-9 * Bend / Bpk * Ipk);
  EXPECT_EQ(j["texts"]["1010"], FormatFixed(Bend / Bpk * Ipk, 3));
}

TEST_F(CalcTool, SweepsWithSetValues) {
  const auto file = Design("f200.sav", [](DesignInputs& in) {
    in.F = "200";
    in.Irip = "40";
  });
  const std::vector<std::string> sweep = {"--sweep", "--materials", "-26,90u", "--top", "3", "--json"};
  auto set = sweep;
  set.insert(set.end(), {"--set", "F=200", "--set", "Irip=40"});
  auto fromFile = sweep;
  fromFile.push_back(file);
  const auto r = Calc(set);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, Calc(fromFile).out);
  const json j = json::parse(r.out);
  ASSERT_FALSE(j["rows"].empty());
  EXPECT_EQ(j["rows"][0]["F"], 200.0);
  EXPECT_EQ(j["rows"][0]["ripple"], 40.0);
}

TEST_F(CalcTool, RefusesSetArgumentsThatNameNoKey) {
  const std::string keys =
      "core, mater, chopper, F, j, rds, Rds, Unas, Umin, Umax, U2, I2, Irip, Ud, dprov, use_D, rings, "
      "ALtol, Ta, acloss, lossfit, tsw";
  const struct {
    std::vector<std::string> args;
    std::string err;  // a part of it
  } cases[] = {
      {{"--set", "Fx=100"}, "--set: \"Fx\" is no key of a design file; the keys are " + keys + "\n"},
      {{"--set", "f=100"}, "\"f\" is no key"},  // keys are compared with their case
      {{"--set", "=100"}, "\"\" is no key"},
      {{"--set", "F"}, "--set: \"F\" is not KEY=VALUE\n"},
      {{"--set"}, "--set"},
      {{"--set", "mater=日本"}, "--set mater: \"日本\" holds a character that Windows-1251 cannot show"},
      {{"--sweep", "--set", "mater=-52"}, "--set mater: --sweep calculates every core, material and stack"},
      {{"--sweep", "--set", "rings=2"}, "--set rings: --sweep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const auto r = Calc(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  const auto help = Calc({"--help"});
  EXPECT_NE(help.out.find("--set KEY=VALUE"), std::string::npos);
  EXPECT_NE(help.out.find(keys), std::string::npos);
}

TEST_F(CalcTool, ReadsADesignFileAndLetsCoreOverrideIt) {
  const auto file = Design("step-down.sav", [](DesignInputs& in) {
    in.core = "T157";
    in.chopper = 1;
    in.Umin = "24";
    in.Umax = "36";
    in.U2 = "12";
    in.I2 = "5";
  });
  const json j = Json({file});
  EXPECT_EQ(j["core"]["name"], "T157");
  EXPECT_EQ(j["inputs"]["chopper"], 1);
  EXPECT_EQ(j["results"]["Idc"], 5.0);  // a step-down choke carries the output current
  EXPECT_EQ(Json({file, "--core", "T2"})["core"]["name"], "T200");
}

TEST_F(CalcTool, ReportsTheNoticesOfTheRun) {
  const auto file = Design("desired.sav", [](DesignInputs& in) {
    in.use_D = 1;
    in.dprov = "1,07";
  });
  const json j = Json({file});
  ASSERT_EQ(j["notices"].size(), 1u);
  const Message notice = DiameterReplacedMessage(1.07, 1.08);
  EXPECT_EQ(j["notices"][0]["caption"], Utf8FromCp1251(notice.caption));
  EXPECT_EQ(j["notices"][0]["message"], Utf8FromCp1251(notice.text));
  EXPECT_EQ(j["inputs"]["dprov"], "1.080");
}

TEST_F(CalcTool, StopsWithExitStatusOneAndTheFieldsComputedSoFar) {
  struct Case {
    const char* kind;
    std::string (*design)();
    std::vector<const char*> computed;     // results of the stages before the stop and of the failing round
    std::vector<const char*> notComputed;  // ones that the stop prevented
  };
  const Case cases[] = {
      {"validation", [] { return Design("f0.sav", [](DesignInputs& in) { in.F = "0"; }); }, {"delta"}, {"D_Umin"}},
      {"output_too_low",
       [] { return Design("low.sav", [](DesignInputs& in) { in.Umax = "30"; }); },
       {"delta", "D_Umin", "D_Umax", "Usw_Umin", "Usw_Umax", "Iin_Umin", "Iin_Umax"},
       {"VT_Umin", "Lreq", "Idc"}},
      {"output_too_high",
       [] { return Design("high.sav", [](DesignInputs& in) { in.Umin = "1"; }); },
       {"D_Umin", "D_Umax", "Usw_Umin", "Usw_Umax", "Iin_Umin", "Iin_Umax"},
       {"VTmax", "Lreq"}},
      {"field_too_high",
       [] {
         return Design("field.sav", [](DesignInputs& in) {
           in.core = "T50";
           in.I2 = "30";
           in.mater = "МП60 Россия"_w;
         });
       },
       {"Lreq", "Ve", "Bcurve", "N", "Hdc", "mu", "AL", "AL0"},
       {"L", "L0", "Ipk"}},
      {"no_fit",
       [] { return Design("fit.sav", [](DesignInputs& in) { in.core = "T50"; }); },
       {"L", "Ipk", "Bpk", "dw", "layers", "Nfit", "passes"},
       {"wireLength", "Rw", "dT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const json j = Json({c.design()}, 1);
    EXPECT_EQ(j["status"], "stopped");
    EXPECT_EQ(j["stop"]["kind"], c.kind);
    EXPECT_NE(j["stop"]["message"], "");
    for (const char* name : c.computed) EXPECT_TRUE(j["results"].contains(name)) << name;
    for (const char* name : c.notComputed) EXPECT_FALSE(j["results"].contains(name)) << name;
    for (const char* id : {"1032", "1100", "1037", "1109", "1111", "1141"}) EXPECT_EQ(j["texts"][id], "");
  }
}

// Ring values no ring can have are refused, naming the core field, and never
// reported as a completed run; the database lists such rings all the same.
TEST_F(CalcTool, RefusesRingValuesBeyondARing) {
  // T106 with one or two texts replaced.
  const auto& t = kT106.texts;
  WriteFile("BaseRingCores.txt", DatabaseText({{"Ae", t.OD, t.ID, t.H, "1e308", t.le},
                                               {"OD", "1e200", t.ID, t.H, t.Ae, t.le},
                                               {"ID", "1e201", "1e200", t.H, t.Ae, t.le},
                                               {"H", t.OD, t.ID, "1000,5", t.Ae, t.le},
                                               {"le", t.OD, t.ID, t.H, t.Ae, "10001"},
                                               {"Section", t.OD, t.ID, t.H, "70", t.le},
                                               kT106}));
  struct Case {
    const char* core;
    Stop stop;
    InputField field;
  };
  for (const Case& c :
       {Case{"Ae", Stop::AboveLimit, InputField::Ae}, Case{"OD", Stop::AboveLimit, InputField::OD},
        Case{"ID", Stop::AboveLimit, InputField::OD}, Case{"H", Stop::AboveLimit, InputField::H},
        Case{"le", Stop::AboveLimit, InputField::le}, Case{"Section", Stop::SectionAboveRing, InputField::Ae}}) {
    SCOPED_TRACE(c.core);
    const json j = Json({"--core", c.core}, 1);
    EXPECT_EQ(j["status"], "stopped");
    EXPECT_EQ(j["stop"]["kind"], "validation");
    EXPECT_EQ(j["stop"]["message"], Utf8FromCp1251(StopMessage(c.stop, c.field).text));
    EXPECT_EQ(j["texts"]["1109"], "");  // no temperature rise shown
  }
  const json swept = json::parse(Calc({"--sweep", "--json", "--max-rings", "1"}).out);
  EXPECT_EQ(swept["stopped"]["validation"], 6 * 14) << "every ring listed, the six refused in every material";
}

// A design file over 1 MiB and a database over 256 MiB are refused from their
// size: a sparse 3 GB design file once took 3.1 GB of memory.
TEST_F(CalcTool, RefusesFilesOverTheirLimitsWithExitStatusTwo) {
  const std::string design = ComposeDesignFile(DesignInputs{});
  WriteSparseFile("limit.sav", kDesignFileSizeLimit, design);
  WriteSparseFile("over.sav", kDesignFileSizeLimit + 1, design);
  WriteSparseFile("huge.sav", std::uintmax_t{3} << 30, design);
  WriteSparseFile("huge.txt", CoreDatabase::kSizeLimit + 1, Database());
  EXPECT_EQ(Calc({"limit.sav", "--core", "T106"}).code, 0);
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"over.sav"},
       "velmora-calc: the design file \"over.sav\" is larger than 1 MiB (1048576 bytes) and is not read\n"},
      {{"--sweep", "huge.sav"},
       "velmora-calc: the design file \"huge.sav\" is larger than 1 MiB (1048576 bytes) and is not read\n"},
      {{"--db", "huge.txt"},
       "velmora-calc: the core database \"huge.txt\" is larger than 256 MiB (268435456 bytes) and is not read\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const auto r = Calc(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(CalcTool, PrintsTheWindowsLabelsAndMessages) {
  const auto done = Calc({});
  ASSERT_EQ(done.code, 0);
  const json j = Json({});
  const auto& t = j["texts"];
  EXPECT_EQ(done.out.rfind("Исходные данные\n", 0), 0u);
  for (const std::string& line : std::vector<std::string>{
           "Магнитопровод: T106\n",
           "  Наружный диаметр, мм",
           t["1032"].get<std::string>() + " " + t["1100"].get<std::string>() + "\n",
           "  Ожидаемая температура перегрева",
           t["1109"].get<std::string>() + " град.\n",
           "      Амплитуда переменной составляющей индукции ",
           "  (*) Повышающий (бустер)  ( ) Понижающий (чоппер)\n",
       }) {
    SCOPED_TRACE(line);
    EXPECT_NE(done.out.find(line), std::string::npos);
  }

  const auto stopped = Calc({Design("low.sav", [](DesignInputs& in) { in.Umax = "30"; })});
  EXPECT_EQ(stopped.code, 1);
  const Message message = StopMessage(Stop::OutputTooLow, InputField::None);
  EXPECT_EQ(stopped.out.rfind(Utf8FromCp1251("[" + message.caption + "]\n" + message.text + "\n\n"), 0), 0u);
  EXPECT_EQ(stopped.out.find("Индуктивность дросселя"), std::string::npos);  // results stay empty
}

TEST_F(CalcTool, RefusesBadUsageAndMissingFilesWithExitStatusTwo) {
  WriteFile("short.txt", "[A1]\r\nOD = 10\r\nID = 5\r\nH = 4\r\nAe = 10\r\nle = 20\r\n\r\n");
  const std::vector<std::string> cases[] = {
      {"--bogus"},
      {"--rings"},
      {"a.sav", "b.sav"},
      {"missing.sav"},
      {"--db", "missing.txt"},
      {"--db", "short.txt"},  // no name begins with T106 and there is no
                              // seventh core
      {"--core", "日本"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.front());
    const auto r = Calc(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err, "");
  }
  EXPECT_EQ(Calc({"--help"}).code, 0);
}

// /dev/zero once grew the memory until the tool died, and a FIFO blocked it.
TEST_F(CalcTool, RefusesFilesThatAreNotRegularWithExitStatusTwo) {
  ASSERT_EQ(::mkfifo("fifo.sav", 0644), 0);
  fs::create_directory("folder.sav");
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"--db", "/dev/zero"}, "velmora-calc: the core database \"/dev/zero\" is not a regular file\n"},
      {{"--sweep", "--db", "fifo.sav"}, "velmora-calc: the core database \"fifo.sav\" is not a regular file\n"},
      {{"/dev/urandom"}, "velmora-calc: the design file \"/dev/urandom\" is not a regular file\n"},
      {{"fifo.sav"}, "velmora-calc: the design file \"fifo.sav\" is not a regular file\n"},
      {{"--sweep", "folder.sav"}, "velmora-calc: the design file \"folder.sav\" is not a regular file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const auto r = Calc(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

// As the window, which lists no core of such a file: its names would come
// out garbled.
TEST_F(CalcTool, RefusesADatabaseInUtf8OrUtf16WithExitStatusTwo) {
  WriteFile("utf8.txt", Utf8FromCp1251(Database()));
  WriteFile("utf16.txt", std::string("\xFF\xFE[\0T\0]\0", 8));
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"--db", "utf8.txt", "--core", "T106"},
       "velmora-calc: the core database \"utf8.txt\" is UTF-8 text, not Windows-1251, and is not used: save it as "
       "Windows-1251\n"},
      {{"--sweep", "--db", "utf16.txt"},
       "velmora-calc: the core database \"utf16.txt\" is UTF-16 text, not Windows-1251, and is not used: save it as "
       "Windows-1251\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const auto r = Calc(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(CalcTool, WritesTheSameUnderACommaDecimalLocale) {
  const auto notice = Design("desired.sav", [](DesignInputs& in) {
    in.use_D = 1;
    in.dprov = "1.07";
  });
  const std::vector<std::string> runs[] = {{},          {"--json"},          {notice}, {notice, "--json"},
                                           {"--sweep"}, {"--sweep", "--csv"}};
  std::vector<std::string> plain;
  for (const auto& args : runs) plain.push_back(Calc(args).out);

  if (!std::setlocale(LC_ALL, "ru_RU.UTF-8")) GTEST_SKIP() << "ru_RU.UTF-8 is not generated";
  const std::locale previous = std::locale::global(std::locale("ru_RU.UTF-8"));
  std::vector<std::string> russian;
  for (const auto& args : runs) russian.push_back(Calc(args).out);
  std::locale::global(previous);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(russian, plain);
}

// The program itself: main's exit status and its output under both locales.
TEST_F(CalcTool, TheProgramExitsWithTheRunsStatus) {
  const auto run = [](const std::string& env, const std::string& args, int& code) {
    const std::string command = env + " " + VELMORA_CALC + " " + args + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = ::pclose(pipe);
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
  };
  Design("low.sav", [](DesignInputs& in) { in.Umax = "30"; });
  struct Case {
    const char* args;
    int code;
  };
  for (const auto& c : {Case{"--json", 0}, Case{"low.sav", 1}, Case{"--bogus", 2}}) {
    SCOPED_TRACE(c.args);
    int plainCode = -1, russianCode = -1;
    const auto plain = run("LC_ALL=C.UTF-8", c.args, plainCode);
    const auto russian = run("LC_ALL=ru_RU.UTF-8", c.args, russianCode);
    EXPECT_EQ(plainCode, c.code);
    EXPECT_EQ(russianCode, c.code);
    EXPECT_EQ(russian, plain);
  }
}

// Memory that runs out ends a run with a message and exit status 2, never
// with an abort. Here it runs out in the output's buffer, the last thing a
// run fills.
TEST_F(CalcTool, ReportsMemoryRunningOutAsAnError) {
  class NoRoom : public std::streambuf {
   protected:
    int overflow(int) override { throw std::bad_alloc(); }
    std::streamsize xsputn(const char*, std::streamsize) override { throw std::bad_alloc(); }
  };
  for (const char* option : {"--json", "--sweep"}) {
    SCOPED_TRACE(option);
    NoRoom room;
    std::ostream out(&room);
    out.exceptions(std::ios::badbit);  // as the run's own allocations, it reaches the run
    std::ostringstream err;
    EXPECT_EQ(cli::RunCalc({option}, out, err), 2);
    EXPECT_EQ(err.str(), "velmora-calc: out of memory\n");
  }
}

// The program itself, given 64 MB of data: a sweep that ranks every one of
// its 996,800 designs holds some 160 MB of completed ones, and once aborted
// (exit status 134).
// AddressSanitizer cannot start in so little.
TEST_F(CalcTool, TheProgramSaysWhenMemoryRunsOut) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer needs more memory than the limit";
#endif
  const auto run = [](const std::string& args, std::string& err) {
    const std::string command = "ulimit -d 65536 && " + std::string(VELMORA_CALC) + " " + args + " 2>&1 >/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) err.append(buffer, n);
    return ::pclose(pipe);
  };
  std::string err;
  EXPECT_EQ(run("--sweep", err), 0) << err;  // an ordinary sweep fits
  err.clear();
  const int status = run("--sweep --top 0 --max-rings 100 --freq 1:89:1", err);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(err, "velmora-calc: out of memory\n");
}

}  // namespace
}  // namespace velmora
