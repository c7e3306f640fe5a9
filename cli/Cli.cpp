#include "Cli.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Encoding.h"
#include "FileStore.h"
#include "JsonReport.h"
#include "NumberText.h"
#include "Options.h"
#include "OutputFile.h"
#include "Plot.h"
#include "ReportFile.h"
#include "Session.h"
#include "Sweep.h"
#include "SweepReport.h"
#include "TextReport.h"

namespace velmora::cli {

namespace {

// The plot and the report must not replace a file the run reads, whatever
// name it is given.
bool IsInputOfTheRun(const Options& options, const std::string& output) {
  std::error_code ec;  // a file that is not there is no input
  const auto same = [&](const std::string& input) {
    return std::filesystem::equivalent(PathFromUtf8(output), PathFromUtf8(input), ec);
  };
  return same(options.db) || (options.design && same(*options.design));
}

// The output files, refused before anything is calculated; the reason for
// stderr.
std::optional<std::string> OutputProblem(const Options& options) {
  for (const auto& [option, file] : {std::pair{"--plot", &options.plot}, std::pair{"--report", &options.report}})
    if (*file && IsInputOfTheRun(options, **file))
      return std::string(option) + ": \"" + **file + "\" is read by this run; choose another file";
  if (options.report && !ReportFormatOf(*options.report))
    return "--report: \"" + *options.report + "\" ends neither in .pdf nor in .html";
  if (options.report && *ReportFormatOf(*options.report) == OutputKind::Pdf && !PrintsPdf())
    return "--report: \"" + *options.report +
           "\": this build writes no PDF; a PDF report needs Velmora's desktop build, or write the report as an HTML "
           "page (a name ending in .html) and print it to PDF from the browser";
  if (options.plot && options.report) {
    // The same name, or two names of one file that is there already.
    const auto normal = [](const std::string& file) {
      return std::filesystem::absolute(PathFromUtf8(file)).lexically_normal();
    };
    std::error_code ec;
    if (normal(*options.plot) == normal(*options.report) ||
        std::filesystem::equivalent(PathFromUtf8(*options.plot), PathFromUtf8(*options.report), ec))
      return "--plot and --report name the same file";
  }
  // "--plot d.sav" for "d.sav" must not replace the design.
  if (options.plot)
    if (auto problem = OutputFileRefusal(*options.plot, OutputKind::Svg, options.db)) return "--plot: " + *problem;
  if (options.report) {
    if (auto problem = OutputFileRefusal(*options.report, *ReportFormatOf(*options.report), options.db))
      return "--report: " + *problem;
  }
  return std::nullopt;
}

int RunSweepCommand(const Options& options, std::ostream& out, std::ostream& err) {
  const auto fail = [&](const std::string& problem) {
    err << "velmora-calc: " << problem << '\n';
    return kExitUsage;
  };
  SearchThreads threads;  // getting under way while the files are read
  SearchPlan plan;
  auto design = ReadDesign(options);
  if (const auto* problem = std::get_if<std::string>(&design)) return fail(*problem);
  plan.design = ConvertInputs(std::get<DesignInputs>(design));
  // Every design would be refused for it.
  if (const InputField option = OptionOutOfRange(plan.design.options); option != InputField::None) {
    std::string message = Utf8FromCp1251(StopMessage(Stop::OptionOutOfRange, option).text);
    std::replace(message.begin(), message.end(), '\n', ' ');
    return fail(message);
  }

  std::vector<std::string> parts;
  for (const auto& text : options.materials) {
    auto part = Cp1251FromUtf8(text);
    if (!part) return fail("--materials: \"" + text + "\" holds a character that Windows-1251 cannot show");
    parts.push_back(std::move(*part));
  }
  plan.materials = MaterialsMatching(parts);
  if (plan.materials.empty()) return fail("--materials: no material name contains any of the texts");

  std::vector<std::string> warnings;
  auto db = ReadDatabase(options, warnings);
  if (const auto* problem = std::get_if<std::string>(&db)) return fail(*problem);
  for (const auto& warning : warnings) err << "velmora-calc: warning: " << warning << '\n';
  plan.cores = SweepCores(std::get<CoreDatabase>(db));
  if (plan.cores.empty()) return fail("the core database \"" + options.db + "\" holds no cores");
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
    return fail(
        "--sort Pconv: the switching loss is not counted; give the switch's transition time with --set "
        "tsw=NS");
  // Only what is printed is kept, so that the memory a sweep takes does not
  // grow with its designs; the Pareto front is ranked after the search.
  const std::size_t top = options.top == 0 ? SIZE_MAX : static_cast<std::size_t>(options.top);
  if (options.pareto)
    plan.keep.rows = SearchKeep::Rows::paretoFront;
  else if (top != SIZE_MAX)
    plan.keep = {SearchKeep::Rows::head, options.sort, top, options.band};
  const auto designs = [&] {
    return plan.Designs() == SIZE_MAX ? std::string("too many") : FormatInt(static_cast<long long>(plan.Designs()));
  };
  const std::string most = FormatInt(static_cast<long long>(kMaxSearchDesigns));
  // Without a range a search is as large as the database makes it, as it
  // always was; a range multiplies it.
  if ((plan.frequency || plan.ripple) && plan.Designs() > kMaxSearchDesigns)
    return fail("--freq, --ripple: " + designs() +
                " designs in all (cores x materials x stacks x frequencies x ripples); at most " + most +
                ": narrow the ranges or take larger steps");
  // Ranking every design holds every row.
  if (plan.keep.rows == SearchKeep::Rows::all && plan.Designs() > kMaxSearchDesigns)
    return fail("--top 0: " + designs() + " designs in all (cores x materials x stacks); at most " + most +
                " can all be ranked: print the first N with --top N or the Pareto front with --pareto, or sweep "
                "fewer materials or stacks");

  const SearchOutcome outcome = threads.Run(plan);
  const std::optional<std::size_t> paretoOptimal = options.pareto ? std::optional(outcome.rows.size()) : std::nullopt;
  const std::vector<SearchRow> ranked = RankedHead(outcome.rows, options.sort, top, options.band);
  const SweepShown sweep{plan, outcome, ranked, options.sort, options.band, paretoOptimal};
  if (options.json) {
    out << api::WriteJson(api::SweepJson(sweep));
  } else if (options.csv) {
    out << SweepCsv(sweep);
    err << SweepSummary(sweep);  // keeps the CSV a plain table
  } else {
    out << SweepTable(sweep);
  }
  out.flush();
  return outcome.withinLimits == 0 ? kExitStopped : kExitCompleted;
}

// RunCalc, but for the memory.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto parsed = ParseOptions(args, out, err);
  if (const int* exit = std::get_if<int>(&parsed)) return *exit;
  const auto& options = std::get<Options>(parsed);
  if (options.sweep) return RunSweepCommand(options, out, err);
  if (const auto problem = OutputProblem(options)) {
    err << "velmora-calc: " << *problem << '\n';
    return kExitUsage;
  }

  auto prepared = PrepareRun(options);
  if (const auto* problem = std::get_if<std::string>(&prepared)) {
    err << "velmora-calc: " << *problem << '\n';
    return kExitUsage;
  }
  auto& run = std::get<DesignRun>(prepared);
  const RunEnd end = Execute(run);
  for (const auto& warning : run.warnings) err << "velmora-calc: warning: " << warning << '\n';
  // The plot and the report file are written before the printed results, so
  // that a file that cannot be written leaves stdout empty as every other
  // failure does.
  if (options.plot) {
    if (CanPlot(run)) {
      if (const auto failure = WriteWholeFile(PathFromUtf8(*options.plot), DesignPlot(run))) {
        err << "velmora-calc: cannot write the plot \"" << *options.plot << "\": " << failure->reason << '\n';
        return kExitUsage;
      }
    } else {
      err << "velmora-calc: no plot: the calculation stopped before the turns were found\n";
    }
  }
  // A stopped run has its report too: its inputs, its message and what it
  // reached.
  if (options.report) {
    const std::string bytes = ReportFileBytes(run, end, *ReportFormatOf(*options.report));
    if (const auto failure = WriteWholeFile(PathFromUtf8(*options.report), bytes)) {
      err << "velmora-calc: cannot write the report \"" << *options.report << "\": " << failure->reason << '\n';
      return kExitUsage;
    }
  }
  out << (options.json ? api::WriteJson(api::JsonReport(run)) : TextReport(run));
  out.flush();
  return end.Completed() ? kExitCompleted : kExitStopped;
}

}  // namespace

int RunCalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    return Run(args, out, err);
  } catch (const std::bad_alloc&) {
    // Whatever needed it is given up; the memory it held is free again.
    err << "velmora-calc: out of memory\n";
    return kExitUsage;
  }
}

}  // namespace velmora::cli
