// "sweep": velmora-calc --sweep with its options as JSON members, its JSON
// object or its CSV bytes written by the same code.

#include <array>
#include <cmath>

#include "Command.h"
#include "ContractRequest.h"
#include "JsonReport.h"
#include "ModuleFiles.h"
#include "NumberText.h"
#include "SweepJson.h"
#include "SweepRun.h"

namespace velmora::web {

namespace {

// A member that velmora-calc takes as a text: a text as it is, a number as
// its shortest text.
std::optional<std::string> TextOf(const Json& value) {
  // Anything other than a text or a number, such as a boolean, gives nullopt.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number()) return FormatRoundTrip(value.get<double>());
  return std::nullopt;
}

// Checks each present, non-null option and writes it into options or csv. It returns the first
// problem worded after the matching command-line option; absent members keep their defaults.
std::optional<std::string> ReadSweepOptions(const Json& request, api::SweepOptions& options, bool& csv) {
  // A null member counts as absent.
  const auto member = [&](const char* name) -> const Json* {
    const auto found = request.find(name);
    return found == request.end() || found->is_null() ? nullptr : &*found;
  };
  if (const Json* materials = member("materials")) {
    if (!materials->is_string()) return "--materials: not a text";
    options.materials = api::SplitList(materials->get<std::string>());
    // A text that splits into no materials, such as an empty one, is refused.
    if (options.materials.empty()) return "--materials: no material text given";
  }
  if (const Json* rings = member("max_rings")) {
    // The range is checked on the long long value before narrowing to int, so a huge number is
    // refused rather than wrapped.
    if (!rings->is_number_integer() || rings->get<long long>() < 1 || rings->get<long long>() > kMaxRings)
      return "--max-rings: " + Shown(*rings) + " is not a whole number from 1 to " + FormatInt(kMaxRings);
    options.maxRings = rings->get<int>();
  }
  if (const Json* sort = member("sort")) {
    static constexpr std::array kSorts = {RankBy::Ptot, RankBy::dT, RankBy::volume, RankBy::N, RankBy::Pconv};
    // Matches only a string equal to SortName of one of the five orders; a non-string never
    // matches.
    const auto found = std::find_if(kSorts.begin(), kSorts.end(), [&](RankBy by) {
      return sort->is_string() && sort->get<std::string>() == api::SortName(by);
    });
    if (found == kSorts.end()) return "--sort: " + Shown(*sort) + " is none of Ptot, dT, volume, N or Pconv";
    options.sort = *found;
  }
  if (const Json* top = member("top")) {
    // 0 is accepted, and the upper bound keeps get<int> from overflowing.
    if (!top->is_number_integer() || top->get<long long>() < 0 || top->get<long long>() > INT32_MAX)
      return "--top: " + Shown(*top) + " is not a whole number from 0 on";
    options.top = top->get<int>();
  }
  // freq and ripple must be FROM:TO:STEP texts, parsed by ParseRange.
  for (const auto& [name, option, range] :
       {std::tuple("freq", "--freq", &options.frequency), std::tuple("ripple", "--ripple", &options.ripple)}) {
    const Json* value = member(name);
    if (value == nullptr) continue;
    if (!value->is_string()) return std::string(option) + ": not FROM:TO:STEP";
    auto parsed = api::ParseRange(value->get<std::string>());
    if (const auto* problem = std::get_if<std::string>(&parsed)) return std::string(option) + ": " + *problem;
    *range = std::get<SearchRange>(parsed);
  }
  for (const auto& [name, option, limit] :
       {std::tuple("max_dT", "--max-dT", &options.maxDT), std::tuple("max_od", "--max-od", &options.maxOD),
        std::tuple("min_mu", "--min-mu", &options.minMu), std::tuple("max_fill", "--max-fill", &options.maxFill),
        std::tuple("min_lpk", "--min-lpk", &options.minLpk), std::tuple("max_tw", "--max-tw", &options.maxTw),
        std::tuple("band", "--band", &options.band)}) {
    const Json* value = member(name);
    if (value == nullptr) continue;
    // A number is turned into its text first, so 0.5 becomes "0.5" and ParseLimit judges numbers
    // and texts by the same rules.
    const std::optional<std::string> text = TextOf(*value);
    if (!text) return std::string(option) + ": neither a number above zero nor off";
    auto parsed = api::ParseLimit(*text);
    if (const auto* problem = std::get_if<std::string>(&parsed)) return std::string(option) + ": " + *problem;
    *limit = std::get<std::optional<double>>(parsed);
  }
  if (const Json* iron = member("iron_below_aging")) {
    // Only the exact texts "on" and "off" are taken.
    if (!iron->is_string() || (iron->get<std::string>() != "on" && iron->get<std::string>() != "off"))
      return "--iron-below-aging: " + Shown(*iron) + " is neither on nor off";
    options.ironBelowAging = iron->get<std::string>() == "on";
  }
  // "pareto" and "csv" must be JSON booleans when present.
  for (const auto& [name, flag] : {std::pair("pareto", &options.pareto), std::pair("csv", &csv)}) {
    const Json* value = member(name);
    if (value == nullptr) continue;
    if (!value->is_boolean()) return "\"" + std::string(name) + "\" is neither true nor false";
    *flag = value->get<bool>();
  }
  return std::nullopt;
}

// Reads the run request, then the options, and runs the sweep. It replies with base64 CSV or the
// JSON object.
void Sweep(const Json& request, Json& reply) {
  api::RunRequest run;
  api::SweepOptions options;
  bool csv = false;
  if (auto problem = ReadRunRequest(request, true, run)) return Fail(reply, *problem);
  if (auto problem = ReadSweepOptions(request, options, csv)) return Fail(reply, *problem);
  SearchThreads threads;
  std::vector<std::string> warnings;
  auto swept = api::RunSweep(run, options, threads, warnings);
  // The warnings are written before the failure check, so a failed sweep's reply still carries
  // them.
  reply["warnings"] = warnings;
  if (const auto* problem = std::get_if<std::string>(&swept)) return Fail(reply, *problem);
  const api::SweepShown shown = std::get<api::Sweep>(swept).Shown();
  if (csv)
    reply["csv"] = EncodeBase64(api::SweepCsv(shown));
  else
    reply["json"] = api::SweepJson(shown);
}

// Registers "sweep" with the command registry.
const CommandRegistration registration("sweep", Sweep);

}  // namespace

}  // namespace velmora::web
