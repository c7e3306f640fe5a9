#pragma once
// The module's commands by name. Each file of the module registers its own
// with a CommandRegistration at namespace scope; the dispatcher (Module.cpp)
// finds them by the request's "command".

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace velmora::web {

using Json = nlohmann::ordered_json;

// Handles one request: `request` is the whole request object (its "files"
// already in the store), `reply` comes as {"ok": true} and takes the results.
// A command that fails calls Fail; what it wrote to the store until then is
// handed back all the same.
using Handler = void (*)(const Json& request, Json& reply);

struct CommandRegistration {
  CommandRegistration(std::string_view name, Handler handler);
};

// The reply of a command that failed: "ok" false and why (UTF-8).
void Fail(Json& reply, std::string_view error);

// The request's member `name` as a string; nullptr when it is missing or of
// another kind. The same for a number that is an integer.
const std::string* StringMember(const Json& request, std::string_view name);
const Json* IntegerMember(const Json& request, std::string_view name);

// A member's value as a message quotes it: a number, a text or true as JSON
// writes it, a list or an object by its kind alone, however deep it is.
std::string Shown(const Json& value);

// The JSON text of a request (UTF-8) handled: the reply's JSON text. Never
// throws: bad JSON, an unknown command and oversized files are replies with
// "ok" false.
std::string HandleRequest(std::string_view request);

// The most bytes a request may have, its files in base64 among them: far
// more than a database of every ring made, and far less than the module
// could hold while it decodes them.
inline constexpr std::size_t kMaxRequestBytes = std::size_t{64} << 20;

}  // namespace velmora::web
