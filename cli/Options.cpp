#include "Options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>
#include <ostream>

namespace velmora::cli {

namespace {

// "a,,b," gives {"a", "b"}: empty parts would match every material.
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

}  // namespace

std::variant<Options, int> ParseOptions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  std::string core;
  std::string design;
  std::string plot;
  std::string report;
  std::string materials;
  CLI::App app{
      "Calculates one choke design as the Velmora window does and prints its results, or with --sweep ranks "
      "every core, material and stack of the database for the design.",
      "velmora-calc"};
  app.add_option("--db", options.db, "ring-core database")->type_name("FILE")->capture_default_str();
  auto* coreOption =
      app.add_option("--core", core,
                     "core to use instead of the design's: the first name beginning with it, ignoring case")
          ->type_name("NAME");
  // The text of the window's stack field, converted and checked as the window
  // does it.
  auto* ringsOption =
      app.add_option("--rings", options.rings, "number of rings in the stack")->type_name("N")->capture_default_str();
  auto* jsonOption = app.add_flag("--json", options.json, "print one JSON object instead of the labelled results");
  auto* plotOption =
      app.add_option("--plot", plot, "also write the design's inductance and permeability curves as an SVG file")
          ->type_name("FILE.svg");
  auto* reportOption =
      app.add_option("--report", report,
                     "also write the design's report for printing: a PDF file, or an HTML page for a name ending "
                     "in .html")
          ->type_name("FILE.pdf");

  auto* sweepOption =
      app.add_flag("--sweep", options.sweep, "calculate every core x material x stack and rank the completed designs");
  auto* materialsOption =
      app.add_option("--materials", materials,
                     "sweep only the materials whose names contain one of these comma-separated texts")
          ->type_name("TEXTS");
  auto* maxRingsOption = app.add_option("--max-rings", options.maxRings, "sweep stacks of 1 to N rings")
                             ->type_name("N")
                             ->capture_default_str()
                             ->check(CLI::Range(1, 100));
  static const std::map<std::string, RankBy> kSorts = {
      {"Ptot", RankBy::Ptot}, {"dT", RankBy::dT}, {"volume", RankBy::volume}, {"N", RankBy::N}};
  std::string sort = "Ptot";
  auto* sortOption =
      app.add_option("--sort", sort, "rank by total loss, temperature rise, wound volume or turns, smallest first")
          ->type_name("Ptot|dT|volume|N")
          ->capture_default_str()
          ->check([](const std::string& text) { return kSorts.contains(text) ? "" : "Ptot, dT, volume or N"; }, "");
  auto* topOption = app.add_option("--top", options.top, "print the first N designs (0: all)")
                        ->type_name("N")
                        ->capture_default_str()
                        ->check(CLI::NonNegativeNumber);
  auto* csvOption = app.add_flag("--csv", options.csv, "print the ranking as CSV");
  auto* designOption =
      app.add_option("DESIGN", design, "design file (.sav or Velmora.ini); default: the built-in starting values")
          ->type_name("FILE");

  // One design, or all of them.
  sweepOption->excludes(coreOption)->excludes(ringsOption)->excludes(plotOption)->excludes(reportOption);
  for (auto* option : {materialsOption, maxRingsOption, sortOption, topOption, csvOption}) option->needs(sweepOption);
  csvOption->excludes(jsonOption);

  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    return app.exit(e, out, err) == 0 ? kExitCompleted : kExitUsage;
  }
  if (coreOption->count() > 0) options.core = core;
  if (designOption->count() > 0) options.design = design;
  if (plotOption->count() > 0) options.plot = plot;
  if (reportOption->count() > 0) options.report = report;
  options.sort = kSorts.at(sort);
  if (materialsOption->count() > 0) {
    options.materials = SplitList(materials);
    if (options.materials.empty()) {
      err << "--materials: no material text given\n";
      return kExitUsage;
    }
  }
  return options;
}

}  // namespace velmora::cli
