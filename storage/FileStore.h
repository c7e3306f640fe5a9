#pragma once
// Whole-file reads and safe whole-file writes. Paths are already in the file
// system's encoding (UTF-8); the caller converts Windows-1251 names.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

struct stat;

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
    TooLarge,    // more bytes than the reader takes: refused, not read
  };
  Kind kind;
  std::string reason;        // the system's description, UTF-8; empty for NotRegular and TooLarge
  std::uintmax_t limit = 0;  // TooLarge: the most bytes the reader takes
};

inline constexpr std::uintmax_t kNoSizeLimit = std::numeric_limits<std::uintmax_t>::max();

// The whole file, or nullopt when it cannot be read; then `error`, if given,
// says why. Only regular files are read, whatever a symbolic link leads to: a
// device or a FIFO would never end or never begin. A file of more than
// `limit` bytes is TooLarge: its size is looked at before reading, and no
// more than `limit` + 1 bytes are read, so a file that grows meanwhile is
// refused as well.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, ReadError* error = nullptr,
                                         std::uintmax_t limit = kNoSizeLimit);

// The bytes up to the first NUL (a NUL ends a text file's text).
std::string_view TextUpToNul(std::string_view bytes);

// Writes a temporary file in the target's folder, flushes it to the disk and
// renames it over the target, so a failure or a crash leaves the previous file
// intact. The temporary is named after the target and this process, and
// locked while it is written. It is removed on failure; after a success, so
// are the temporaries of the same target that other writes left behind when
// they were killed: those whose writer has ended, or that are over a minute
// old, unless their writer still holds them locked. nullopt on success.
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

// The standard output or error whose file `st` is, or -1: such a file is
// written through the stream, after what the stream already holds.
int StandardStreamOf(const struct stat& st);

// Removes from `folder` the temporaries that writes killed before their end
// left, by the rule WriteWholeFile applies to its own target, for every
// target whose name `owned` takes. A target's name as its temporary holds it:
// a name too long for the temporary's is shortened there.
void RemoveStaleTemporaries(const std::filesystem::path& folder,
                            const std::function<bool(std::string_view name)>& owned);

}  // namespace velmora

namespace velmora {

// What is at a path, following symbolic links, for a writer that must know
// what it would replace.
struct PathLook {
  enum class Kind {
    Missing,         // nothing there (or it cannot be looked at: writing will tell why)
    Regular,         // a regular file: `head` holds its first bytes
    Unreadable,      // a regular file that cannot be read: `reason` says why
    StandardStream,  // the file behind the standard output or error
    Other,           // a folder, a device, a FIFO or a socket: not opened
  };
  Kind kind = Kind::Missing;
  std::string head;                     // Regular: up to the number of bytes asked for
  std::string reason;                   // Unreadable: the system's description, UTF-8
  std::uint64_t device = 0, inode = 0;  // Regular and Unreadable: the file's identity
};

// Looks at `file` and reads no more than `headBytes` of a regular file. A
// FIFO that takes the file's place meanwhile is not waited for.
PathLook LookAtPath(const std::filesystem::path& file, std::size_t headBytes);

}  // namespace velmora
