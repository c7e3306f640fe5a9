#pragma once
// The command line of velmora-calc.

#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "RunRequest.h"
#include "SweepRun.h"

namespace velmora::cli {

// Texts are UTF-8 as they come from the command line: --db, --core,
// --rings, --set KEY=VALUE and the design file make the run's request, and
// "off" turns a limit of the sweep's options off.
struct Options : api::RunRequest, api::SweepOptions {
  bool json = false;
  std::optional<std::string> plot;    // SVG file of the calculated design
  std::optional<std::string> report;  // its report, PDF or HTML

  // --sweep: every core × material × stack (× frequency × ripple) instead of
  // one design.
  bool sweep = false;
  bool csv = false;
};

inline constexpr int kExitCompleted = 0;
inline constexpr int kExitStopped = 1;
inline constexpr int kExitUsage = 2;

// The options, or the exit status when the program ends here: 0 after --help
// (printed to `out`), 2 after a usage error (explained on `err`). `args`
// excludes the program name.
std::variant<Options, int> ParseOptions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace velmora::cli
