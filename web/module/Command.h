#pragma once
// The module's commands by name: each file registers its own, and the
// request's envelope reaches the one it names.

#include <nlohmann/json.hpp>
#include <string>

namespace velmora::web {

using Json = nlohmann::ordered_json;

// Handles a request (its arguments as the page sent them) into the reply's
// fields; "ok" is true unless the handler says otherwise.
using CommandHandler = Json (*)(const Json& request);

// Registers `handler` under `name`; true, so that a file can register from a
// static initialiser.
bool RegisterCommand(const std::string& name, CommandHandler handler);

// The reply to a request: the command it names, or "ok": false with why.
Json RunCommand(const Json& request);

}  // namespace velmora::web
