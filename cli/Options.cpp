#include "Options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ostream>

namespace velmora::cli {

std::variant<Options, int> ParseOptions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  std::string core;
  std::string design;
  CLI::App app{"Calculates one choke design as the Velmora window does and prints its results.", "velmora-calc"};
  app.add_option("--db", options.db, "ring-core database")->type_name("FILE")->capture_default_str();
  auto* coreOption =
      app.add_option("--core", core,
                     "core to use instead of the design's: the first name beginning with it, ignoring case")
          ->type_name("NAME");
  app.add_option("--rings", options.rings, "number of rings in the stack")
      ->type_name("N")
      ->capture_default_str()
      ->check(
          [](const std::string& text) {
            const bool digits =
                !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
            return digits ? std::string() : std::string("digits only");
          },
          "");
  app.add_flag("--json", options.json, "print one JSON object instead of the labelled results");
  auto* designOption =
      app.add_option("DESIGN", design, "design file (.sav or Velmora.ini); default: the built-in starting values")
          ->type_name("FILE");

  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    return app.exit(e, out, err) == 0 ? kExitCompleted : kExitUsage;
  }
  if (coreOption->count() > 0) options.core = core;
  if (designOption->count() > 0) options.design = design;
  return options;
}

}  // namespace velmora::cli
