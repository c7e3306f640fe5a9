/*
 * Reads the members a contract command shares with velmora-calc's command line into
 * api::RunRequest, returning the first problem as text. "sets" is read for runs and sweeps, each
 * key checked by SetKeyProblem with the sweep flag. "core" and "rings" are read only for a single
 * run. An absent or null member leaves its field untouched.
 */
#include "ContractRequest.h"

#include "NumberText.h"

namespace velmora::web {

std::optional<std::string> ReadRunRequest(const Json& request, bool sweep, api::RunRequest& out) {
  if (const auto sets = request.find("sets"); sets != request.end() && !sets->is_null()) {
    if (!sets->is_array()) return "\"sets\" is not a list of [key, value] pairs";
    for (const Json& set : *sets) {
      if (!set.is_array() || set.size() != 2 || !set[0].is_string() || !set[1].is_string())
        return "\"sets\": " + Shown(set) + " is not a [key, value] pair of texts";
      std::string key = set[0].get<std::string>();
      if (auto problem = api::SetKeyProblem(key, sweep)) return problem;
      // Pairs are appended in request order, so later sets follow earlier ones.
      out.sets.emplace_back(std::move(key), set[1].get<std::string>());
    }
  }
  // A sweep passes over "core" and "rings" even when they are given.
  if (sweep) return std::nullopt;
  if (const auto core = request.find("core"); core != request.end() && !core->is_null()) {
    if (!core->is_string()) return "\"core\" is neither a name nor null";
    out.core = core->get<std::string>();
  }
  if (const auto rings = request.find("rings"); rings != request.end() && !rings->is_null()) {
    // The window's stack field is a text, which the run checks as the window does.
    if (rings->is_number_integer())
      out.rings = FormatInt(rings->get<long long>());
    else if (rings->is_string())
      out.rings = rings->get<std::string>();
    else
      return "\"rings\" is neither a whole number, its text nor null";
  }
  return std::nullopt;
}

}  // namespace velmora::web
