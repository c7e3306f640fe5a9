// "run" and "sweep" reply with exactly what velmora-calc prints for the same
// design and options: velmora-calc's own code runs here too, on the same
// store, and its output is compared byte for byte.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Cli.h"
#include "JsonReport.h"
#include "MemoryStore.h"
#include "ModuleCall.h"

namespace velmora::testing {
namespace {

// The outcome of one in-process velmora-calc run: its exit status and everything it wrote to each
// stream. The tests read status 2 as a failure, and 0 or 1 as a run that printed a report.
struct Calc {
  int status;
  std::string out, err;
};

Calc RunCalc(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  // Writing into string streams rather than the console lets the tests compare the output byte for
  // byte.
  const int status = cli::RunCalc(args, out, err);
  return {status, out.str(), err.str()};
}

// What velmora-calc says of a failure, without its name, which it gives all
// but the mistakes of its command line.
std::string Failure(const Calc& calc) {
  const std::string_view err = calc.err, name = "velmora-calc: ";
  // Example: "velmora-calc: no such core\n" becomes "no such core\n". Text without the prefix is
  // returned as it is, and the trailing newline is kept either way.
  return std::string(err.starts_with(name) ? err.substr(name.size()) : err);
}

// [["key", "value"], ...]: the sets of a request.
Json Sets(std::initializer_list<std::pair<const char*, const char*>> sets) {
  Json list = Json::array();
  // Each pair becomes a two-element array, in the given order; duplicate keys are kept.
  for (const auto& [key, value] : sets) list.push_back(Json::array({key, value}));
  return list;
}

// The request's sets as velmora-calc's --set options.
std::vector<std::string> SetArgs(const Json& sets) {
  std::vector<std::string> args;
  // Example: ["F", "200"] becomes "--set", "F=200". Every element must be an array of two strings,
  // since get<std::string> throws on anything else.
  for (const Json& set : sets)
    args.insert(args.end(), {"--set", set[0].get<std::string>() + "=" + set[1].get<std::string>()});
  return args;
}

class Contract : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both velmora-calc and Call work on this one in-memory store, so it is emptied and then
    // refilled with the shipped database before each test.
    memory_store::Clear();
    ASSERT_EQ(Call({{"command", "run"}, {"files", ShippedDatabase()}})["ok"], true);
  }
};

TEST_F(Contract, RunRepliesWithVelmoraCalcsJson) {
  using Sets = std::vector<std::pair<std::string, std::string>>;
  const struct {
    const char* what;
    Sets sets;
    // Null core or rings are sent as they are. Case four gives rings as the text "3", so the
    // request accepts a number or a text for the stack.
    std::vector<std::string> more;  // velmora-calc's --core and --rings
    Json core = nullptr, rings = nullptr;
  } cases[] = {
      {"the starting design", {}, {}},
      {"boost, another core and stack", {{"F", "200"}, {"I2", "3"}}, {"--core", "t157", "--rings", "2"}, "t157", 2},
      {"buck", {{"chopper", "1"}, {"U2", "5"}, {"I2", "4"}}, {}},
      {"buck, stack as a text", {{"chopper", "1"}, {"U2", "5"}}, {"--rings", "3"}, nullptr, "3"},
      {"every option", {{"ALtol", "8"}, {"Ta", "40"}, {"acloss", "1"}, {"lossfit", "1"}, {"tsw", "50"}}, {}},
      {"Cyrillic material", {{"mater", "МП60"}}, {}},
      {"stop: validation", {{"F", "0"}}, {}},
      {"stop: output too low", {{"U2", "10"}}, {}},
      {"stop: output too high", {{"chopper", "1"}, {"U2", "20"}}, {}},
      {"stop: field too high", {{"core", "T50"}, {"I2", "30"}, {"mater", "МП60 Россия"}}, {}},
      {"stop: winding does not fit", {}, {"--core", "T50"}, "T50"},
      {"stop: stack out of range", {}, {"--rings", "1000"}, nullptr, 1000},
  };
  for (const auto& c : cases) {
    Json sets = Json::array();
    for (const auto& [key, value] : c.sets) sets.push_back(Json::array({key, value}));
    std::vector<std::string> args = SetArgs(sets);
    args.insert(args.end(), c.more.begin(), c.more.end());
    args.push_back("--json");
    const Calc calc = RunCalc(args);
    // The "stop" cases still end with status 1 or lower, so a stopped design is expected to print
    // a report too.
    ASSERT_LE(calc.status, 1) << c.what << ": " << calc.err;
    const Json reply = Call({{"command", "run"}, {"sets", sets}, {"core", c.core}, {"rings", c.rings}});
    ASSERT_EQ(reply["ok"], true) << c.what << ": " << reply.value("error", "");
    // The reply's report is printed by the same api::WriteJson, so any difference in content or
    // formatting shows.
    EXPECT_EQ(api::WriteJson(reply["json"]), calc.out) << c.what;
  }
}

TEST_F(Contract, RunFailsAsVelmoraCalcDoes) {
  const struct {
    Json request;
    std::vector<std::string> args;
  } cases[] = {
      {{{"core", "Z999"}}, {"--core", "Z999"}},
      {{{"sets", Sets({{"mater", "-5"}})}}, {"--set", "mater=-5"}},
      {{{"sets", Sets({{"Fx", "1"}})}}, {"--set", "Fx=1"}},
      {{{"files", {{"BaseRingCores.txt", nullptr}}}}, {}},
  };
  // Taken by value because the request gets its "command" member added.
  for (auto c : cases) {
    c.request["command"] = "run";
    const Json reply = Call(c.request);  // first: it may take the database away
    // velmora-calc runs on the store as the request left it, so the case that removes the database
    // file fails for both.
    const Calc calc = RunCalc(c.args);
    EXPECT_EQ(calc.status, 2);
    EXPECT_EQ(reply["ok"], false);
    // The reply's error carries no trailing newline, while velmora-calc's message ends with one
    // and loses its program-name prefix in Failure.
    EXPECT_EQ(reply.value("error", "") + "\n", Failure(calc)) << c.request.dump();
  }
  // The request's own mistakes.
  for (const Json& request :
       {Json{{"command", "run"}, {"sets", {"F", "100"}}}, Json{{"command", "run"}, {"sets", {{"F", 100}}}},
        Json{{"command", "run"}, {"core", 1}}, Json{{"command", "run"}, {"rings", 1.5}}})
    EXPECT_EQ(Call(request)["ok"], false) << request.dump();
  // However deep a wrong member is, its message does not go down it.
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  // The raw text goes straight to HandleRequest, so the nesting is 100,000 levels deep when it is
  // parsed. The expected error names only the "sets" member.
  const Json reply = Json::parse(web::HandleRequest("{\"command\": \"run\", \"sets\": [" + deep + "]}"));
  EXPECT_EQ(reply["error"], "\"sets\": a list is not a [key, value] pair of texts");
}

TEST_F(Contract, SweepRepliesWithVelmoraCalcsJsonAndCsv) {
  const struct {
    const char* what;
    Json options;
    std::vector<std::string> args;
  } cases[] = {
      {"defaults", Json::object(), {}},
      {"materials, stacks and ranking",
       {{"materials", "26,52"}, {"max_rings", 2}, {"sort", "volume"}, {"top", 5}},
       {"--materials", "26,52", "--max-rings", "2", "--sort", "volume", "--top", "5"}},
      {"ranges and limits",
       {{"materials", "26"},
        {"freq", "50:150:50"},
        {"ripple", "20:40:10"},
        {"max_dT", "40"},
        {"min_mu", "off"},
        {"max_fill", 0.5},
        {"iron_below_aging", "off"},
        {"band", "off"},
        {"sets", Sets({{"tsw", "30"}})},
        {"sort", "Pconv"},
        {"top", 0}},
       {"--materials",
        "26",
        "--freq",
        "50:150:50",
        "--ripple",
        "20:40:10",
        "--max-dT",
        "40",
        "--min-mu",
        "off",
        "--max-fill",
        "0.5",
        "--iron-below-aging",
        "off",
        "--band",
        "off",
        "--set",
        "tsw=30",
        "--sort",
        "Pconv",
        "--top",
        "0"}},
      {"Pareto front of a buck",
       {{"pareto", true}, {"sets", Sets({{"chopper", "1"}, {"U2", "5"}})}},
       {"--pareto", "--set", "chopper=1", "--set", "U2=5"}},
      {"nothing within the limits", {{"max_od", "1"}}, {"--max-od", "1"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--sweep"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Json request = c.options;
    request["command"] = "sweep";
    // Each case runs twice, first as JSON and then as CSV. The format flag is pushed here and
    // popped at the end of the loop, so both passes share the same base arguments.
    for (const bool csv : {false, true}) {
      args.push_back(csv ? "--csv" : "--json");
      request["csv"] = csv;
      const Calc calc = RunCalc(args);
      ASSERT_LE(calc.status, 1) << c.what << ": " << calc.err;
      const Json reply = Call(request);
      ASSERT_EQ(reply["ok"], true) << c.what << ": " << reply.value("error", "");
      if (csv)
        EXPECT_EQ(web::DecodeBase64(reply["csv"].get<std::string>()), calc.out) << c.what;
      else
        EXPECT_EQ(api::WriteJson(reply["json"]), calc.out) << c.what;
      args.pop_back();
    }
  }
}

TEST_F(Contract, SweepFailsAsVelmoraCalcDoes) {
  const struct {
    Json request;
    std::vector<std::string> args;
  } cases[] = {
      {{{"materials", "zzz"}}, {"--materials", "zzz"}},
      {{{"materials", ",,"}}, {"--materials", ",,"}},
      {{{"freq", "100:50:10"}}, {"--freq", "100:50:10"}},
      {{{"freq", "1:100000:0.001"}}, {"--freq", "1:100000:0.001"}},
      {{{"max_tw", "0"}}, {"--max-tw", "0"}},
      {{{"sort", "Pconv"}}, {"--sort", "Pconv"}},
      {{{"sets", Sets({{"core", "T106"}})}}, {"--set", "core=T106"}},
      {{{"sets", Sets({{"Ta", "-100"}})}}, {"--set", "Ta=-100"}},
  };
  for (auto c : cases) {
    c.request["command"] = "sweep";
    std::vector<std::string> args = {"--sweep"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Each case must fail with status 2. The reply's message, with a newline appended, must equal
    // velmora-calc's message without its name.
    const Calc calc = RunCalc(args);
    EXPECT_EQ(calc.status, 2) << c.request.dump();
    const Json reply = Call(c.request);
    EXPECT_EQ(reply["ok"], false);
    EXPECT_EQ(reply.value("error", "") + "\n", Failure(calc)) << c.request.dump();
  }
  // These are mistakes in the request's own shape, with no command-line counterpart. Only "ok"
  // being false is checked. For example, max_rings given as the text "2", or band given as a bool.
  for (const Json& request : {Json{{"max_rings", 0}}, Json{{"max_rings", "2"}}, Json{{"sort", "ptot"}},
                              Json{{"top", -1}}, Json{{"freq", 5}}, Json{{"pareto", "yes"}}, Json{{"band", true}}}) {
    Json sweep = request;
    sweep["command"] = "sweep";
    EXPECT_EQ(Call(sweep)["ok"], false) << request.dump();
  }
}

}  // namespace
}  // namespace velmora::testing
