/*
 * Turns a RunRequest into a prepared DesignRun, or into the text of the first step that failed.
 * PrepareRun reads the design through ReadDesign, applies --core and --rings, refuses an unknown
 * set material, reads the database through ReadDatabase and lets ChooseRunCore pick the core. Each
 * step returns early with its message. SetKeys and SetKeyProblem check set keys, which ApplySets
 * takes as known.
 */
#include "RunRequest.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "DesignFile.h"
#include "Encoding.h"
#include "Materials.h"
#include "NumberText.h"

namespace velmora::api {

namespace {

// Only regular files are read: a device or a FIFO would never end or never
// begin.
std::string ReadProblem(const std::string& what, const std::string& file, const ReadError& error) {
  if (error.kind == ReadError::Kind::NotRegular) return "the " + what + " " + Quoted(file) + " is not a regular file";
  if (error.kind == ReadError::Kind::TooLarge)
    return "the " + what + " " + Quoted(file) + " is larger than " +
           FormatInt(static_cast<long long>(error.limit >> 20)) + " MiB (" +
           FormatInt(static_cast<long long>(error.limit)) + " bytes) and is not read";
  return "cannot read the " + what + " " + Quoted(file) + ": " + error.reason;
}

bool SetsKey(const RunRequest& request, std::string_view key) {
  // True when any set names the key, whatever its value and however often it appears.
  return std::any_of(request.sets.begin(), request.sets.end(), [&](const auto& set) { return set.first == key; });
}

}  // namespace

std::string SetKeys() {
  std::string list;
  for (const auto keys : {DesignFileKeys(), OptionKeys()})
    for (const std::string_view key : keys) list.append(list.empty() ? "" : ", ").append(key);
  return list;
}

std::optional<std::string> SetKeyProblem(std::string_view key, bool sweep) {
  const auto known = [&] {
    for (const auto keys : {DesignFileKeys(), OptionKeys()})
      if (std::find(keys.begin(), keys.end(), key) != keys.end()) return true;
    return false;
  };
  if (!known()) return "--set: \"" + std::string(key) + "\" is no key of a design file; the keys are " + SetKeys();
  // The sweep goes over every core, material and stack itself.
  if (sweep && (key == "core" || key == "mater" || key == "rings"))
    return "--set " + std::string(key) +
           ": --sweep calculates every core, material and stack; choose them with --db, --materials and --max-rings";
  return std::nullopt;
}

std::variant<DesignInputs, std::string> ReadDesign(const RunRequest& request) {
  DesignInputs inputs = StartingDesign();
  ReadError error{};
  // The design file is read before the sets, so a set overrides the file's value.
  if (request.design && !ReadDesignFile(PathFromUtf8(*request.design), inputs, &error))
    return ReadProblem("design file", *request.design, error);
  if (auto problem = ApplySets(request.sets, inputs)) return *problem;
  return inputs;
}

std::variant<CoreDatabase, std::string> ReadDatabase(const RunRequest& request, std::vector<std::string>& warnings) {
  // Load would want write access; the tool only reads the database.
  CoreDatabase db{PathFromUtf8(request.db)};
  bool steady = true;
  // A read that kept changing still succeeds and is used; steady only adds the warning.
  if (ReadError error{}; !db.Read(&error, &steady)) return ReadProblem("core database", request.db, error);
  if (!steady)
    warnings.push_back("the core database " + Quoted(request.db) +
                       " kept changing while it was read: another program is writing it, and the cores read may "
                       "be incomplete");
  // Checked after reading, since it looks at the text that was read.
  if (auto problem = UnusableDatabase(db, request.db)) return *problem;
  return db;
}

std::variant<DesignRun, std::string> PrepareRun(const RunRequest& request) {
  DesignRun run;
  auto design = ReadDesign(request);
  if (const auto* problem = std::get_if<std::string>(&design)) return *problem;
  run.inputs = std::move(std::get<DesignInputs>(design));
  // --core and --rings come after every set, so --core wins over a "--set core".
  if (request.core) {
    auto name = Cp1251FromUtf8(*request.core);
    if (!name) return "--core: the name holds a character that Windows-1251 cannot show";
    run.inputs.core = std::move(*name);
  }
  if (request.rings) run.inputs.rings = *request.rings;
  // Only a material the user set is refused here, and before the database is read; a design file's
  // unknown material falls back in ChooseRunCore with a warning.
  if (SetsKey(request, "mater") && FindMaterial(run.inputs.mater) == nullptr) return UnknownMaterial(run.inputs.mater);

  auto read = ReadDatabase(request, run.warnings);
  if (const auto* problem = std::get_if<std::string>(&read)) return *problem;
  const auto& db = std::get<CoreDatabase>(read);

  // --core takes precedence in naming the option. With neither, the name comes from the design
  // file or the starting design and may fall back.
  const char* coreOption = request.core ? "--core" : SetsKey(request, "core") ? "--set core" : nullptr;
  if (auto problem = ChooseRunCore(run, db, request.db, coreOption)) return *problem;
  return run;
}

}  // namespace velmora::api
