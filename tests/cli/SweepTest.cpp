/*
 * Checks the calculator's --sweep mode, which calculates every pairing of core, material and ring
 * count, ranks the designs that complete, and prints them as JSON, CSV or a table. Each test
 * starts in a fresh folder whose database is SmallDatabase(), runs the command line through Calc
 * or SweepJson, and compares the sweep's rows with single runs of the same design, or with
 * rankings, filters, limits and Pareto fronts recomputed here from the JSON rows. kListOrder and
 * Catalogue() give the order in which tied rows must appear, and IndexOf turns a name into its
 * position in that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>
#include <regex>
#include <set>

#include "CliTestSupport.h"
#include "CoreDatabase.h"
#include "Cp1251.h"
#include "Encoding.h"
#include "InPlaceWriter.h"
#include "Materials.h"
#include "NumberText.h"
#include "Presentation.h"
#include "SweepRun.h"

namespace velmora {
namespace {

using namespace testing_cli;

// T50 cannot hold the starting design's winding on one ring, "Без пути" has
// no path length, and the К ring's name holds commas.
std::string SmallDatabase() {
  // The T106 entry writes its first number with a decimal comma where the other entries use a
  // point.
  return DatabaseText({
      {"T50", "12.7", "7.7", "4.8", "11.8", "30.7"},
      {"К26,9х14,7х11,2"_w, "26.9", "14.7", "11.2", "67.3", "60.6"},
      {"T106", "26,9", "14.5", "11.1", "66.7", "61.1"},
      {"Без пути"_w, "20", "10", "5", "20", "0"},
  });
}

// The window's list order of SmallDatabase(): ignoring case, by code point.
const std::vector<std::string> kListOrder = {"T106", "T50", "Без пути", "К26,9х14,7х11,2"};

// Converts the display names from CP1251 to UTF-8 so they compare equal to the "material" strings
// in the JSON rows; the catalogue's order is the tie-break order for materials.
std::vector<std::string> Catalogue() {
  std::vector<std::string> names;
  for (const auto& m : MaterialCatalogue()) names.push_back(Utf8FromCp1251(m.displayName));
  return names;
}

// Returns list.size() when the item is absent: IndexOf({"a", "b"}, "c") is 2. Callers use that
// value to test membership and to sort unknown names last.
std::size_t IndexOf(const std::vector<std::string>& list, const std::string& item) {
  return static_cast<std::size_t>(std::find(list.begin(), list.end(), item) - list.begin());
}

// The limits that are on unless turned off.
const std::vector<std::string> kNoLimits = {"--max-fill", "off", "--min-mu",           "off",
                                            "--max-tw",   "off", "--iron-below-aging", "off"};
// A ranking on the key alone.
const std::vector<std::string> kNoBand = {"--band", "off"};

// a is taken by value, so the caller's vector is left as it was and the joined copy is returned.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class Sweep : public InFreshFolder {
 protected:
  void SetUp() override {
    InFreshFolder::SetUp();
    // Replaces the fixture's base database with the four-core one for every test in this suite.
    WriteFile("BaseRingCores.txt", SmallDatabase());
  }

  // Puts "--sweep --json" in front of the test's own arguments. The exit code is only EXPECTed, so
  // parsing still runs on a wrong code; json::parse throws on output that is not JSON, which fails
  // the test.
  static json SweepJson(std::vector<std::string> args, int expectedCode = 0) {
    args.insert(args.begin(), {"--sweep", "--json"});
    const auto r = Calc(args);
    EXPECT_EQ(r.code, expectedCode) << r.err;
    return json::parse(r.out);
  }
};

// Compares every row with a single run of the same core, material and ring count, and checks that
// stopped designs are counted by kind and never ranked.
TEST_F(Sweep, CalculatesEveryDesignAsASingleRunDoes) {
  const json sweep = SweepJson(Joined({"--max-rings", "2", "--top", "0"}, kNoLimits));
  // 4 cores × 14 materials × 2 ring counts = 112 designs, with every limit off so no completed
  // design is left out.
  EXPECT_EQ(sweep["designs"], 4 * 14 * 2);
  EXPECT_EQ(sweep["limits"], json::parse(R"({"max_dT": null, "max_od": null, "min_mu": null, "max_fill": null,
                                             "min_lpk": null, "max_tw": null, "iron_below_aging": false})"));

  // How many single runs stopped, by kind; compared with the sweep's "stopped" object once the
  // loops end.
  std::map<std::string, int> stops;
  std::size_t completed = 0;
  bool startingDesign = false;
  for (const auto& core : kListOrder) {
    for (const auto& material : MaterialCatalogue()) {
      // Rewrites m.sav for each material; both ring counts then run on that same file with --core
      // and --rings.
      const auto file = Design("m.sav", [&](DesignInputs& in) { in.mater = material.displayName; });
      for (const std::string rings : {"1", "2"}) {
        const std::string name = Utf8FromCp1251(material.displayName);
        SCOPED_TRACE(core + " / " + name + " / " + rings);
        // The single run must have taken the core asked for, or the comparison below would be
        // between different rings.
        const json single = json::parse(Calc({file, "--core", core, "--rings", rings, "--json"}).out);
        ASSERT_EQ(single["core"]["name"], core);
        const auto& rows = sweep["rows"];
        // Finds this design's row by core, UTF-8 material name and ring count.
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const json& r) {
          return r["core"] == core && r["material"] == name && r["rings"] == std::stoi(rings);
        });
        if (single["status"] == "stopped") {
          ++stops[single["stop"]["kind"].get<std::string>()];
          EXPECT_EQ(row, rows.end());  // stopped designs are never ranked
          continue;
        }
        ++completed;
        ASSERT_NE(row, rows.end());
        const auto& s = single["results"];
        for (const char* key : {"N", "L", "L0", "Lpk", "Bpk", "Bac", "Ns", "dw", "fill", "Jmax", "Pcore", "Pw", "Ptot",
                                "dT", "Tw", "ODw", "Hw"}) {
          SCOPED_TRACE(key);
          EXPECT_EQ((*row)[key], s[key]);
        }
        // The row gives the ratio in percent, the single run as a fraction: a LpkRatio of 0.93
        // must appear as 93.
        EXPECT_NEAR((*row)["Lpk_ratio"].get<double>(), s["LpkRatio"].get<double>() * 100, 1e-9);
        // Without a ripple range every row is the ripple asked for at its L.
        EXPECT_NEAR((*row)["ripple_reached"].get<double>(), 25 * s["Lreq"].get<double>() / s["L"].get<double>(), 1e-9);
        // The starting design on T106: the wound ring, 29.029109 mm across and
        // 13.313367 mm high, takes π/4 × 29.029109² × 13.313367 mm³.
        if (core == "T106" && material.displayName == MaterialCatalogue()[2].displayName && rings == "1") {
          // The tolerance is 8.8114057e-6, one millionth of the value itself.
          EXPECT_NEAR((*row)["volume"].get<double>(), 8.8114057, 8.8114057e-6);  // to a millionth
          startingDesign = true;
        }
      }
    }
  }
  // Proves the loops reached the starting design, so the volume check above really ran.
  EXPECT_TRUE(startingDesign);
  EXPECT_EQ(sweep["completed"], completed);
  EXPECT_EQ(sweep["rows"].size(), completed);
  // Only the kinds the sweep reports are compared; stops[kind] is zero for a kind no single run
  // met.
  for (const auto& [kind, count] : sweep["stopped"].items()) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(count, stops[kind]);
  }
  // The fixture shows the kinds it is meant to show.
  EXPECT_GT(stops["no_fit"], 0);
  EXPECT_GT(stops["field_too_high"], 0);
  // 14 materials × 2 ring counts: every design on the ring without a path length stops in
  // validation.
  EXPECT_EQ(stops["validation"], 14 * 2);  // every design on the ring without a path
}

// The sweep calculates every design with the options of the design it
// starts from, as a single run with them does, and says which are in force.
TEST_F(Sweep, CalculatesWithTheOptionsOfItsDesign) {
  // Options that change the calculation. The sweep must apply them to each design as a single run
  // does.
  const std::vector<std::string> options = {"--set", "ALtol=10",  "--set", "acloss=1",
                                            "--set", "lossfit=1", "--set", "tsw=30"};
  auto args = options;
  args.insert(args.end(), {"--materials", "-26,60u", "--max-rings", "1", "--top", "0"});
  const json sweep = SweepJson(args);
  // Ta appears at 25 although it is not set, because the sweep reports every option in force,
  // defaults included.
  EXPECT_EQ(sweep["options"], json::parse(R"({"ALtol": 10, "Ta": 25, "acloss": 1, "lossfit": 1, "tsw": 30})"));
  ASSERT_FALSE(sweep["rows"].empty());
  for (const auto& row : sweep["rows"]) {
    const std::string core = row["core"], material = row["material"];
    SCOPED_TRACE(core + " / " + material);
    auto single = options;
    // The single run picks the row's material by its UTF-8 name through --set and its core through
    // --core.
    single.insert(single.end(), {"--set", "mater=" + material, "--core", core, "--json"});
    const json s = json::parse(Calc(single).out)["results"];
    for (const char* key : {"N", "L", "Pcore", "Pw", "Ptot", "dT"}) EXPECT_EQ(row[key], s[key]) << key;
  }
  // Runs the same arguments without --json, so the table output and its summary lines are printed.
  args.insert(args.begin(), "--sweep");
  const auto table = Calc(args);
  // The parameter line sits between the closing parenthesis of the count line and the "Completed"
  // line, naming each option that is on.
  EXPECT_NE(table.out.find(")\nПараметры расчета: допуск AL 10 %, потери от переменного тока, текущие данные Kool Mu, "
                           "tsw 30 нс\nЗавершено: "),
            std::string::npos)
      << table.out;
  // With no --set the defaults are reported: every option 0 and Ta 25.
  EXPECT_EQ(SweepJson({})["options"], json::parse(R"({"ALtol": 0, "Ta": 25, "acloss": 0, "lossfit": 0, "tsw": 0})"));
}

// For each key the ranking must never decrease, and equal values must follow core list order, then
// catalogue order, then ring count.
TEST_F(Sweep, RanksByEachKeyWithTiesInListOrder) {
  const auto materials = Catalogue();
  struct Case {
    const char* key;
    std::vector<std::string> options;
  };
  // Pconv ranks only with the switching loss counted.
  for (const auto& [key, options] :
       {Case{"Ptot", {}}, Case{"dT", {}}, Case{"volume", {}}, Case{"N", {}}, Case{"Pconv", {"--set", "tsw=30"}}}) {
    SCOPED_TRACE(key);
    // kNoBand turns off the loss band, so the rows are ordered on the key alone and serve as the
    // reference for the checks below.
    const json all = SweepJson(Joined(Joined({"--sort", key, "--top", "0"}, options), kNoBand));
    EXPECT_EQ(all["sort"], key);
    const auto& rows = all["rows"];
    // Over 20 rows are needed so that the default --top of 20 below really cuts the list.
    ASSERT_GT(rows.size(), 20u);
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const auto& a = rows[i - 1];
      const auto& b = rows[i];
      // Each row's key must be at most the next row's.
      const double x = a[key], y = b[key];
      ASSERT_LE(x, y) << i;
      if (x == y) {
        // The tie order: index of the core in kListOrder, index of the material in the catalogue,
        // then the ring count.
        const auto order = [&](const json& r) {
          return std::tuple(IndexOf(kListOrder, r["core"]), IndexOf(materials, r["material"]), r["rings"].get<int>());
        };
        EXPECT_LT(order(a), order(b)) << i;
      }
    }
    // --top shows the head of the same ranking; 20 by default.
    const json top = SweepJson(Joined(Joined({"--sort", key, "--top", "7"}, options), kNoBand));
    // --top 7 must give exactly the first 7 rows of the full ranking, with nothing recomputed or
    // reordered.
    EXPECT_EQ(top["rows"], json(std::vector<json>(rows.begin(), rows.begin() + 7)));
    // Without --top the sweep prints 20 rows.
    EXPECT_EQ(SweepJson(Joined({"--sort", key}, options))["rows"].size(), 20u);

    // With the band (2 % by default) a loss ranks the rows within it of the
    // least loss by wound volume first; every other key ignores it.
    const json banded = SweepJson(Joined({"--sort", key, "--top", "0"}, options));
    EXPECT_EQ(banded["band"], 2);
    const double least = rows[0][key];
    // Only the two loss keys use the band; for the others the banded ranking must equal the plain
    // one.
    const bool byLoss = std::string_view(key) == "Ptot" || std::string_view(key) == "Pconv";
    std::vector<json> expected(rows.begin(), rows.end());
    if (byLoss)
      std::stable_sort(expected.begin(), expected.end(), [&](const json& a, const json& b) {
        // Equal volumes in list order.
        const auto rank = [&](const json& r) {
          const double loss = r[key];
          // A row whose loss is at most 1.02 × the least comes first, ordered by volume and then
          // list order. With a least loss of 1.00 W, a 1.02 W row is in the band and a 1.03 W row
          // is not. Rows outside keep their loss order, and stable_sort keeps equal losses in the
          // order they already had.
          return loss <= least * 1.02 ? std::tuple(0, r["volume"].get<double>(), IndexOf(kListOrder, r["core"]),
                                                   IndexOf(materials, r["material"]), r["rings"].get<int>())
                                      : std::tuple(1, loss, std::size_t{0}, std::size_t{0}, 0);
        };
        return rank(a) < rank(b);
      });
    ASSERT_EQ(banded["rows"].size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(banded["rows"][i]["core"], expected[i]["core"]) << i;
      EXPECT_EQ(banded["rows"][i]["volume"], expected[i]["volume"]) << i;
      // loss_over_least is the percentage above the least loss: 1.01 W against a least of 1.00 W
      // gives 1 %.
      if (byLoss)
        EXPECT_NEAR(banded["rows"][i]["loss_over_least"].get<double>(),
                    (expected[i][key].get<double>() / least - 1) * 100, 1e-9)
            << i;
      else
        EXPECT_EQ(banded["rows"][i]["loss_over_least"], nullptr) << "only a loss ranking has a least loss";
    }
    if (byLoss) {
      // Makes sure the fixture has rows inside the band that the volume order actually moves.
      EXPECT_NE(banded["rows"], rows) << "the fixture has near-equal losses";
      // The head of the banded ranking is the head of the whole.
      EXPECT_EQ(SweepJson(Joined({"--sort", key, "--top", "3"}, options))["rows"],
                json(std::vector<json>(expected.begin(), expected.begin() + 3)));
    }
  }
  // Pconv differs from Ptot by the switch's losses, which grow with F.
  const auto table = Calc({"--sweep", "--sort", "Pconv", "--set", "tsw=30", "--top", "3"});
  EXPECT_NE(table.out.find("  Psw  Pconv  "), std::string::npos) << table.out;
  EXPECT_NE(table.out.find(", по потерям преобразователя; в пределах 2 %"), std::string::npos) << table.out;
}

// Each comma-separated part chooses every material whose name contains it, ignoring case; the
// chosen names come back in catalogue order.
TEST_F(Sweep, FiltersMaterialsByPartsOfTheirNames) {
  struct Case {
    const char* materials;
    std::vector<std::string> chosen;
  };
  const Case cases[] = {
      {"-26,60u,МП",
       {"-26 желтый-белый MicroMetals", "60u Kool Mu Magnetics", "МП60 Россия", "МП100 Россия", "МП140 Россия"}},
      {"мп1,,", {"МП100 Россия", "МП140 Россия"}},  // ignoring case; empty parts count for nothing
      {"-8", {"-8 желтый-красный MicroMetals"}},    // not "-18"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.materials);
    const json j = SweepJson({"--materials", c.materials, "--top", "0"});
    EXPECT_EQ(j["materials"], json(c.chosen));
    // 4 cores × the chosen materials × 3 ring counts, the default largest stack.
    EXPECT_EQ(j["designs"], 4 * c.chosen.size() * 3);
    // IndexOf returns c.chosen.size() for a name that was not chosen, so every row must hold a
    // chosen material.
    for (const auto& row : j["rows"]) EXPECT_NE(IndexOf(c.chosen, row["material"]), c.chosen.size());
  }
}

// Splits RFC 4180 CSV (quoted fields may hold commas and doubled quotes).
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  // Starts with one row holding one empty field, so the first character always has a field to go
  // into.
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one literal quote; the index skips the second
      // one.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        rows.back().back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        rows.back().back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\n') {
      // A newline outside quotes starts a new row with one empty field.
      rows.emplace_back(1);
    } else {
      rows.back().back() += c;
    }
  }
  // A text ending in a newline leaves one empty row behind, which is dropped: "a,b\n" gives {{"a",
  // "b"}}, and an empty text gives no rows.
  if (rows.back() == std::vector<std::string>(1)) rows.pop_back();
  return rows;
}

// The CSV and the table must hold the same six rows as the JSON, with ranged columns present only
// when their range is given.
TEST_F(Sweep, PrintsTheSameRankingAsCsvAndAsATable) {
  // F and the ripple have columns of their own when ranged; JSON always
  // gives them.
  struct Case {
    const char* name;
    std::vector<std::string> ranges;
    bool F, ripple;
  };
  const Case cases[] = {
      {"no range", {}, false, false},
      {"frequency", {"--freq", "80:120:20"}, true, false},
      {"ripple", {"--ripple", "20:30:10"}, false, true},
      {"both", {"--freq", "80:120:20", "--ripple", "20:30:10"}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto with = [&](std::vector<std::string> args) {
      args.insert(args.end(), c.ranges.begin(), c.ranges.end());
      return args;
    };
    // --top 6 in every format, so row i is the same design in each.
    const json j = SweepJson(with({"--top", "6"}));
    const auto& rows = j["rows"];
    ASSERT_EQ(rows.size(), 6u);

    const auto csv = Calc(with({"--sweep", "--csv", "--top", "6"}));
    EXPECT_EQ(csv.code, 0);
    // The counts go to stderr, so stdout holds only the CSV header and rows.
    EXPECT_NE(csv.err.find("Остановлено"), std::string::npos);  // the summary stays out of the CSV
    const auto table = ParseCsv(csv.out);
    // One header line and six rows.
    ASSERT_EQ(table.size(), 7u);
    std::vector<std::string> header;
    // The options' losses only when their options are on: here they are off.
    for (const auto& [key, value] : rows[0].items())
      if ((key != "F" || c.F) && (key != "ripple" || c.ripple) && key != "Pac" && key != "Psw" && key != "Pconv" &&
          key != "loss_over_least")
        header.push_back(key);
    EXPECT_EQ(table[0], header);
    bool sawQuotedName = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      ASSERT_EQ(table[i + 1].size(), header.size());
      for (std::size_t col = 0; col < header.size(); ++col) {
        SCOPED_TRACE(header[col]);
        const auto& expected = rows[i][header[col]];
        const std::string& cell = table[i + 1][col];
        if (expected.is_string()) {
          EXPECT_EQ(cell, expected);
          // Records whether some name holds a comma, which the CSV must have quoted for ParseCsv
          // to keep it in one field.
          sawQuotedName |= cell.find(',') != std::string::npos;
        } else {
          double value = 0;
          // The whole cell must parse as a number, with no unit or trailing text.
          const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
          EXPECT_TRUE(ec == std::errc() && end == cell.data() + cell.size()) << cell;
          // Exact equality: the CSV prints each number with enough digits to read back the JSON's
          // double.
          EXPECT_EQ(value, expected.get<double>());  // read back exactly
        }
      }
    }
    // The К ring's name holds commas, so this proves that quoting was exercised.
    EXPECT_TRUE(sawQuotedName);

    // The table: two heading lines, the rows in the same order, then the counts.
    const auto text = Calc(with({"--sweep", "--top", "6"}));
    EXPECT_EQ(text.code, 0);
    std::vector<std::string> lines;
    // Splits stdout at each newline; text after the last newline would be left out.
    for (std::size_t at = 0, next; (next = text.out.find('\n', at)) != std::string::npos; at = next + 1)
      lines.push_back(text.out.substr(at, next - at));
    ASSERT_GT(lines.size(), 8u);
    // The first heading line starts with the core column's name.
    EXPECT_EQ(lines[0].rfind("Сердечник", 0), 0u);
    EXPECT_EQ(lines[0].find("Колец    F  ") != std::string::npos, c.F) << lines[0];
    EXPECT_EQ(lines[0].find("  Пульс.  ") != std::string::npos, c.ripple) << lines[0];
    EXPECT_NE(lines[1].find("мкГн"), std::string::npos);
    EXPECT_EQ(lines[1].find("кГц") != std::string::npos, c.F);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(i);
      const auto& r = rows[i];
      EXPECT_EQ(lines[i + 2].rfind(r["core"].get<std::string>(), 0), 0u);
      // Rings, then F and the ripple when ranged, then the turns.
      std::string ranged = "  " + FormatInt(r["rings"].get<int>()) + "  ";
      if (c.F) ranged += FormatRoundTrip(r["F"].get<double>()) + "  ";
      ranged += "\\s*";
      if (c.ripple) ranged += FormatFixed(r["ripple_reached"].get<double>(), 1) + "\\s+";  // what L gives
      ranged += FormatInt(r["N"].get<int>()) + "  ";
      EXPECT_TRUE(std::regex_search(lines[i + 2], std::regex(ranged))) << lines[i + 2] << "\n" << ranged;
      // Strand count and wire diameter are printed as Ns×dw, dw with two decimals.
      EXPECT_NE(
          lines[i + 2].find("  " + FormatInt(r["Ns"].get<int>()) + "×" + FormatFixed(r["dw"].get<double>(), 2) + "  "),
          std::string::npos);
    }
    for (const auto& [kind, count] : j["stopped"].items()) {
      // Only kinds with stops are expected to have a count line in the summary.
      if (count == 0) continue;
      SCOPED_TRACE(kind);
      // Each count is printed at the end of its own line, after a colon.
      EXPECT_NE(text.out.find(": " + FormatInt(count.get<long long>()) + "\n"), std::string::npos);
    }
  }
}

// A core or material name a spreadsheet would take for a formula has an
// apostrophe before it in the CSV, and only there.
TEST_F(Sweep, TheCsvKeepsNamesThatLookLikeFormulasTexts) {
  // Both names begin with a character that a spreadsheet would start a formula with.
  WriteFile("BaseRingCores.txt", DatabaseText({{"=T106", "26.9", "14.5", "11.1", "66.7", "61.1"},
                                               {"@T106", "26.9", "14.5", "11.1", "66.7", "61.1"}}));
  const std::vector<std::string> args = {"--materials", "-26,60u", "--top", "0"};
  const json j = SweepJson(args);
  auto csvArgs = args;
  csvArgs.insert(csvArgs.begin(), {"--sweep", "--csv"});
  const auto csv = Calc(csvArgs);
  ASSERT_EQ(csv.code, 0) << csv.err;
  const auto table = ParseCsv(csv.out);
  ASSERT_EQ(table.size(), j["rows"].size() + 1);
  std::set<std::string> cells;
  for (std::size_t i = 0; i < j["rows"].size(); ++i) {
    const auto& row = j["rows"][i];
    // Every core here begins with = or @, so every core cell carries the apostrophe.
    EXPECT_EQ(table[i + 1][0], "'" + row["core"].get<std::string>());
    const std::string material = row["material"];
    // A material beginning with '-' gets the apostrophe too; "60u" does not.
    EXPECT_EQ(table[i + 1][1], material.front() == '-' ? "'" + material : material);
    cells.insert(table[i + 1][0]);
    cells.insert(table[i + 1][1]);
  }
  // The JSON names carry no apostrophe, while the CSV cells do only where a name begins with such
  // a character.
  EXPECT_EQ(cells,
            (std::set<std::string>{"'=T106", "'@T106", "'-26 желтый-белый MicroMetals", "60u Kool Mu Magnetics"}));
}

// Ranges multiply the designs, and each row must equal a single run of a design file with that
// row's F and ripple.
TEST_F(Sweep, RangesCalculateEachFrequencyAndRippleAsTheDesignFileWouldGiveThem) {
  const json j = SweepJson({"--freq", "60:140:40", "--ripple", "15:250:100", "--top", "0"});
  // 4 cores × 14 materials × 3 ring counts × 3 frequencies × 3 ripples = 1512.
  EXPECT_EQ(j["designs"], 4 * 14 * 3 * 3 * 3);
  EXPECT_EQ(j["frequency"], json::parse(R"({"from": 60, "to": 140, "step": 40, "values": 3})"));
  // 15:250:100 yields 15, 115 and 215; the last is above 200 and calculates as 200, as the checks
  // below expect.
  EXPECT_EQ(j["ripple"], json::parse(R"({"from": 15, "to": 250, "step": 100, "values": 3})"));
  std::set<std::pair<double, double>> seen;
  for (const auto& row : j["rows"]) seen.insert({row["F"].get<double>(), row["ripple"].get<double>()});
  // 215 % calculates as 200 %, as in the window.
  for (const auto& point : seen) {
    EXPECT_TRUE(point.first == 60 || point.first == 100 || point.first == 140) << point.first;
    EXPECT_TRUE(point.second == 15 || point.second == 115 || point.second == 200) << point.second;
  }
  // At least six distinct F and ripple pairs survive among the completed designs.
  EXPECT_GE(seen.size(), 6u);

  // A few rows against single runs of a design file with that F and ripple.
  const auto& rows = j["rows"];
  ASSERT_GT(rows.size(), 40u);
  // The first, middle and last rows of the ranking.
  for (const std::size_t i : {std::size_t{0}, rows.size() / 2, rows.size() - 1}) {
    const auto& row = rows[i];
    SCOPED_TRACE(row.dump());
    const auto file = Design("f.sav", [&](DesignInputs& in) {
      in.F = FormatRoundTrip(row["F"].get<double>());
      in.Irip = FormatRoundTrip(row["ripple"].get<double>());
      // The design file stores the material's CP1251 display name, so the row's UTF-8 name is
      // matched back to it.
      for (const auto& m : MaterialCatalogue())
        if (Utf8FromCp1251(m.displayName) == row["material"]) in.mater = m.displayName;
    });
    const json single =
        json::parse(Calc({file, "--core", row["core"], "--rings", FormatInt(row["rings"].get<int>()), "--json"}).out);
    for (const char* key : {"N", "L", "Ptot", "dT", "ODw"}) EXPECT_EQ(row[key], single["results"][key]) << key;
  }

  // Without ranges every row has the design's own.
  const json own = SweepJson({"--top", "0"});
  for (const auto& row : own["rows"]) {
    // The starting design's own F and ripple: 100 and 25.
    EXPECT_EQ(row["F"], 100);
    EXPECT_EQ(row["ripple"], 25);
  }
}

// Limits drop completed designs from the ranking and count each limit's removals; --pareto keeps
// only the undominated designs.
TEST_F(Sweep, LimitsAndTheParetoFrontNarrowTheRanking) {
  const json all = SweepJson(Joined({"--freq", "80:120:20", "--top", "0"}, kNoLimits));
  const auto& every = all["rows"];
  ASSERT_GT(every.size(), 50u);
  // With every limit off, nothing is beyond the limits, and without --pareto there is no front to
  // count.
  EXPECT_EQ(all["beyond_limits"], 0);
  EXPECT_EQ(all["pareto_optimal"], nullptr);

  // Limits: the rows within them, the others counted, each limit's apart.
  // Fill and µ/µi are limited unless turned off.
  struct Case {
    std::vector<std::string> args;
    const char* limits;
    // A maximum set to INFINITY and a minimum set to 0 never remove a row. The checks below are
    // negated, so a NaN value would count as outside.
    double maxDT, maxOD, minMu, maxFill, minLpk, maxTw;  // ∞ or 0: off
    bool ironBelowAging;
  };
  constexpr double off = INFINITY;
  // The starting design runs cool: in 80 °C air the winding's limits remove rows.
  const std::vector<std::string> warm = {"--set", "Ta=80"};
  // With no arguments, µ/µi, fill, Tw and the iron powder ageing limit are on; the second case
  // sets every limit, the third turns some off and adds Lpk.
  const Case cases[] = {
      {{},
       R"({"max_dT": null, "max_od": null, "min_mu": 50, "max_fill": 0.4, "min_lpk": null, "max_tw": 120,
           "iron_below_aging": true})",
       off,
       off,
       50,
       0.4,
       0,
       120,
       true},
      {{"--max-dT", "30", "--max-od", "29", "--min-mu", "60", "--max-fill", "0.3", "--min-lpk", "95", "--max-tw",
        "110"},
       R"({"max_dT": 30, "max_od": 29, "min_mu": 60, "max_fill": 0.3, "min_lpk": 95, "max_tw": 110,
           "iron_below_aging": true})",
       30,
       29,
       60,
       0.3,
       95,
       110,
       true},
      {{"--max-fill", "off", "--min-lpk", "90", "--max-tw", "off", "--iron-below-aging", "off"},
       R"({"max_dT": null, "max_od": null, "min_mu": 50, "max_fill": null, "min_lpk": 90, "max_tw": null,
           "iron_below_aging": false})",
       off,
       off,
       50,
       off,
       90,
       off,
       false},
  };
  // The hot run with every limit off supplies every completed row that the limited runs are
  // checked against.
  const json hot = SweepJson(Joined(Joined({"--freq", "80:120:20", "--top", "0"}, kNoLimits), warm));
  const auto& everyHot = hot["rows"];
  ASSERT_GT(everyHot.size(), 50u);
  // Looks the row's material up by its UTF-8 name; a name not in the catalogue counts as not iron
  // powder.
  const auto ironPowder = [](const json& row) {
    for (const auto& m : MaterialCatalogue())
      if (Utf8FromCp1251(m.displayName) == row["material"]) return m.family == LossFamily::ironPowder;
    return false;
  };
  std::size_t fillRemoved = 0, lpkRemoved = 0, hotRemoved = 0, ageingRemoved = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limits);
    const json limited = SweepJson(Joined(Joined({"--freq", "80:120:20", "--top", "0"}, c.args), warm));
    EXPECT_EQ(limited["limits"], json::parse(c.limits));
    // The limits act after the calculation: the completed and stopped counts do not change.
    EXPECT_EQ(limited["completed"], hot["completed"]);
    EXPECT_EQ(limited["stopped"], hot["stopped"]);
    std::size_t within = 0;
    std::map<std::string, std::size_t> beyond;
    for (const auto& row : everyHot) {
      // µ/µi is L/L0 in percent: L 40 and L0 80 give 50 %, which passes a minimum of 50.
      const double L = row["L"], L0 = row["L0"];  // µ/µi is L/L0 at the same turns
      const std::pair<const char*, bool> outside[] = {
          {"max_dT", !(row["dT"].get<double>() <= c.maxDT)},
          {"max_od", !(row["ODw"].get<double>() <= c.maxOD)},
          {"min_mu", !(L / L0 * 100 >= c.minMu)},
          {"max_fill", !(row["fill"].get<double>() <= c.maxFill)},
          {"min_lpk", !(row["Lpk_ratio"].get<double>() >= c.minLpk)},
          {"max_tw", !(row["Tw"].get<double>() <= c.maxTw)},
          {"iron_below_aging", c.ironBelowAging && ironPowder(row) && row["Tw"].get<double>() >= 85}};
      bool in = true;
      for (const auto& [name, out] : outside) {
        // A row beyond several limits is counted under each of them, while beyond_limits counts
        // the row once.
        beyond[name] += out;
        in &= !out;
      }
      within += in;
    }
    EXPECT_EQ(limited["rows"].size(), within);
    EXPECT_GT(within, 0u);
    EXPECT_EQ(limited["beyond_limits"], everyHot.size() - within);
    for (const auto& [name, count] : beyond) EXPECT_EQ(limited["beyond"][name], count) << name;
    // Summed over the three cases, so each of these limits must remove some row in at least one
    // case.
    fillRemoved += beyond["max_fill"];
    lpkRemoved += beyond["min_lpk"];
    hotRemoved += beyond["max_tw"];
    ageingRemoved += beyond["iron_below_aging"];
  }
  // The fixture shows the limits at work.
  EXPECT_GT(fillRemoved, 0u);
  EXPECT_GT(lpkRemoved, 0u);
  EXPECT_GT(hotRemoved, 0u);
  EXPECT_GT(ageingRemoved, 0u);

  // The front: no row beaten by another on both loss and volume, every
  // unbeaten design kept, ranked by --sort.
  const auto beats = [](const json& a, const json& b) {
    const double pa = a["Ptot"], va = a["volume"], pb = b["Ptot"], vb = b["volume"];
    return pa <= pb && va <= vb && (pa < pb || va < vb);
  };
  const json pareto =
      SweepJson(Joined({"--freq", "80:120:20", "--top", "0", "--pareto", "--sort", "volume"}, kNoLimits));
  std::size_t unbeaten = 0;
  // Counts the rows no other row beats, comparing every pair.
  for (const auto& row : every)
    unbeaten += std::none_of(every.begin(), every.end(), [&](const json& other) { return beats(other, row); });
  const auto& front = pareto["rows"];
  EXPECT_EQ(front.size(), unbeaten);
  EXPECT_EQ(pareto["pareto_optimal"], unbeaten);
  EXPECT_GT(unbeaten, 2u);
  for (std::size_t i = 0; i < front.size(); ++i) {
    EXPECT_TRUE(std::none_of(every.begin(), every.end(), [&](const json& other) { return beats(other, front[i]); }));
    if (i > 0) {
      // Sorted by --sort volume, so the front's volumes never decrease.
      EXPECT_LE(front[i - 1]["volume"].get<double>(), front[i]["volume"].get<double>());
    }
  }
  // pareto_optimal counts the whole front, not just the two rows --top shows.
  EXPECT_EQ(SweepJson(Joined({"--freq", "80:120:20", "--pareto", "--top", "2"}, kNoLimits))["pareto_optimal"],
            unbeaten);

  // The summary says what was left out and why.
  const auto text =
      Calc({"--sweep", "--freq", "80:120:20", "--ripple", "20:30:10", "--max-dT", "30", "--pareto", "--top", "1"});
  EXPECT_EQ(text.code, 0);
  const json counts =
      SweepJson({"--freq", "80:120:20", "--ripple", "20:30:10", "--max-dT", "30", "--pareto", "--top", "1"});
  for (const std::string& line :
       {std::string("Вариантов: 1008 (сердечников: 4, материалов: 14, колец в пакете: 1–3, частот: 3 (80–120 кГц), "
                    "пульсаций: 2 (20–30 %))\n"),
        "Завершено: " + counts["completed"].dump() +
            ", показано: 1, по полной мощности потерь; в пределах 2 % от наименьших потерь — по объему кольца с "
            "обмоткой\n",
        "За пределами ограничений: " + counts["beyond_limits"].dump() + "; заполнение не более 0.4 (" +
            counts["beyond"]["max_fill"].dump() + "), µ/µi не менее 50 % (" + counts["beyond"]["min_mu"].dump() +
            "), Lpk/Lтр: нет, dT не более 30 град. (" + counts["beyond"]["max_dT"].dump() +
            "), Dобм: нет, Tw не более 120 °C (" + counts["beyond"]["max_tw"].dump() +
            "), порошковое железо ниже 85 °C (" + counts["beyond"]["iron_below_aging"].dump() + ")\n",
        "Оптимальных по Парето (Ptot и Vобм): " + counts["pareto_optimal"].dump() + "\n"})
    EXPECT_NE(text.out.find(line), std::string::npos) << line << text.out;
}

// Ripples that choose the same turns give the same choke: it is shown once,
// for the first ripple asked, with the ripple its inductance reaches; the
// ranking and the Pareto front agree.
TEST_F(Sweep, ShowsEachChokeOnce) {
  // Six ripples from 10 % to 60 % at two frequencies, so different ripples often round to the same
  // turns.
  const std::vector<std::string> ranged = {"--freq", "80:120:40", "--ripple", "10:60:10"};
  const json all = SweepJson(Joined(Joined({"--top", "0"}, ranged), kNoLimits));
  const auto& rows = all["rows"];
  ASSERT_GT(rows.size(), 20u);
  // Fewer rows than completed designs: duplicates were folded together.
  EXPECT_LT(rows.size(), all["completed"].get<std::size_t>()) << "the fixture repeats chokes";
  // A choke's identity leaves out the ripple asked, so two ripples that give the same winding at
  // the same F are one choke.
  const auto choke = [](const json& r) {
    return std::tuple(r["core"].get<std::string>(), r["material"].get<std::string>(), r["rings"].get<int>(),
                      r["F"].get<double>(), r["N"].get<int>(), r["Ns"].get<int>(), r["dw"].get<double>());
  };
  std::set<decltype(choke(rows[0]))> seen;
  std::size_t below = 0;
  for (const auto& r : rows) {
    EXPECT_TRUE(seen.insert(choke(r)).second) << r.dump();
    // The turns are rounded up: the ripple reached is at most the one asked.
    EXPECT_LE(r["ripple_reached"].get<double>(), r["ripple"].get<double>() * (1 + 1e-12)) << r.dump();
    // Counts rows reaching a ripple more than one point below the one asked, which only a
    // duplicate kept at its first ripple shows.
    below += r["ripple_reached"].get<double>() < r["ripple"].get<double>() - 1;
  }
  EXPECT_GT(below, 0u);

  const auto beats = [](const json& a, const json& b) {
    const double pa = a["Ptot"], va = a["volume"], pb = b["Ptot"], vb = b["volume"];
    return pa <= pb && va <= vb && (pa < pb || va < vb);
  };
  std::vector<json> unbeaten;
  for (const auto& r : rows)
    if (std::none_of(rows.begin(), rows.end(), [&](const json& other) { return beats(other, r); }))
      unbeaten.push_back(r);
  // The front must hold every unbeaten choke, each once.
  const json front = SweepJson(Joined(Joined({"--top", "0", "--pareto", "--sort", "volume"}, ranged), kNoLimits));
  ASSERT_EQ(front["rows"].size(), unbeaten.size());
  std::set<decltype(choke(rows[0]))> onFront;
  for (const auto& r : front["rows"]) EXPECT_TRUE(onFront.insert(choke(r)).second) << r.dump();
  for (const auto& r : unbeaten) EXPECT_TRUE(onFront.contains(choke(r))) << r.dump();
  // The head of the ranking: the same rows as the whole ranking's.
  EXPECT_EQ(SweepJson(Joined(Joined({"--top", "5"}, ranged), kNoLimits))["rows"],
            json(std::vector<json>(rows.begin(), rows.begin() + 5)));
}

// A design whose output voltage is too low stops on every core, so nothing is ranked and the exit
// code is 1.
TEST_F(Sweep, ExitsWithOneWhenNoDesignCompletes) {
  const auto file = Design("low.sav", [](DesignInputs& in) { in.Umax = "30"; });
  const json j = SweepJson({file}, 1);
  EXPECT_EQ(j["completed"], 0);
  EXPECT_EQ(j["rows"], json::array());
  // The ring without a path is refused before the operating point is tried.
  EXPECT_EQ(j["stopped"]["output_too_low"], 3 * 14 * 3);
  EXPECT_EQ(j["stopped"]["validation"], 14 * 3);
}

// Single-design options with --sweep, sweep options without it, conflicting formats and bad values
// are all refused with code 2, an empty stdout and a message.
TEST_F(Sweep, RefusesOptionsThatBelongToOneDesign) {
  const std::vector<std::string> cases[] = {
      {"--sweep", "--core", "T106"},
      {"--sweep", "--rings", "2"},
      {"--sweep", "--plot", "a.svg"},
      {"--csv"},
      {"--top", "3"},
      {"--sweep", "--csv", "--json"},
      {"--sweep", "--max-rings", "0"},
      {"--sweep", "--sort", "L"},
      {"--sweep", "--top", "-1"},
      {"--sweep", "--materials", "Феррит"},
      {"--sweep", "--materials", ","},
      {"--sweep", "--db", "missing.txt"},
      {"--freq", "50:500:25"},
      {"--ripple", "10:60:5"},
      {"--max-dT", "30"},
      {"--max-fill", "off"},
      {"--min-lpk", "90"},
      {"--pareto"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.back());
    const auto r = Calc(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err, "");
  }
}

TEST_F(Sweep, RefusesBadRangesAndLimitsSayingWhy) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // "50:500:0.01" gives (500 − 50) / 0.01 + 1 = 45001 frequencies, and 45001 × 4 cores × 14
  // materials × 3 ring counts = 7560168. The run after the loop has 4501 frequencies × 4 cores × 1
  // material × 1 ring count = 18004 designs, which is allowed.
  const Case cases[] = {
      {{"--freq", "50:500"}, "--freq: \"50:500\" is not FROM:TO:STEP"},
      {{"--freq", "50:500:25:5"}, "is not FROM:TO:STEP"},
      {{"--ripple", ""}, "is not FROM:TO:STEP"},
      {{"--freq", "50:x:25"}, "--freq: \"x\" in \"50:x:25\" is not a number"},
      {{"--freq", "50,5:500:25"}, "is not a number"},  // a decimal point, whatever the locale
      {{"--freq", "50:500:"}, "is not a number"},
      {{"--freq", "inf:500:25"}, "FROM, TO and STEP must be finite"},
      {{"--ripple", "10:nan:5"}, "must be finite"},
      {{"--freq", "50:1e400:25"}, "must be finite"},
      {{"--ripple", "10:60:0"}, "--ripple: \"10:60:0\": STEP must be above zero"},
      {{"--ripple", "10:60:-5"}, "STEP must be above zero"},
      {{"--freq", "50:500:1e-400"}, "STEP must be above zero"},
      {{"--freq", "0:500:25"}, "FROM must be above zero"},
      {{"--freq", "500:50:25"}, "--freq: \"500:50:25\": TO is below FROM"},
      {{"--freq", "50:500:0.01"},
       "--freq, --ripple: 7560168 designs in all (cores x materials x stacks x frequencies x ripples); at most "
       "1000000"},
      {{"--ripple", "1:1e300:1e-300"}, "--freq, --ripple: too many designs in all"},
      {{"--max-dT", "0"}, "--max-dT: \"0\" is neither a number above zero nor off"},
      {{"--max-od", "3O"}, "--max-od: \"3O\" is neither a number above zero nor off"},
      {{"--min-mu", "inf"}, "--min-mu: \"inf\" is neither a number above zero nor off"},
      {{"--max-fill", "0"}, "--max-fill: \"0\" is neither a number above zero nor off"},
      {{"--min-lpk", "none"}, "--min-lpk: \"none\" is neither a number above zero nor off"},
      {{"--sort", "Pconv"}, "--sort Pconv: the switching loss is not counted"},
  };
  // Each case runs as a sweep, and must print nothing on stdout and name its fault on stderr.
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--sweep"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.args.back());
    const auto r = Calc(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // The limit counts designs in all, not values of one range.
  EXPECT_EQ(Calc({"--sweep", "--freq", "50:500:0.1", "--materials", "-26", "--max-rings", "1", "--top", "1"}).code, 0);
}

// A database another program keeps rewriting is read again for a while, then
// swept as last read, with a warning that its cores may be incomplete.
TEST_F(Sweep, WarnsWhenTheDatabaseKeepsChangingWhileItIsRead) {
  // Keeps rewriting the database every 5 ms, each time ending inside an unfinished name with a new
  // counter, so no two reads see the same text.
  const InPlaceWriter writer(
      "BaseRingCores.txt", [](int i) { return SmallDatabase() + "[T" + std::to_string(i); },  // always inside a name
      std::chrono::milliseconds(5));
  const auto r = Calc({"--sweep"});
  // The sweep still completes with code 0; the changing database only adds a warning on stderr.
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(
      r.err.find("velmora-calc: warning: the core database \"BaseRingCores.txt\" kept changing while it was read"),
      std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace velmora
