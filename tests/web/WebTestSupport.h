#pragma once
// The main window's commands called as the page calls them, natively, on
// the module's store in memory.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Encoding.h"
#include "FileStore.h"
#include "MemoryStore.h"
#include "ModuleCall.h"

namespace velmora::testing {

// The reply to `command` with these arguments.
inline Json Request(std::string_view command, Json args = Json::object()) {
  args["command"] = std::string(command);
  return Call(args);
}

// A file of the module's store, and one put there as the page hands it in.
inline std::optional<std::string> Stored(const std::string& name) {
  return ReadWholeFile(name);
}
inline void Store(const std::string& name, std::optional<std::string> bytes) {
  memory_store::Put(name, std::move(bytes));
}

// The bytes of a file a reply hands back to the page, or nullopt.
inline std::optional<std::string> Written(const Json& reply, const std::string& name) {
  const Json written = reply.value("written", Json::object());
  if (!written.contains(name)) return std::nullopt;
  return web::DecodeBase64(written.at(name).get<std::string>());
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
