#pragma once
// The module's commands called as the page calls them, natively.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "Command.h"
#include "Encoding.h"

namespace velmora::testing {

using web::Json;

// The reply to `command` with these arguments.
inline Json Call(std::string_view command, Json args = Json::object()) {
  args["command"] = std::string(command);
  return web::RunCommand(args);
}

// A control's text in a reply's window, Windows-1251.
inline std::string WindowText(const Json& reply, int id) {
  return Cp1251FromUtf8Lossy(reply.at("window").at("texts").value(std::to_string(id), std::string()));
}

// The window part of a request: these texts (Windows-1251) over the reply's.
inline Json WindowWith(const Json& reply, const std::vector<std::pair<int, std::string>>& texts) {
  Json window = {{"texts", reply.at("window").at("texts")},
                 {"checks", reply.at("window").at("checks")},
                 {"selected", reply.at("window").at("selected")}};
  for (const auto& [id, text] : texts) window["texts"][std::to_string(id)] = Utf8FromCp1251(text);
  return window;
}

// The boxes of a reply as "caption: text", Windows-1251.
inline std::vector<std::string> Boxes(const Json& reply) {
  std::vector<std::string> boxes;
  for (const Json& box : reply.value("boxes", Json::array()))
    boxes.push_back(
        Cp1251FromUtf8Lossy(box.at("caption").get<std::string>() + ": " + box.at("text").get<std::string>()));
  return boxes;
}

}  // namespace velmora::testing
