#pragma once
// One calculation of velmora-calc: its design file and database read as the
// command line names them, and the run prepared on them (api's DesignRun).

#include <string>
#include <variant>
#include <vector>

#include "CoreDatabase.h"
#include "DesignRun.h"
#include "Options.h"

namespace velmora::cli {

using api::DesignRun;
using api::Execute;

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

}  // namespace velmora::cli
