/*
 * Turns command-line sweep options into a SearchPlan, runs it on the given threads and ranks the
 * result, giving either a Sweep or a UTF-8 message. RunSweep reads and checks the design, matches
 * material texts in Windows-1251, and loads the database's cores. It then copies ranges and limits
 * into the plan, chooses which rows the search keeps and refuses plans that are too large, all
 * before any calculation starts. SplitList, ParseNumber, ParseRange and ParseLimit turn argument
 * texts into the option values that RunSweep reads.
 */
#include "SweepRun.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "CoreRecords.h"
#include "Encoding.h"
#include "NumberText.h"
#include "SearchCsv.h"
#include "Stops.h"

namespace velmora::api {

// order holds indexes into records.All(). Each index becomes one SearchCore of that entry's name
// and its Ring() data, in list order.
std::vector<SearchCore> SweepCores(const CoreDatabase& db) {
  const CoreRecords records(db);
  std::vector<SearchCore> cores;
  // A repeated name loads its first entry, as in the window: one design is enough.
  const std::vector<std::size_t> order = records.ListOrder(true);
  cores.reserve(order.size());
  for (const std::size_t at : order) cores.push_back({std::string(records.All()[at].name), records.All()[at].Ring()});
  return cores;
}

std::string SweepCsv(const SweepShown& sweep) {
  return Utf8FromCp1251(SearchCsv(sweep.plan, sweep.rows));  // only the names are not ASCII
}

std::variant<Sweep, std::string> RunSweep(const RunRequest& request, const SweepOptions& options,
                                          SearchThreads& threads, std::vector<std::string>& warnings) {
  Sweep sweep;
  SearchPlan& plan = sweep.plan;
  auto design = ReadDesign(request);
  if (const auto* problem = std::get_if<std::string>(&design)) return *problem;
  plan.design = ConvertInputs(std::get<DesignInputs>(design));
  // Every design would be refused for it.
  if (const InputField option = OptionOutOfRange(plan.design.options); option != InputField::None) {
    // Newlines in the message become spaces so that it reads as one line.
    std::string message = Utf8FromCp1251(StopMessage(Stop::OptionOutOfRange, option).text);
    std::replace(message.begin(), message.end(), '\n', ' ');
    return message;
  }

  std::vector<std::string> parts;
  // Material names are kept in Windows-1251, so a text that cannot be converted can match nothing
  // and ends the sweep.
  for (const auto& text : options.materials) {
    auto part = Cp1251FromUtf8(text);
    if (!part) return "--materials: \"" + text + "\" holds a character that Windows-1251 cannot show";
    parts.push_back(std::move(*part));
  }
  plan.materials = MaterialsMatching(parts);
  if (plan.materials.empty()) return "--materials: no material name contains any of the texts";

  // The database's warnings are appended to `warnings` even when a later step fails.
  auto db = ReadDatabase(request, warnings);
  if (const auto* problem = std::get_if<std::string>(&db)) return *problem;
  plan.cores = SweepCores(std::get<CoreDatabase>(db));
  if (plan.cores.empty()) return "the core database \"" + request.db + "\" holds no cores";
  plan.maxRings = options.maxRings;
  plan.frequency = options.frequency;
  plan.ripple = options.ripple;
  plan.maxDT = options.maxDT;
  plan.maxOD = options.maxOD;
  plan.minMuRatio = options.minMu;
  plan.maxFill = options.maxFill;
  plan.minLpkRatio = options.minLpk;
  plan.maxTw = options.maxTw;
  plan.ironBelowAging = options.ironBelowAging;
  // Without the switching loss Pconv is no ranking: it would be the plan's order.
  if (options.sort == RankBy::Pconv && !(plan.design.options.tsw > 0))
    return "--sort Pconv: the switching loss is not counted; give the switch's transition time with --set tsw=NS";
  // Only what is printed is kept, so that the memory a sweep takes does not
  // grow with its designs; the Pareto front is ranked after the search.
  const std::size_t top = options.top == 0 ? SIZE_MAX : static_cast<std::size_t>(options.top);
  // With top 0 and no --pareto, plan.keep stays as it was, and the check below treats Rows::all as
  // holding every row.
  if (options.pareto)
    plan.keep.rows = SearchKeep::Rows::paretoFront;
  else if (top != SIZE_MAX)
    plan.keep = {SearchKeep::Rows::head, options.sort, top, options.band};
  // A design count of SIZE_MAX is printed as "too many".
  const auto designs = [&] {
    return plan.Designs() == SIZE_MAX ? std::string("too many") : FormatInt(static_cast<long long>(plan.Designs()));
  };
  const std::string most = FormatInt(static_cast<long long>(kMaxSearchDesigns));
  // Without a range a search is as large as the database makes it, as it
  // always was; a range multiplies it.
  if ((plan.frequency || plan.ripple) && plan.Designs() > kMaxSearchDesigns)
    return "--freq, --ripple: " + designs() +
           " designs in all (cores x materials x stacks x frequencies x ripples); at most " + most +
           ": narrow the ranges or take larger steps";
  // Ranking every design holds every row.
  if (plan.keep.rows == SearchKeep::Rows::all && plan.Designs() > kMaxSearchDesigns)
    return "--top 0: " + designs() + " designs in all (cores x materials x stacks); at most " + most +
           " can all be ranked: print the first N with --top N or the Pareto front with --pareto, or sweep fewer "
           "materials or stacks";

  sweep.outcome = threads.Run(plan);
  // With --pareto the search keeps only the front, so the number of its rows is the number of
  // front designs.
  sweep.paretoOptimal = options.pareto ? std::optional(sweep.outcome.rows.size()) : std::nullopt;
  sweep.ranked = RankedHead(sweep.outcome.rows, options.sort, top, options.band);
  sweep.sort = options.sort;
  sweep.band = options.band;
  return sweep;
}

// Empty parts are skipped, and the loop runs up to size() inclusive so that a last part without a
// trailing comma is taken. Example "a,,b,": "a" at 0..1, nothing between 2 and 2, "b" at 3..4,
// nothing at 5. An empty text gives an empty list.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    if (comma > start) parts.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return parts;
}

// from_chars ignores the locale and must consume the whole text, so an empty text, a leading '+'
// or trailing characters give nullopt. An out-of-range result is told apart by an "e-" in the
// text: "1e400" gives infinity and "1e-400" gives 0.
std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (end != text.data() + text.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
    return std::nullopt;
  if (ec == std::errc()) return value;
  const bool tiny = text.find("e-") != std::string_view::npos || text.find("E-") != std::string_view::npos;
  return tiny ? 0 : std::numeric_limits<double>::infinity();
}

// The text needs exactly two colons: "10:100:5" splits into "10", "100" and "5". The isfinite
// check turns away "inf" and "nan", which from_chars accepts. Then STEP, FROM and TO are checked
// in that order, and the first rule broken is the message.
std::variant<SearchRange, std::string> ParseRange(const std::string& text) {
  const std::size_t first = text.find(':'), second = text.find(':', first + 1);
  if (first == std::string::npos || second == std::string::npos || text.find(':', second + 1) != std::string::npos)
    return "\"" + text + "\" is not FROM:TO:STEP";
  const std::string_view all(text);
  const std::string_view parts[] = {all.substr(0, first), all.substr(first + 1, second - first - 1),
                                    all.substr(second + 1)};
  double values[3];
  for (int i = 0; i < 3; ++i) {
    const auto value = ParseNumber(parts[i]);
    if (!value) return "\"" + std::string(parts[i]) + "\" in \"" + text + "\" is not a number";
    if (!std::isfinite(*value)) return "\"" + text + "\": FROM, TO and STEP must be finite";
    values[i] = *value;
  }
  const SearchRange range{values[0], values[1], values[2]};
  if (!(range.step > 0)) return "\"" + text + "\": STEP must be above zero";
  if (!(range.from > 0)) return "\"" + text + "\": FROM must be above zero";
  if (range.to < range.from) return "\"" + text + "\": TO is below FROM";
  return range;
}

// "off" gives an empty optional, meaning no limit. Anything else must be a finite number above
// zero, so "0" and "-5" are refused.
std::variant<std::optional<double>, std::string> ParseLimit(const std::string& text) {
  if (text == "off") return std::optional<double>();
  const auto value = ParseNumber(text);
  if (!value || !std::isfinite(*value) || !(*value > 0))
    return "\"" + text + "\" is neither a number above zero nor off";
  return value;
}

}  // namespace velmora::api
