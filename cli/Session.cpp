#include "Session.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "CoreChoice.h"
#include "DesignFile.h"
#include "Encoding.h"
#include "Materials.h"
#include "NumberText.h"
#include "TextCompare.h"

namespace velmora::cli {

namespace {

class Recorder : public CalcObserver {
 public:
  explicit Recorder(DesignRun& run) : run_(run) {}
  void Notice(const Message& message) override { run_.notices.push_back(message); }
  void Stop(StopKind kind, const Message& message, Refresh) override { run_.stop = StopReport{kind, message}; }

 private:
  DesignRun& run_;
};

std::string Quoted(const std::string& utf8) {
  return "\"" + utf8 + "\"";
}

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

// "-8, -18, ..., МП140": the texts by which a design names its material.
std::string MaterialMarks() {
  std::string marks;
  for (const CoreMaterial& row : MaterialCatalogue())
    marks.append(marks.empty() ? "" : ", ").append(Utf8FromCp1251(row.matchKey));
  return marks;
}

// "\"a\", \"b\"" from Windows-1251 names.
std::string QuotedList(const std::vector<std::string>& cp1251) {
  std::string list;
  for (const std::string& name : cp1251) list.append(list.empty() ? "" : ", ").append(Quoted(Utf8FromCp1251(name)));
  return list;
}

bool SetsKey(const Options& options, std::string_view key) {
  return std::any_of(options.sets.begin(), options.sets.end(), [&](const auto& set) { return set.first == key; });
}

// A name given on the command line is the user's own choice: one that matches
// nothing is refused with the nearest names, where a design file's name falls
// back as in the window.
std::string UnknownCore(const char* option, const Options& options, const std::vector<std::string>& sorted,
                        const std::string& wanted) {
  std::string problem = std::string(option) + ": no core name in " + Quoted(options.db) + " begins with " +
                        Quoted(Utf8FromCp1251(wanted));
  if (sorted.empty()) return problem + "; it lists no cores";
  return problem + "; the nearest are " + QuotedList(ClosestNames(sorted, wanted, 5));
}

std::string UnknownMaterial(const std::string& wanted) {
  std::vector<std::string> names;
  for (const CoreMaterial& row : MaterialCatalogue()) names.emplace_back(row.displayName);
  return "--set mater: no material of the catalogue matches " + Quoted(Utf8FromCp1251(wanted)) + "; the nearest are " +
         QuotedList(ClosestNames(names, wanted, 3)) + "; a material is named by a text that holds one of " +
         MaterialMarks();
}

}  // namespace

DesignInputs StartingDesign() {
  DesignInputs inputs;
  inputs.core = "T106";
  return inputs;
}

std::variant<DesignInputs, std::string> ReadDesign(const Options& options) {
  DesignInputs inputs = StartingDesign();
  ReadError error{};
  if (options.design && !ReadDesignFile(std::filesystem::path(*options.design), inputs, &error))
    return ReadProblem("design file", *options.design, error);
  for (const auto& [key, value] : options.sets) {
    const auto text = Cp1251FromUtf8(value);
    if (!text) return "--set " + key + ": " + Quoted(value) + " holds a character that Windows-1251 cannot show";
    SetDesignValue(key, *text, inputs);  // the keys were checked with the options
  }
  return inputs;
}

std::variant<CoreDatabase, std::string> ReadDatabase(const Options& options, std::vector<std::string>& warnings) {
  // Load would want write access; the tool only reads the database.
  CoreDatabase db{std::filesystem::path(options.db)};
  bool steady = true;
  if (ReadError error{}; !db.Read(&error, &steady)) return ReadProblem("core database", options.db, error);
  if (!steady)
    warnings.push_back("the core database " + Quoted(options.db) +
                       " kept changing while it was read: another program is writing it, and the cores read may "
                       "be incomplete");
  // Its names would come out garbled and match no name given, as in the window,
  // which lists none of them.
  if (const UnicodeForm form = DetectUnicodeForm(db.Text()); form != UnicodeForm::None)
    return "the core database " + Quoted(options.db) + " is " + (form == UnicodeForm::Utf16 ? "UTF-16" : "UTF-8") +
           " text, not Windows-1251, and is not used: save it as Windows-1251";
  return db;
}

std::variant<DesignRun, std::string> PrepareRun(const Options& options) {
  DesignRun run;
  auto design = ReadDesign(options);
  if (const auto* problem = std::get_if<std::string>(&design)) return *problem;
  run.inputs = std::move(std::get<DesignInputs>(design));
  if (options.core) {
    auto name = Cp1251FromUtf8(*options.core);
    if (!name) return "--core: the name holds a character that Windows-1251 cannot show";
    run.inputs.core = std::move(*name);
  }
  if (options.rings) run.inputs.rings = *options.rings;
  if (SetsKey(options, "mater") && FindMaterial(run.inputs.mater) == nullptr) return UnknownMaterial(run.inputs.mater);

  auto read = ReadDatabase(options, run.warnings);
  if (const auto* problem = std::get_if<std::string>(&read)) return *problem;
  const auto& db = std::get<CoreDatabase>(read);

  const auto sorted = SortedCoreNames(db);
  const auto chosen = ChooseCore(sorted, run.inputs.core);
  const char* coreOption = options.core ? "--core" : SetsKey(options, "core") ? "--set core" : nullptr;
  if (coreOption != nullptr && (!chosen || !StartsWithIgnoringCase(sorted[*chosen], run.inputs.core)))
    return UnknownCore(coreOption, options, sorted, run.inputs.core);
  if (!chosen)
    return "no core selected: no name in " + Quoted(options.db) + " begins with " +
           Quoted(Utf8FromCp1251(run.inputs.core)) + " and it has fewer than seven cores";

  // The result texts start empty and the resistance unit has no text yet.
  for (const int id : BlankedControls()) run.texts[id];
  run.texts[ctl::kRwUnit];
  // The window falls back without a word; the tool says so.
  if (!StartsWithIgnoringCase(sorted[*chosen], run.inputs.core))
    run.warnings.push_back("no core name in " + Quoted(options.db) + " begins with " +
                           Quoted(Utf8FromCp1251(run.inputs.core)) + ": calculated on " +
                           Quoted(Utf8FromCp1251(sorted[*chosen])) + ", the seventh of the list, as the window does");
  if (FindMaterial(run.inputs.mater) == nullptr)
    run.warnings.push_back("no material of the catalogue matches " + Quoted(Utf8FromCp1251(run.inputs.mater)) +
                           ": calculated with " + Quoted(Utf8FromCp1251(run.material.row->displayName)) +
                           ", as the window does when it has loaded no other material; a material is named by one "
                           "of " +
                           MaterialMarks());
  // As choosing the core in the window's list.
  run.inputs.core = sorted[*chosen];
  db.ReadRing(run.inputs.core, run.texts, run.core);
  return run;
}

RunEnd Execute(DesignRun& run) {
  Recorder recorder(run);
  const RunEnd end =
      RunCalculation(run.inputs, run.core, run.material, run.results, run.texts, run.presentation, recorder);
  run.end = end;
  // The window shows it in the temperature row's tooltip; the tool says so.
  if (const std::string aging = AgingWarning(run.results); end.Completed() && !aging.empty())
    run.warnings.push_back(Utf8FromCp1251(aging));
  return end;
}

}  // namespace velmora::cli
