#pragma once
// Storage's platform interface: whole-file reads and safe whole-file writes,
// the lock beside a file, and the kinds of system errors. The rest of storage
// works on bytes and names and makes no system call of its own; the build
// picks the file that implements this (FileStorePosix.cpp or
// FileStoreWin32.cpp). Paths hold UTF-8 names (see PathFromUtf8); the caller
// converts Windows-1251 names.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "SystemError.h"

struct stat;

namespace velmora {

struct WriteError {
  std::filesystem::path file;
  std::string reason;  // the system's description, UTF-8
  SystemErrorKind kind = SystemErrorKind::Other;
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
  SystemErrorKind system = SystemErrorKind::Other;
};

// The kind of a system error number (errno on POSIX, GetLastError's on
// Windows).
SystemErrorKind SystemErrorKindOf(int error);

// A path from a UTF-8 name, and a path's name in UTF-8. A path made from a
// plain std::string takes it in the system's narrow encoding, which on
// Windows is the ANSI code page: names from the command line or a file go
// through these.
std::filesystem::path PathFromUtf8(std::string_view name);
std::string Utf8OfPath(const std::filesystem::path& path);

// One version of a file: any write, move or replacement makes another.
struct FileStamp {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modified = 0;  // ns since 1970, as std::chrono::system_clock counts
  bool operator==(const FileStamp&) const = default;
};

inline constexpr std::uintmax_t kNoSizeLimit = std::numeric_limits<std::uintmax_t>::max();

// The whole file, or nullopt when it cannot be read; then `error`, if given,
// says why. Only regular files are read, whatever a symbolic link leads to: a
// device or a FIFO would never end or never begin. A file of more than
// `limit` bytes is TooLarge: its size is looked at before reading, and no
// more than `limit` + 1 bytes are read, so a file that grows meanwhile is
// refused as well. `stamp`, if given, is the file's as it was opened, and
// `steady`, if given, says whether the name still led to that very version
// once the read was done: false when the file was written, moved or replaced
// meanwhile, and the bytes may be no version of it.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, ReadError* error = nullptr,
                                         std::uintmax_t limit = kNoSizeLimit, FileStamp* stamp = nullptr,
                                         bool* steady = nullptr);

// Whether the file can be opened for writing and has a write permission bit
// (without one it is read-only even for root, who could write it).
bool IsWritableFile(const std::filesystem::path& file);

// The bytes up to the first NUL (a NUL ends a text file's text).
std::string_view TextUpToNul(std::string_view bytes);

// Writes a temporary file in the target's folder, flushes it to the disk and
// renames it over the target, so a failure or a crash leaves the previous file
// intact. The temporary, ".<name>.velmora-<pid>-XXXXXX.tmp", is named after
// the target and this process, and locked while it is written. It is removed
// on failure; after a success, so are the temporaries of the same target that
// other writes left behind when they were killed (see RemoveStaleTemporaries).
// nullopt on success.
//
// The file keeps its owner and group. Where the rename cannot keep them (this
// process may not give the temporary the file's owner), nor the file's other
// names (it has hard links), or where the folder refuses the rename (a
// sticky folder), the file is written in place instead: extended first, so
// that a full disk stops the write before it overwrites anything, written,
// cut to its new size and flushed, with the temporary kept beside it until
// then: an in-place write killed midway leaves the whole new content there.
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
// The same for the file `file` leads to; -1 also when there is none.
int StandardStreamOfFile(const std::filesystem::path& file);

// Removes from `folder` the temporaries that writes killed before their end
// left, for every target whose name `owned` takes. A target's name as its
// temporary holds it: a name too long for the temporary's is shortened there.
// Only what is provably a remnant goes: a name of this version's form, whose
// writer process has ended and whose lock nobody holds. A temporary whose
// process id is alive stays, however old: that id may be another process's
// by now, but a hidden file left is harmless, and one removed while written
// is a lost save. Files of any other form, the earlier versions' temporaries
// (".<name>.XXXXXX", ".<name>.<pid>.XXXXXX") among them, are never touched:
// a user's ".<name>.backup" looks the same.
void RemoveStaleTemporaries(const std::filesystem::path& folder,
                            const std::function<bool(std::string_view name)>& owned);

// An exclusive advisory lock, held while the object lives.
class FileLock {
 public:
  FileLock() = default;
  FileLock(FileLock&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

 private:
  friend struct FileLockMaker;
  explicit FileLock(std::intptr_t handle) : handle_(handle) {}
  std::intptr_t handle_ = -1;
};

struct LockError {
  LockFileProblem problem;
  std::filesystem::path lockFile;
  std::string reason;  // the system's description, UTF-8; empty for Link, NotRegular and Held
  SystemErrorKind system = SystemErrorKind::Other;
};

// Locks "<file>.lock" beside `file` (beside the file a symbolic link leads
// to), made when missing, waiting up to `wait` for another holder to let go.
// The lock file stands where every program writing that file looks for it,
// and stays there: removing it would let a third writer lock a new lock file
// while the second still holds the old one. The file itself is no place for
// the lock, as each rewrite puts a new file in its place. A lock file that is
// a symbolic link is refused, never followed: a dangling one would create
// the file it names, wherever that is.
std::variant<FileLock, LockError> LockBeside(const std::filesystem::path& file, std::chrono::milliseconds wait);

// Waits a while before a file is read again, another program being midway
// through writing it; where no other program can write (the browser's
// store), returns at once.
void PauseFor(std::chrono::milliseconds wait);

// A lock on what the threads of one process share: a std::mutex here, so
// that a header which holds one needs no <mutex>; a platform without threads
// takes one that does nothing.
class ThreadLock {
 public:
  ThreadLock();
  ~ThreadLock();
  ThreadLock(const ThreadLock&) = delete;
  ThreadLock& operator=(const ThreadLock&) = delete;

  // The lock held for as long as it lives.
  class Held {
   public:
    explicit Held(ThreadLock& lock) : lock_(lock) { lock_.Lock(); }
    ~Held() { lock_.Unlock(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
    ThreadLock& lock_;
  };

  void Lock();
  void Unlock();

 private:
  struct Mutex;
  std::unique_ptr<Mutex> mutex_;
};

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
