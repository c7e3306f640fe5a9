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
#include "PdfReport.h"
#include "ReportFile.h"
#include "RunRequest.h"
#include "SweepReport.h"
#include "SweepRun.h"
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
  SearchThreads threads;  // getting under way while the files are read
  std::vector<std::string> warnings;
  auto swept = api::RunSweep(options, options, threads, warnings);
  for (const auto& warning : warnings) err << "velmora-calc: warning: " << warning << '\n';
  if (const auto* problem = std::get_if<std::string>(&swept)) {
    err << "velmora-calc: " << *problem << '\n';
    return kExitUsage;
  }
  const api::Sweep& done = std::get<api::Sweep>(swept);
  const SweepShown sweep = done.Shown();
  if (options.json) {
    out << api::WriteJson(api::SweepJson(sweep));
  } else if (options.csv) {
    out << api::SweepCsv(sweep);
    err << SweepSummary(sweep);  // keeps the CSV a plain table
  } else {
    out << SweepTable(sweep);
  }
  out.flush();
  return done.outcome.withinLimits == 0 ? kExitStopped : kExitCompleted;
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

  auto prepared = api::PrepareRun(options);
  if (const auto* problem = std::get_if<std::string>(&prepared)) {
    err << "velmora-calc: " << *problem << '\n';
    return kExitUsage;
  }
  auto& run = std::get<api::DesignRun>(prepared);
  const RunEnd end = api::Execute(run);
  for (const auto& warning : run.warnings) err << "velmora-calc: warning: " << warning << '\n';
  // The plot and the report file are written before the printed results, so
  // that a file that cannot be written leaves stdout empty as every other
  // failure does.
  if (options.plot) {
    if (api::CanPlot(run)) {
      if (const auto failure = WriteWholeFile(PathFromUtf8(*options.plot), api::DesignPlot(run))) {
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
