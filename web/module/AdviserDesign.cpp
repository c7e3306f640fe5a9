/*
 * Builds the inputs the adviser, plot and report commands share. DesignOf applies the request's
 * key/value lines onto default DesignInputs, and StoredDatabase reads and checks the store's core
 * database. CalculatedDesign chains the two, chooses the run's core and executes the run. Each
 * returns a UTF-8 reason instead of a value at the first step that fails.
 */
#include "AdviserDesign.h"

#include <utility>

#include "DesignFile.h"
#include "Encoding.h"

namespace velmora::web {

std::variant<DesignInputs, std::string> DesignOf(const Json& request) {
  const auto design = request.find("design");
  if (design == request.end() || !design->is_array()) return std::string("the request has no design");
  DesignInputs inputs;  // the window's starting values where a key is not given
  // Lines are applied in order, so a key given twice keeps its last value.
  for (const Json& line : *design) {
    if (!line.is_array() || line.size() != 2 || !line[0].is_string() || !line[1].is_string())
      return std::string("a line of the design is not [\"key\", \"value\"]");
    const auto value = Cp1251FromUtf8(line[1].get_ref<const std::string&>());
    // One text that cannot be converted rejects the whole design, even if its key is unknown.
    if (!value) return "the design's " + line[0].get<std::string>() + " holds a character Windows-1251 cannot show";
    SetDesignValue(line[0].get_ref<const std::string&>(), *value, inputs);  // an unknown key is passed over
  }
  return inputs;
}

std::variant<CoreDatabase, std::string> StoredDatabase() {
  CoreDatabase db;
  // A missing file and an unreadable one are told apart in the reason.
  if (ReadError error{}; !db.Read(&error))
    return std::string(error.kind == ReadError::Kind::Missing ? "the store has no core database"
                                                              : "the core database cannot be read");
  // A database that reads but that UnusableDatabase rejects is refused with that problem's text.
  if (auto problem = api::UnusableDatabase(db, std::string(CoreDatabase::kFileName))) return *problem;
  return db;
}

std::variant<api::DesignRun, std::string> CalculatedDesign(const Json& request) {
  auto design = DesignOf(request);
  if (auto* problem = std::get_if<std::string>(&design)) return std::move(*problem);
  auto db = StoredDatabase();
  if (auto* problem = std::get_if<std::string>(&db)) return std::move(*problem);
  api::DesignRun run;
  run.inputs = std::move(std::get<DesignInputs>(design));
  if (auto problem = api::ChooseRunCore(run, std::get<CoreDatabase>(db), std::string(CoreDatabase::kFileName), nullptr))
    return std::move(*problem);
  api::Execute(run);
  return run;
}

}  // namespace velmora::web
