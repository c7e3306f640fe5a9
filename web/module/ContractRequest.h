#pragma once
// What the contract commands take from a request as velmora-calc takes it
// from its command line, with its checks and messages.

#include <optional>
#include <string>

#include "Command.h"
#include "RunRequest.h"

namespace velmora::web {

// "sets" ([["key", "value"], ...]) and, for a run, "core" (a name or null)
// and "rings" (a number, its text, or null) on the database
// "BaseRingCores.txt" of the store. Else why not (UTF-8).
std::optional<std::string> ReadRunRequest(const Json& request, bool sweep, api::RunRequest& out);

}  // namespace velmora::web
