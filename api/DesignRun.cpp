/*
 * Sets up, runs and reads out one calculation held in a DesignRun. StartingDesign and ApplySets
 * build the inputs, and UnusableDatabase screens the database text. ChooseRunCore then picks the
 * core from the sorted list, stores its full name and reads its ring into the run's texts and
 * geometry. Execute must come after that: it runs the calculation with a Recorder that writes
 * notices and the stop into the same run, and it stores where the run ended. CanPlot, DesignPlot
 * and RunReport only read what the run holds.
 */
#include "DesignRun.h"

#include "CoreChoice.h"
#include "DesignFile.h"
#include "Encoding.h"
#include "Figure.h"
#include "FigureSvg.h"
#include "Materials.h"
#include "TextCompare.h"

namespace velmora::api {

namespace {

// Routes the calculation's observer calls into the DesignRun it refers to; it lives only inside
// Execute, so the run always outlives it.
class Recorder : public CalcObserver {
 public:
  explicit Recorder(DesignRun& run) : run_(run) {}
  void Notice(const Message& message) override { run_.notices.push_back(message); }
  // A later stop replaces an earlier one, so only the last stop's kind and message are kept; the
  // Refresh argument is ignored.
  void Stop(StopKind kind, const Message& message, Refresh) override { run_.stop = StopReport{kind, message}; }

 private:
  DesignRun& run_;
};

// "-8, -18, ..., МП140": the texts by which a design names its material.
std::string MaterialMarks() {
  std::string marks;
  // The separator is empty before the first mark, so marks A and B give "A, B" with no leading
  // comma.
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

// A name given on the command line is the user's own choice: one that matches
// nothing is refused with the nearest names, where a design file's name falls
// back as in the window.
std::string UnknownCore(const char* option, const std::string& dbName, const std::vector<std::string>& sorted,
                        const std::string& wanted) {
  std::string problem =
      std::string(option) + ": no core name in " + Quoted(dbName) + " begins with " + Quoted(Utf8FromCp1251(wanted));
  // An empty database has no names to rank, so the message says so instead of offering an empty
  // list.
  if (sorted.empty()) return problem + "; it lists no cores";
  // ClosestNames compares the Windows-1251 names as they are; QuotedList converts only the five it
  // returns.
  return problem + "; the nearest are " + QuotedList(ClosestNames(sorted, wanted, 5));
}

}  // namespace

std::string Quoted(const std::string& utf8) {
  return "\"" + utf8 + "\"";
}

DesignInputs StartingDesign() {
  DesignInputs inputs;
  inputs.core = "T106";
  return inputs;
}

std::optional<std::string> ApplySets(const std::vector<std::pair<std::string, std::string>>& sets,
                                     DesignInputs& inputs) {
  for (const auto& [key, value] : sets) {
    // Sets apply in order and stop at the first value that cannot be converted; the sets before it
    // are already written into inputs.
    const auto text = Cp1251FromUtf8(value);
    if (!text) return "--set " + key + ": " + Quoted(value) + " holds a character that Windows-1251 cannot show";
    SetDesignValue(key, *text, inputs);  // the caller gives known keys
  }
  return std::nullopt;
}

std::string UnknownMaterial(const std::string& wanted) {
  std::vector<std::string> names;
  // The nearest names are searched among display names, while the closing list gives the match
  // keys, the texts a material name has to hold.
  for (const CoreMaterial& row : MaterialCatalogue()) names.emplace_back(row.displayName);
  return "--set mater: no material of the catalogue matches " + Quoted(Utf8FromCp1251(wanted)) + "; the nearest are " +
         QuotedList(ClosestNames(names, wanted, 3)) + "; a material is named by a text that holds one of " +
         MaterialMarks();
}

std::optional<std::string> UnusableDatabase(const CoreDatabase& db, const std::string& dbName) {
  if (const UnicodeForm form = DetectUnicodeForm(db.Text()); form != UnicodeForm::None)
    return "the core database " + Quoted(dbName) + " is " + (form == UnicodeForm::Utf16 ? "UTF-16" : "UTF-8") +
           " text, not Windows-1251, and is not used: save it as Windows-1251";
  return std::nullopt;
}

std::optional<std::string> ChooseRunCore(DesignRun& run, const CoreDatabase& db, const std::string& dbName,
                                         const char* coreOption) {
  const auto sorted = SortedCoreNames(db);
  const auto chosen = ChooseCore(sorted, run.inputs.core);
  // With an option given, a fallback counts as no match. For a list of ten names none of which
  // begins with "X9", ChooseCore returns 6: a design file would accept that with a warning, but
  // --core refuses it.
  if (coreOption != nullptr && (!chosen || !StartsWithIgnoringCase(sorted[*chosen], run.inputs.core)))
    return UnknownCore(coreOption, dbName, sorted, run.inputs.core);
  // Reached only for a design file's name, when nothing matched and the list has fewer than seven
  // names.
  if (!chosen)
    return "no core selected: no name in " + Quoted(dbName) + " begins with " +
           Quoted(Utf8FromCp1251(run.inputs.core)) + " and it has fewer than seven cores";

  // The result texts start empty and the resistance unit has no text yet.
  for (const int id : BlankedControls()) run.texts[id];
  run.texts[ctl::kRwUnit];
  // The window falls back without a word; the tool says so.
  if (!StartsWithIgnoringCase(sorted[*chosen], run.inputs.core))
    run.warnings.push_back("no core name in " + Quoted(dbName) + " begins with " +
                           Quoted(Utf8FromCp1251(run.inputs.core)) + ": calculated on " +
                           Quoted(Utf8FromCp1251(sorted[*chosen])) + ", the seventh of the list, as the window does");
  // The warning names the material that run.material already holds, which this function leaves
  // unchanged.
  if (FindMaterial(run.inputs.mater) == nullptr)
    run.warnings.push_back("no material of the catalogue matches " + Quoted(Utf8FromCp1251(run.inputs.mater)) +
                           ": calculated with " + Quoted(Utf8FromCp1251(run.material.row->displayName)) +
                           ", as the window does when it has loaded no other material; a material is named by one "
                           "of " +
                           MaterialMarks());
  // As choosing the core in the window's list.
  run.inputs.core = sorted[*chosen];
  // The ring is read under the full name just stored, so a prefix such as "T10" is looked up as
  // the name it matched, and DesignPlot labels the figure with that name.
  db.ReadRing(run.inputs.core, run.texts, run.core);
  return std::nullopt;
}

RunEnd Execute(DesignRun& run) {
  Recorder recorder(run);
  const RunEnd end =
      RunCalculation(run.inputs, run.core, run.material, run.results, run.texts, run.presentation, recorder);
  // Kept so the JSON report can tell which stages' fields the run computed.
  run.end = end;
  // The window shows it in the temperature row's tooltip; the tool says so.
  if (const std::string aging = AgingWarning(run.results); end.Completed() && !aging.empty())
    run.warnings.push_back(Utf8FromCp1251(aging));
  return end;
}

bool CanPlot(const DesignRun& run) {
  // No stop is passed as nullopt, otherwise the stop's kind, so CanDrawDesign decides from that
  // kind together with the results and the core.
  return CanDrawDesign(run.stop ? std::optional(run.stop->kind) : std::nullopt, run.results, run.core);
}

std::string DesignPlot(const DesignRun& run) {
  return FigureSvg(DesignFigure(run.results, run.core, *run.material.row, run.inputs.core));
}

DesignReport RunReport(const DesignRun& run, const RunEnd& end, std::string date) {
  // The stop message follows every notice, so it comes last among the report's messages.
  RunRecord record{end, run.notices};
  if (run.stop) record.messages.push_back(run.stop->message);
  return ComposeReport({run.inputs, run.core, *run.material.row, run.results, run.texts, record}, std::move(date));
}

}  // namespace velmora::api
