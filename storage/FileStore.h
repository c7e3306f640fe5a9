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

struct ReadError {
  enum class Kind {
    Missing,     // no such file (or folder on its way)
    NotRegular,  // a folder, a device, a FIFO or a socket: never read
    Unreadable,  // it exists but cannot be read, e.g. no read permission
  };
  Kind kind;
  std::string reason;  // the system's description, UTF-8; empty for NotRegular
};

// The whole file, or nullopt when it cannot be read; then `error`, if given,
// says why. Only regular files are read, whatever a symbolic link leads to: a
// device or a FIFO would never end or never begin.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, ReadError* error = nullptr);

// The bytes up to the first NUL (a NUL ends a text file's text).
std::string_view TextUpToNul(std::string_view bytes);

// Writes a temporary file in the target's folder, flushes it to the disk and
// renames it over the target, so a failure or a crash leaves the previous file
// intact. The temporary is removed on failure; temporaries of the same target
// that an earlier crash left behind, over a minute old, are removed after a
// success. nullopt on success.
//
// What the target is decides how it is written:
// - a symbolic link is followed to the file it names, which is replaced in its
//   own folder, so the link stays;
// - an existing regular file keeps its permission bits, and is refused when it
//   has none that allow writing, or this process may not write it: a plain
//   truncating write would have failed there too;
// - the null device, a FIFO, and the file behind the process's standard output
//   or error (e.g. "/dev/stdout") are written straight, never replaced;
// - any other kind of file (a folder, another device) is refused.
// With `createOnly`, an existing target is never replaced: the write fails
// with EEXIST instead.
std::optional<WriteError> WriteWholeFile(const std::filesystem::path& file, std::string_view bytes,
                                         bool createOnly = false);

}  // namespace velmora
