/*
 * Keeps a name-to-handler map and dispatches each request by its "command" string. A missing or
 * non-string command and an unknown name give error replies. A handler's reply gains "ok": true
 * unless the handler set "ok" itself.
 */
#include "Command.h"

#include <map>

namespace velmora::web {

namespace {

std::map<std::string, CommandHandler>& Handlers() {
  static std::map<std::string, CommandHandler> handlers;
  return handlers;
}

}  // namespace

bool RegisterCommand(const std::string& name, CommandHandler handler) {
  // False when the name is taken; the first handler stays.
  return Handlers().emplace(name, handler).second;
}

Json RunCommand(const Json& request) {
  const auto command = request.find("command");
  if (command == request.end() || !command->is_string()) return {{"ok", false}, {"error", "no command"}};
  const auto handler = Handlers().find(command->get<std::string>());
  if (handler == Handlers().end()) return {{"ok", false}, {"error", "unknown command"}};
  Json reply = handler->second(request);
  if (!reply.contains("ok")) reply["ok"] = true;
  return reply;
}

}  // namespace velmora::web
