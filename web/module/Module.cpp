// The module's edge: the page's buffer for a request, the call, and the
// reply, around the commands that the module's files register (Command.h).
// Nothing throws across it: the wasm runtime has no exceptions.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Command.h"
#include "JsonReport.h"
#include "ModuleFiles.h"
#include "NumberText.h"

namespace velmora::web {

namespace {

std::map<std::string, Handler, std::less<>>& Commands() {
  static std::map<std::string, Handler, std::less<>> commands;
  return commands;
}

std::string Bytes(std::size_t size) {
  return FormatInt(static_cast<long long>(size)) + " bytes";
}

std::string TooLarge(std::size_t size) {
  return "the request holds " + Bytes(size) + ", more than the " + Bytes(kMaxRequestBytes) + " the module takes";
}

// The reply's text: every reply, a refusal too, says what the store saw
// written and removed, so that the page never loses a change.
std::string Reply(Json& reply) {
  HandBackFiles(reply);
  return api::WriteJson(reply);
}

std::string Refusal(std::string_view error) {
  Json reply = {{"ok", true}};
  Fail(reply, error);
  return Reply(reply);
}

}  // namespace

CommandRegistration::CommandRegistration(std::string_view name, Handler handler) {
  Commands().emplace(name, handler);
}

void Fail(Json& reply, std::string_view error) {
  reply["ok"] = false;
  reply["error"] = error;
}

const std::string* StringMember(const Json& request, std::string_view name) {
  const auto found = request.find(name);
  return found != request.end() && found->is_string() ? found->get_ptr<const std::string*>() : nullptr;
}

const Json* IntegerMember(const Json& request, std::string_view name) {
  const auto found = request.find(name);
  return found != request.end() && found->is_number_integer() ? &*found : nullptr;
}

std::string Shown(const Json& value) {
  if (value.is_array()) return "a list";
  if (value.is_object()) return "an object";
  return value.dump();
}

std::string HandleRequest(std::string_view text) {
  if (text.size() > kMaxRequestBytes) return Refusal(TooLarge(text.size()));
  const Json request = Json::parse(text, nullptr, false);
  if (request.is_discarded()) return Refusal("the request is not JSON");
  if (!request.is_object()) return Refusal("the request is not a JSON object");
  const std::string* command = StringMember(request, "command");
  if (command == nullptr) return Refusal("the request names no \"command\"");
  const auto found = Commands().find(*command);
  if (found == Commands().end()) return Refusal("no command \"" + *command + "\"");
  if (auto problem = TakeFiles(request)) return Refusal(*problem);
  Json reply = {{"ok", true}};
  found->second(request, reply);
  return Reply(reply);
}

#if defined(__wasm__)
namespace {

std::vector<std::uint8_t> theRequest;
std::optional<std::size_t> refused;  // the size of a request too large to take
std::string theReply;

}  // namespace

// A buffer of `size` bytes for the next request, valid until the next call;
// null when the module will not take that many: the call then says so.
extern "C" __attribute__((export_name("velmora_request"))) std::uint8_t* velmora_request(std::uint32_t size) {
  theRequest = {};
  theReply = {};
  refused.reset();
  if (size > kMaxRequestBytes) {
    refused = size;
    return nullptr;
  }
  theRequest.resize(size);
  return theRequest.data();
}

// Handles the request in the buffer: the size of the reply at velmora_reply.
extern "C" __attribute__((export_name("velmora_call"))) std::uint32_t velmora_call() {
  theReply = refused ? Refusal(TooLarge(*refused))
                     : HandleRequest({reinterpret_cast<const char*>(theRequest.data()), theRequest.size()});
  theRequest = {};
  return static_cast<std::uint32_t>(theReply.size());
}

extern "C" __attribute__((export_name("velmora_reply"))) const std::uint8_t* velmora_reply() {
  return reinterpret_cast<const std::uint8_t*>(theReply.data());
}
#endif

}  // namespace velmora::web
