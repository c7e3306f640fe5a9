/*
 * Converts file bytes to and from padded base64 in the standard alphabet, and carries files
 * between the JSON envelope and memory_store. TakeFiles decodes a request's "files" object and
 * puts each entry in the store only after all of them have decoded. HandBackFiles takes the
 * store's changes since the last take and adds them to the reply, re-encoded as base64.
 * HandleRequest calls TakeFiles before the command runs and HandBackFiles after it, refusals
 * included.
 */
#include "ModuleFiles.h"

#include <array>
#include <utility>
#include <vector>

#include "MemoryStore.h"

namespace velmora::web {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps each byte to its index in kAlphabet, or -1 for bytes outside it, '=' included. It is built
// at compile time.
constexpr std::array<signed char, 256> kValues = [] {
  std::array<signed char, 256> values{};
  values.fill(-1);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i)
    values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
  return values;
}();

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
  std::string text;
  // Four characters for every three bytes, rounded up: 5 bytes reserve 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  const auto at = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes become 24 bits, cut into four 6-bit indices. "Man" gives 0x4D616E, which encodes
    // as "TWFu".
    const unsigned group = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
    for (const int shift : {18, 12, 6, 0}) text += kAlphabet[group >> shift & 63];
  }
  // A last single byte gives two characters and "=="; two bytes give three characters and "=".
  if (const std::size_t left = bytes.size() - i; left > 0) {
    const unsigned group = at(i) << 16 | (left == 2 ? at(i + 1) << 8 : 0);
    text += kAlphabet[group >> 18 & 63];
    text += kAlphabet[group >> 12 & 63];
    text += left == 2 ? kAlphabet[group >> 6 & 63] : '=';
    text += '=';
  }
  return text;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
  // Unpadded text is refused. An empty text decodes to no bytes.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // "xx==" and "xxx=" end the text, and only there.
    const std::size_t padding = last && text[i + 3] == '=' ? (text[i + 2] == '=' ? 2 : 1) : 0;
    unsigned group = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      // Padded positions count as zero bits and are not looked up.
      const signed char value = k < 4 - padding ? kValues[static_cast<unsigned char>(text[i + k])] : 0;
      if (value < 0) return std::nullopt;
      group = group << 6 | static_cast<unsigned>(value);
    }
    bytes += static_cast<char>(group >> 16 & 0xFF);
    // Two pads leave one byte of the group, and one pad leaves two.
    if (padding < 2) bytes += static_cast<char>(group >> 8 & 0xFF);
    if (padding < 1) bytes += static_cast<char>(group & 0xFF);
  }
  return bytes;
}

std::optional<std::string> TakeFiles(const Json& request) {
  const auto files = request.find("files");
  // An absent or null "files" changes nothing in the store.
  if (files == request.end() || files->is_null()) return std::nullopt;
  if (!files->is_object()) return "\"files\" is not an object of file names";
  // Every file decoded first, so that a bad one puts none.
  std::vector<std::pair<std::string, std::optional<std::string>>> taken;
  for (const auto& [name, value] : files->items()) {
    if (name.empty()) return "\"files\" names a file with an empty name";
    // A null value is put in the store as nullopt, not as an empty file.
    if (value.is_null()) {
      taken.emplace_back(name, std::nullopt);
      continue;
    }
    const std::string* text = value.is_string() ? value.get_ptr<const std::string*>() : nullptr;
    std::optional<std::string> bytes = text ? DecodeBase64(*text) : std::nullopt;
    if (!bytes) return "\"files\": \"" + name + "\" is neither base64 nor null";
    taken.emplace_back(name, std::move(bytes));
  }
  // Reached only when every entry has decoded, so a bad entry leaves the store as it was.
  for (auto& [name, bytes] : taken) memory_store::Put(name, std::move(bytes));
  return std::nullopt;
}

void HandBackFiles(Json& reply) {
  // Taking the changes clears them, so each reply reports only what the last command did.
  memory_store::Changes changes = memory_store::TakeChanges();
  Json written = Json::object();
  for (const auto& [name, bytes] : changes.written) written[name] = EncodeBase64(bytes);
  reply["written"] = std::move(written);
  reply["removed"] = std::move(changes.removed);
}

}  // namespace velmora::web
