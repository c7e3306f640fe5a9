#pragma once
// One calculation as velmora-calc asks for it: its design file and database
// read through storage as the request names them (files on the disk, or the
// page's store), and the run prepared on them (DesignRun).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "CoreDatabase.h"
#include "DesignRun.h"

namespace velmora::api {

// Texts are UTF-8, as the command line and the page give them.
struct RunRequest {
  std::string db = "BaseRingCores.txt";
  std::optional<std::string> core;   // overrides the design's core name
  std::optional<std::string> rings;  // the text of the window's stack field; overrides the design's stack
  // Design-file keys and their values in the order given, taken after the
  // design file and before `core` and `rings`.
  std::vector<std::pair<std::string, std::string>> sets;
  std::optional<std::string> design;  // the design file; none: the starting design
};

// "core, mater, ..., rings, ALtol, ..., tsw": the keys a set takes, in file
// order, the calculation options last.
std::string SetKeys();

// Why `key` cannot be set (as "--set KEY=VALUE" says it): no key of a design
// file, or, for a sweep, one that the sweep goes over itself. nullopt: it can.
std::optional<std::string> SetKeyProblem(std::string_view key, bool sweep);

// The design file if any, else the starting design, with the values of
// `sets`; `core` and `rings` are not applied. On failure: the reason
// (UTF-8).
std::variant<DesignInputs, std::string> ReadDesign(const RunRequest& request);

// The database of `db`, read-only, read again while another program writes
// it, and with a warning (UTF-8) when it still changes after
// CoreDatabase::kWait. On failure: the reason (UTF-8).
std::variant<CoreDatabase, std::string> ReadDatabase(const RunRequest& request, std::vector<std::string>& warnings);

// Reads the database (read-only), the design file if any, applies `core` and
// `rings` and chooses the core. On failure: the reason (UTF-8), among them a
// core (`core`, a set "core") or a material (a set "mater") asked for that
// matches nothing; a design file's names fall back as in the window, with a
// warning.
std::variant<DesignRun, std::string> PrepareRun(const RunRequest& request);

}  // namespace velmora::api
