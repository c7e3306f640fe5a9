#pragma once
// The name of a write's temporary, the same on every platform: every form of
// the platform file makes and recognises the same names.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// ".<name>.velmora-<pid>-XXXXXX.tmp" is the temporary of <name> that process
// <pid> writes, XXXXXX being six letters and digits: a name no user gives a
// file of theirs.
inline constexpr std::string_view kTemporaryMark = ".velmora-";
inline constexpr std::string_view kTemporarySuffix = ".tmp";
inline constexpr std::size_t kTemporaryRandomLength = 6;

// `name` shortened at a character boundary, so that its temporary's name
// still fits a folder whose names take up to `nameMax` bytes.
std::string ShortenedTargetName(std::string name, std::size_t nameMax);

// The temporary's name for the (shortened) target name, its writer and its
// six letters (mkstemp's "XXXXXX" where the system fills them in).
std::string TemporaryFileName(std::string_view shortened, std::uint64_t writer, std::string_view random);

// What the name of a temporary tells: the (perhaps shortened) name of its
// target and the process that writes it, whose id is at most `largestId`.
struct TemporaryName {
  std::string_view target;
  std::uint64_t writer = 0;
};
std::optional<TemporaryName> ReadTemporaryName(std::string_view name, std::uint64_t largestId);

}  // namespace velmora
