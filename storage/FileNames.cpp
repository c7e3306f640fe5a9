/*
 * Builds and parses the names of write temporaries, ".<target>.velmora-<pid>-XXXXXX.tmp", and
 * turns paths into UTF-8 byte strings and back. ShortenedTargetName trims a target so the whole
 * name fits the folder's limit, TemporaryFileName assembles the name, and ReadTemporaryName takes
 * it apart again into target and writer.
 */
#include "FileNames.h"

#include <algorithm>
#include <charconv>

#include "FileStore.h"

namespace velmora {
namespace {

constexpr std::size_t kIdDigits = 10;  // the largest process id of either system, 4294967295 or 2147483647
// The most bytes a temporary adds to its target: 1 + 9 + 10 + 1 + 6 + 4 = 31, so with nameMax 255
// the target keeps 224 bytes.
constexpr std::size_t kAdded =
    1 + kTemporaryMark.size() + kIdDigits + 1 + kTemporaryRandomLength + kTemporarySuffix.size();

bool IsAlphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string ShortenedTargetName(std::string name, std::size_t nameMax) {
  const std::size_t room = nameMax > kAdded ? nameMax - kAdded : 1;
  if (name.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // inside a UTF-8 character
    name.resize(cut);
  }
  return name;
}

std::string TemporaryFileName(std::string_view shortened, std::uint64_t writer, std::string_view random) {
  std::string name = ".";
  name.append(shortened).append(kTemporaryMark).append(std::to_string(writer)).append("-").append(random);
  return name.append(kTemporarySuffix);
}

std::optional<TemporaryName> ReadTemporaryName(std::string_view name, std::uint64_t largestId) {
  // 23 bytes is the shortest form: a one-byte target and a one-digit id.
  if (name.size() < 2 + kAdded - kIdDigits || name.front() != '.' || !name.ends_with(kTemporarySuffix))
    return std::nullopt;
  name.remove_suffix(kTemporarySuffix.size());
  const std::string_view random = name.substr(name.size() - kTemporaryRandomLength);
  if (!std::all_of(random.begin(), random.end(), IsAlphanumeric) ||
      name[name.size() - kTemporaryRandomLength - 1] != '-')
    return std::nullopt;
  name.remove_suffix(kTemporaryRandomLength + 1);
  // The last mark, so a target that itself holds ".velmora-" still reads whole; a mark below 2
  // would leave the target empty.
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark < 2) return std::nullopt;
  const std::string_view digits = name.substr(mark + kTemporaryMark.size());
  std::uint64_t id = 0;
  // Example: ".a.sav.velmora-1234-Ab3xY9.tmp" gives target "a.sav" and writer 1234; an empty run
  // of digits fails here.
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.size() > kIdDigits || id == 0 ||
      id > largestId)
    return std::nullopt;
  return TemporaryName{name.substr(1, mark - 1), id};
}

std::filesystem::path PathFromUtf8(std::string_view name) {
  // Built from a u8string, the bytes are taken as UTF-8 whatever the narrow encoding of the
  // locale.
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string Utf8OfPath(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

}  // namespace velmora
