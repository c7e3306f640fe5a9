#pragma once
// One calculation of velmora-calc: the design and core set up as the window
// sets them up, the run, and everything it produced.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Calculation.h"
#include "CoreDatabase.h"
#include "Options.h"
#include "Presentation.h"

namespace velmora::cli {

struct StopReport {
  StopKind kind;
  Message message;
};

// Model texts are Windows-1251, as in the window.
struct DesignRun {
  DesignInputs inputs;  // core holds the chosen core's name
  CoreGeometry core;
  WorkingMaterial material;
  DesignResults results;
  ControlTexts texts;  // result texts, unit labels and core fields
  PresentationState presentation;
  std::vector<std::string>
      warnings;  // UTF-8: a design file's core or material that matched nothing, iron powder that ages
  std::vector<Message> notices;
  std::optional<StopReport> stop;  // set when the run stopped
  RunEnd end;                      // where the run ended
};

// The window's starting design: its built-in values and the core "T106".
DesignInputs StartingDesign();

// The design file if any, else the starting design, with the values of --set;
// --core and --rings are not applied. On failure: the reason for stderr
// (UTF-8).
std::variant<DesignInputs, std::string> ReadDesign(const Options& options);

// The database of --db, read-only, read again while another program writes
// it, and with a warning (UTF-8) when it still changes after
// CoreDatabase::kWait. On failure: the reason for stderr (UTF-8).
std::variant<CoreDatabase, std::string> ReadDatabase(const Options& options, std::vector<std::string>& warnings);

// Reads the database (read-only), the design file if any, applies --core and
// --rings and chooses the core. On failure: the reason for stderr (UTF-8),
// among them a core (--core, --set core) or a material (--set mater) named on
// the command line that matches nothing; a design file's names fall back as
// in the window, with a warning.
std::variant<DesignRun, std::string> PrepareRun(const Options& options);

// Runs the calculation with its presentation and records the messages; a
// completed run of iron powder at a temperature where it ages adds its
// warning.
RunEnd Execute(DesignRun& run);

}  // namespace velmora::cli
