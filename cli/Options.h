#pragma once
// The command line of velmora-calc.

#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Search.h"

namespace velmora::cli {

// Texts are UTF-8 as they come from the command line.
struct Options {
  std::string db = "BaseRingCores.txt";
  std::optional<std::string> core;   // overrides the design's core name
  std::optional<std::string> rings;  // the text of the window's stack field; overrides the design's stack
  // --set KEY=VALUE in the order given: design-file keys and their values,
  // taken after the design file and before --core and --rings.
  std::vector<std::pair<std::string, std::string>> sets;
  bool json = false;
  std::optional<std::string> design;
  std::optional<std::string> plot;    // SVG file of the calculated design
  std::optional<std::string> report;  // its report, PDF or HTML

  // --sweep: every core × material × stack (× frequency × ripple) instead of
  // one design.
  bool sweep = false;
  std::vector<std::string> materials;  // parts of display names; empty: all
  int maxRings = 3;
  std::optional<SearchRange> frequency;  // kHz
  std::optional<SearchRange> ripple;     // %
  // The limits; "off" on the command line turns one off.
  std::optional<double> maxDT, maxOD, minMu = 50, maxFill = 0.40, minLpk, maxTw = 120;
  bool ironBelowAging = true;
  std::optional<double> band = kDefaultBand;  // %: near-equal losses ranked by wound volume
  bool pareto = false;
  RankBy sort = RankBy::Ptot;
  int top = 20;  // 0: every completed design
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
