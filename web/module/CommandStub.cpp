/*
 * Holds the registry that CommandRegistration objects fill as they are constructed, which
 * FindCommand searches by name, plus a base64 encoder. The std::less<> comparator lets a
 * string_view name be looked up without building a std::string.
 */
#include <map>

#include "Command.h"

namespace velmora::web {

namespace {
std::map<std::string, Handler, std::less<>>& Commands() {
  static std::map<std::string, Handler, std::less<>> commands;
  return commands;
}
}  // namespace

CommandRegistration::CommandRegistration(std::string_view name, Handler handler) {
  // emplace keeps the first handler when a name is registered twice.
  Commands().emplace(std::string(name), handler);
}

Handler FindCommand(std::string_view name) {
  const auto at = Commands().find(name);
  // An unknown name gives nullptr.
  return at == Commands().end() ? nullptr : at->second;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Each 3 bytes become 4 digits, and a final 1 or 2 bytes are padded with '=': "M" gives "TQ==",
  // "Ma" gives "TWE=". Empty input gives an empty string.
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return out;
}

}  // namespace velmora::web
