/*
 * Builds one run from the command line: first the design inputs (the design file or the starting
 * design, then --set), then the --core and --rings values, then the read-only database and the
 * core chosen in it. Each step returns either its value or a text for stderr, and the first
 * failure ends PrepareRun. One helper words a read failure of either file from its ReadError kind.
 */
#include "Session.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "DesignFile.h"
#include "Encoding.h"
#include "Materials.h"
#include "NumberText.h"

namespace velmora::cli {

namespace {

using api::Quoted;

// Only regular files are read: a device or a FIFO would never end or never
// begin.
std::string ReadProblem(const std::string& what, const std::string& file, const ReadError& error) {
  if (error.kind == ReadError::Kind::NotRegular) return "the " + what + " " + Quoted(file) + " is not a regular file";
  // The limit is shown in MiB by a right shift of 20, so 8388608 gives "8 MiB (8388608 bytes)"; a
  // limit that is not a whole number of MiB rounds down.
  if (error.kind == ReadError::Kind::TooLarge)
    return "the " + what + " " + Quoted(file) + " is larger than " +
           FormatInt(static_cast<long long>(error.limit >> 20)) + " MiB (" +
           FormatInt(static_cast<long long>(error.limit)) + " bytes) and is not read";
  return "cannot read the " + what + " " + Quoted(file) + ": " + error.reason;
}

bool SetsKey(const Options& options, std::string_view key) {
  return std::any_of(options.sets.begin(), options.sets.end(), [&](const auto& set) { return set.first == key; });
}

}  // namespace

std::variant<DesignInputs, std::string> ReadDesign(const Options& options) {
  DesignInputs inputs = api::StartingDesign();
  ReadError error{};
  // A design file's failure is reported before any --set is applied; the --set values are applied
  // after the file is read.
  if (options.design && !ReadDesignFile(PathFromUtf8(*options.design), inputs, &error))
    return ReadProblem("design file", *options.design, error);
  if (auto problem = api::ApplySets(options.sets, inputs)) return *problem;
  return inputs;
}

std::variant<CoreDatabase, std::string> ReadDatabase(const Options& options, std::vector<std::string>& warnings) {
  // Load would want write access; the tool only reads the database.
  CoreDatabase db{PathFromUtf8(options.db)};
  bool steady = true;
  if (ReadError error{}; !db.Read(&error, &steady)) return ReadProblem("core database", options.db, error);
  if (!steady)
    warnings.push_back("the core database " + Quoted(options.db) +
                       " kept changing while it was read: another program is writing it, and the cores read may "
                       "be incomplete");
  if (auto problem = api::UnusableDatabase(db, options.db)) return *problem;
  return db;
}

std::variant<DesignRun, std::string> PrepareRun(const Options& options) {
  DesignRun run;
  auto design = ReadDesign(options);
  if (const auto* problem = std::get_if<std::string>(&design)) return *problem;
  run.inputs = std::move(std::get<DesignInputs>(design));
  if (options.core) {
    auto name = Cp1251FromUtf8(*options.core);
    // The design's names are held in Windows-1251, so a UTF-8 name with a character outside that
    // code page is refused rather than altered.
    if (!name) return "--core: the name holds a character that Windows-1251 cannot show";
    run.inputs.core = std::move(*name);
  }
  if (options.rings) run.inputs.rings = *options.rings;
  // Only a material named by --set is checked here, and this happens before the database is read;
  // an unknown material from a design file is not refused at this point.
  if (SetsKey(options, "mater") && FindMaterial(run.inputs.mater) == nullptr)
    return api::UnknownMaterial(run.inputs.mater);

  auto read = ReadDatabase(options, run.warnings);
  if (const auto* problem = std::get_if<std::string>(&read)) return *problem;
  const auto& db = std::get<CoreDatabase>(read);

  // Tells ChooseRunCore which option named the core, with --core taking precedence over --set
  // core, and passes nullptr when the name came from the design file or the starting design.
  const char* coreOption = options.core ? "--core" : SetsKey(options, "core") ? "--set core" : nullptr;
  if (auto problem = api::ChooseRunCore(run, db, options.db, coreOption)) return *problem;
  return run;
}

}  // namespace velmora::cli
