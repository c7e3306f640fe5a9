#pragma once
// Whole-file reads and safe whole-file writes. Paths are already in the file
// system's encoding (UTF-8); the caller converts Windows-1251 names.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

struct WriteError {
  std::filesystem::path file;
  std::string reason;  // the system's description, UTF-8
};

// The whole file, or nullopt when it cannot be opened for reading.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// The bytes up to the first NUL (a NUL ends a text file's text).
std::string_view TextUpToNul(std::string_view bytes);

// Writes a temporary file in the target's folder, flushes it to the disk and
// renames it over the target, so a failure or a crash leaves the previous file
// intact. An existing target keeps its permission bits; a symbolic link is
// written through. The temporary is removed on failure. nullopt on success.
std::optional<WriteError> WriteWholeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace velmora
