/*
 * Turns velmora-calc's arguments into Options with CLI11, then converts and checks the texts CLI11
 * only collected. Each option is read into a local string or an Options field. Optional fields are
 * filled after parsing, and only for options that were given. The sweep-only options are tied to
 * --sweep, and the one-design options are refused with it. The texts of --set, --freq, --ripple
 * and the limits are checked by api helpers after CLI11 has accepted the command line, and the
 * first problem ends the parse with its reason on err.
 */
#include "Options.h"

#include <CLI/CLI.hpp>
#include <map>
#include <optional>
#include <ostream>
#include <string_view>
#include <tuple>

namespace velmora::cli {

// Returns the filled Options or an exit code. The code is kExitCompleted when CLI11 ends the run
// with status 0, as it does for help, and kExitUsage for any refused argument.
std::variant<Options, int> ParseOptions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  // These locals stand in for optional fields: they are copied only when their option's count() is
  // above zero, so an option given as an empty text still counts as given.
  std::string core;
  std::string design;
  std::string plot;
  std::string report;
  std::string materials;
  CLI::App app{
      "Calculates one choke design as the Velmora window does and prints its results, or with --sweep ranks "
      "every core, material and stack of the database for the design, over ranges of frequency and ripple if "
      "asked.",
      "velmora-calc"};
  // Wide enough that every option shorter than the column stands two spaces
  // from its description: the manual page is made from this text and reads a
  // single space as part of the option.
  app.get_formatter()->column_width(34);
  // capture_default_str shows the field's initial value as the default in the help text.
  app.add_option("--db", options.db, "ring-core database")->type_name("FILE")->capture_default_str();
  auto* coreOption =
      app.add_option("--core", core,
                     "core to use instead of the design's: the first name beginning with it, ignoring case; "
                     "refused when none does")
          ->type_name("NAME");
  // The text of the window's stack field, converted and checked as the window
  // does it.
  std::string rings;
  auto* ringsOption =
      app.add_option("--rings", rings, "number of rings in the stack instead of the design's")->type_name("N");
  // Every --set is kept in the order given; each is split into key and value after parsing.
  std::vector<std::string> sets;
  auto* setOption = app.add_option("--set", sets,
                                   "set one value of the design as a line of its design file would, after the file "
                                   "and before --core and --rings; repeatable, the last of a key counts. Keys: " +
                                       api::SetKeys())
                        ->type_name("KEY=VALUE")
                        ->allow_extra_args(false);  // one KEY=VALUE each, so a design file after it stays one
  auto* jsonOption = app.add_flag("--json", options.json, "print one JSON object instead of the labelled results");
  auto* plotOption =
      app.add_option("--plot", plot,
                     "also write the design's inductance and permeability curves as an SVG file; an existing file "
                     "is replaced only when it is an SVG image")
          ->type_name("FILE.svg");
  auto* reportOption =
      app.add_option("--report", report,
                     "also write the design's report for printing: a PDF file, or an HTML page for a name ending "
                     "in .html; an existing file is replaced only when it is of that kind")
          ->type_name("FILE.pdf");

  auto* sweepOption =
      app.add_flag("--sweep", options.sweep, "calculate every core x material x stack and rank the completed designs");
  auto* materialsOption =
      app.add_option("--materials", materials,
                     "sweep only the materials whose names contain one of these comma-separated texts")
          ->type_name("TEXTS");
  // The range check refuses values outside 1 to kMaxRings while parsing, so nothing below checks
  // them again.
  auto* maxRingsOption = app.add_option("--max-rings", options.maxRings, "sweep stacks of 1 to N rings")
                             ->type_name("N")
                             ->capture_default_str()
                             ->check(CLI::Range(1, kMaxRings));
  // Maps each --sort text to its RankBy. The check on --sort accepts only these keys, which is why
  // kSorts.at below cannot throw.
  static const std::map<std::string, RankBy> kSorts = {{"Ptot", RankBy::Ptot},
                                                       {"dT", RankBy::dT},
                                                       {"volume", RankBy::volume},
                                                       {"N", RankBy::N},
                                                       {"Pconv", RankBy::Pconv}};
  std::string sort = "Ptot";
  auto* sortOption =
      app.add_option("--sort", sort,
                     "rank by total loss, temperature rise, wound volume, turns or the converter's loss (Pconv: "
                     "needs the switching loss, tsw > 0), smallest first")
          ->type_name("Ptot|dT|volume|N|Pconv")
          ->capture_default_str()
          ->check([](const std::string& text) { return kSorts.contains(text) ? "" : "Ptot, dT, volume, N or Pconv"; },
                  "");
  // CLI::NonNegativeNumber refuses negative counts; 0 is passed on unchanged.
  auto* topOption =
      app.add_option("--top", options.top, "print the first N designs (0: all, for a sweep of at most 1000000 designs)")
          ->type_name("N")
          ->capture_default_str()
          ->check(CLI::NonNegativeNumber);
  auto* csvOption = app.add_flag("--csv", options.csv, "print the ranking as CSV");
  std::string frequency, ripple;
  auto* frequencyOption =
      app.add_option("--freq", frequency, "sweep the switching frequency from FROM to TO kHz in steps of STEP")
          ->type_name("FROM:TO:STEP");
  auto* rippleOption = app.add_option("--ripple", ripple, "sweep the current ripple from FROM to TO % in steps of STEP")
                           ->type_name("FROM:TO:STEP");
  // Binds one limit option to the Options field it fills. value is a reference, so assigning
  // limit.value after parsing writes straight into options. text keeps the raw argument, a number
  // or "off", until api::ParseLimit reads it.
  struct Limit {
    const char* name;
    const char* help;
    std::optional<double>& value;
    std::string text;
    CLI::Option* option = nullptr;
  };
  Limit limits[] = {
      {"--max-dT",
       "rank only the designs whose temperature rise is at most X degrees (default: off)",
       options.maxDT,
       {}},
      {"--max-od",
       "rank only the designs whose wound outer diameter is at most X mm (default: off)",
       options.maxOD,
       {}},
      {"--min-mu",
       "rank only the designs that keep at least X % of the initial permeability at the bias (default: 50)",
       options.minMu,
       {}},
      {"--max-fill", "rank only the designs whose window fill is at most X (default: 0.4)", options.maxFill, {}},
      {"--min-lpk",
       "rank only the designs whose inductance at the peak current, on the least AL when ALtol is set, is at least "
       "X % of the required one (default: off)",
       options.minLpk,
       {}},
      {"--max-tw", "rank only the designs whose winding is at most X degrees C hot (default: 120)", options.maxTw, {}},
      // Not a limit, but given as one.
      {"--band",
       "rank the designs whose loss is within X % of the least by wound volume, smallest first (default: 2)",
       options.band,
       {}},
  };
  // Every limit's help gets the same "off" note appended, and each takes its text as given,
  // unchecked by CLI11.
  for (Limit& limit : limits)
    limit.option =
        app.add_option(limit.name, limit.text, std::string(limit.help) + "; off: no limit")->type_name("X|off");
  // IsMember allows only "on" or "off", so the comparison with "on" further down decides the flag.
  std::string ironBelowAging = "on";
  auto* ironOption = app.add_option("--iron-below-aging", ironBelowAging,
                                    "rank only the iron-powder designs whose winding stays below the binder's ageing "
                                    "temperature, 85 degrees C (default: on)")
                         ->type_name("on|off")
                         ->check(CLI::IsMember({"on", "off"}));
  auto* paretoOption = app.add_flag("--pareto", options.pareto,
                                    "print only the designs that no other beats on both total loss and wound volume");
  auto* designOption =
      app.add_option("DESIGN", design, "design file (.sav or Velmora.ini); default: the built-in starting values")
          ->type_name("FILE");

  // One design, or all of them.
  sweepOption->excludes(coreOption)->excludes(ringsOption)->excludes(plotOption)->excludes(reportOption);
  // needs makes CLI11 refuse each of these options when --sweep is absent, so they cannot silently
  // do nothing on a single design.
  for (auto* option : {materialsOption, maxRingsOption, sortOption, topOption, csvOption, frequencyOption, rippleOption,
                       paretoOption, ironOption})
    option->needs(sweepOption);
  for (Limit& limit : limits) limit.option->needs(sweepOption);
  // Only one output format can be chosen beside the labelled text.
  csvOption->excludes(jsonOption);

  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // Parse errors, and help requests, arrive as CLI::ParseError; app.exit prints its message to out
  // or err and returns the status.
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    return app.exit(e, out, err) == 0 ? kExitCompleted : kExitUsage;
  }
  if (coreOption->count() > 0) options.core = core;
  if (ringsOption->count() > 0) options.rings = rings;
  // Each text is split at its first '=', so the value may itself hold '='. For example, "a=b=c"
  // gives key "a" and value "b=c". A text without '=' is refused.
  if (setOption->count() > 0) {
    for (const std::string& text : sets) {
      const std::size_t equals = text.find('=');
      if (equals == std::string::npos) {
        err << "--set: \"" << text << "\" is not KEY=VALUE\n";
        return kExitUsage;
      }
      std::string key = text.substr(0, equals);
      // The key is checked for the mode, sweep or single design, and any reason is printed as it
      // is.
      if (const auto problem = api::SetKeyProblem(key, options.sweep)) {
        err << *problem << '\n';
        return kExitUsage;
      }
      options.sets.emplace_back(std::move(key), text.substr(equals + 1));
    }
  }
  if (designOption->count() > 0) options.design = design;
  if (plotOption->count() > 0) options.plot = plot;
  if (reportOption->count() > 0) options.report = report;
  // Cannot throw: the --sort check already refused every text that is not a key of kSorts.
  options.sort = kSorts.at(sort);
  options.ironBelowAging = ironBelowAging == "on";
  // The --materials text is split by api::SplitList; a text that gives no entries is refused
  // rather than sweeping no materials.
  if (materialsOption->count() > 0) {
    options.materials = api::SplitList(materials);
    if (options.materials.empty()) {
      err << "--materials: no material text given\n";
      return kExitUsage;
    }
  }
  // --freq and --ripple share one path: the text is parsed as FROM:TO:STEP, and any problem is
  // printed after the option's name.
  for (auto [option, text, range] : {std::tuple(frequencyOption, &frequency, &options.frequency),
                                     std::tuple(rippleOption, &ripple, &options.ripple)}) {
    if (option->count() == 0) continue;
    auto parsed = api::ParseRange(*text);
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
      err << option->get_name() << ": " << *problem << '\n';
      return kExitUsage;
    }
    *range = std::get<SearchRange>(parsed);
  }
  // Only limits that were given are parsed; the others keep the values Options starts with.
  // ParseLimit yields an optional number, so an "off" written here can clear a default.
  for (Limit& limit : limits) {
    if (limit.option->count() == 0) continue;
    auto parsed = api::ParseLimit(limit.text);
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
      err << limit.name << ": " << *problem << '\n';
      return kExitUsage;
    }
    limit.value = std::get<std::optional<double>>(parsed);
  }
  // Reached only when every conversion succeeded, so the caller never sees a half-filled Options.
  return options;
}

}  // namespace velmora::cli
