#pragma once
// Stand-in for the module's dispatcher until it lands: a command by name,
// registered from its own file, taking the request and giving the reply.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace velmora::web {

using Json = nlohmann::ordered_json;
using Handler = Json (*)(const nlohmann::json& request);

struct CommandRegistration {
  CommandRegistration(std::string_view name, Handler handler);
};

// The handler registered under `name`, or nullptr.
Handler FindCommand(std::string_view name);

// Bytes as base64 text.
std::string Base64(std::string_view bytes);

}  // namespace velmora::web
