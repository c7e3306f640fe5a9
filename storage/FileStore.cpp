#include "FileStore.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::string Reason(int error) {
  return std::system_category().message(error);
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now so that a failing close (a delayed write error) is seen.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsNullDevice(const struct stat& st) {
  return S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3);
}

// The file a chain of symbolic links ends at, whether it exists or not, so that
// the link is kept and its target replaced. ELOOP when the chain never ends.
std::optional<fs::path> FollowLinks(fs::path path, int& error) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::error_code ec;
    const fs::path next = fs::read_symlink(path, ec);
    if (ec) {
      error = ec.value();
      return std::nullopt;
    }
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  error = ELOOP;
  return std::nullopt;
}

mode_t NewFileMode() {
  // What open(2) would have given a new file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename itself has already succeeded
  ::close(fd);
}

// ".<name>.<pid>.XXXXXX" is the temporary of <name> that process <pid> writes,
// XXXXXX being mkstemp's six letters and digits; it holds an exclusive flock
// from its creation until it has been renamed. Earlier versions wrote
// ".<name>.XXXXXX" and no lock. A name too long for that is shortened at a
// character boundary, so the temporary's name still fits the folder's limit
// (255 bytes on the usual file systems).
constexpr std::size_t kRandomLength = 6;
constexpr std::size_t kPidDigits = 10;                                  // pid_t's largest, 2147483647
constexpr std::size_t kAdded = 1 + 1 + kPidDigits + 1 + kRandomLength;  // ".", ".<pid>.XXXXXX"
constexpr std::size_t kEarlierAdded = 1 + 1 + kRandomLength;            // ".", ".XXXXXX"
constexpr std::time_t kStale = 60;  // s: older than this and not locked, whoever made it

std::string ShortenedName(const fs::path& folder, std::string name, std::size_t added) {
  long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  if (limit <= 0) limit = NAME_MAX;
  const std::size_t room = static_cast<std::size_t>(limit) > added ? static_cast<std::size_t>(limit) - added : 1;
  if (name.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // inside a UTF-8 character
    name.resize(cut);
  }
  return name;
}

bool IsAlphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// What the name of a temporary tells: the (perhaps shortened) name of its
// target and, from this version on, the process that writes it.
struct TemporaryName {
  std::string_view target;
  pid_t writer = 0;  // 0: an earlier version's, which names none
};

// The readings of a file name as a temporary, this version's first: none;
// the earlier form; or, when what precedes the six characters ends in
// ".<digits>", this version's too.
std::vector<TemporaryName> ReadTemporaryName(std::string_view name) {
  std::vector<TemporaryName> readings;
  if (name.size() < 2 + 1 + kRandomLength || name.front() != '.') return readings;
  const std::string_view random = name.substr(name.size() - kRandomLength);
  if (name[name.size() - kRandomLength - 1] != '.' || !std::all_of(random.begin(), random.end(), IsAlphanumeric))
    return readings;
  const std::string_view base = name.substr(1, name.size() - 2 - kRandomLength);
  if (const std::size_t dot = base.rfind('.'); dot != std::string_view::npos && dot > 0) {
    const std::string_view digits = base.substr(dot + 1);
    long long pid = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (ec == std::errc() && end == digits.data() + digits.size() && digits.size() <= kPidDigits && pid > 0 &&
        pid <= std::numeric_limits<pid_t>::max())
      readings.push_back({base.substr(0, dot), static_cast<pid_t>(pid)});
  }
  readings.push_back({base, 0});
  return readings;
}

// Whether a temporary is a remnant that may go: nobody holds its lock, and
// its writer has ended or it is older than kStale. The lock decides while a
// writer lives, however long it takes; the writer's process id covers the
// moment between the temporary's creation and its lock, and the age a
// process id that another process has taken since. A file system without
// flock leaves the process id and the age to decide.
void RemoveIfStale(const fs::path& temporary, pid_t writer, std::time_t now) {
  struct stat named {};
  if (::lstat(temporary.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return;
  Descriptor fd(::open(temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
  struct stat opened {};
  if (fd.get() >= 0) {
    if (::fstat(fd.get(), &opened) != 0 || !SameFile(opened, named)) return;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return;  // being written
  }
  const bool ended = writer > 0 && ::kill(writer, 0) != 0 && errno == ESRCH;
  if (!ended && named.st_mtime >= now - kStale) return;
  ::unlink(temporary.c_str());
}

// Removes the stale temporaries in `folder` of the targets `owned` takes, as
// (the target's name as the temporary holds it, whether it names a writer).
template <class Owned>
void RemoveStaleTemporariesOf(const fs::path& folder, Owned owned) {
  const std::time_t now = std::time(nullptr);
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    for (const TemporaryName& reading : ReadTemporaryName(name))
      if (owned(reading.target, reading.writer != 0)) {
        RemoveIfStale(it->path(), reading.writer, now);
        break;
      }
  }
}

// A FIFO or the null device: opened and written, never replaced. A FIFO that
// no one reads fails at once (ENXIO) instead of waiting for a reader.
std::optional<WriteError> WriteStraight(const fs::path& file, const struct stat& expected, std::string_view bytes) {
  const auto fail = [&](int error) { return WriteError{file, Reason(error)}; };
  Descriptor fd(::open(file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return fail(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fail(errno);
  if (!SameFile(st, expected)) return fail(EAGAIN);  // replaced since it was looked at
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(errno);
  if (!WriteAll(fd.get(), bytes)) return fail(errno);
  if (fd.Close() != 0) return fail(errno);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const fs::path& file, ReadError* error, std::uintmax_t limit) {
  const auto fail = [error](ReadError::Kind kind, int code) -> std::optional<std::string> {
    if (error) *error = {kind, code == 0 ? std::string() : Reason(code)};
    return std::nullopt;
  };
  const auto tooLarge = [error, limit]() -> std::optional<std::string> {
    if (error) *error = {ReadError::Kind::TooLarge, {}, limit};
    return std::nullopt;
  };
  // Looked at before opening: opening a device can have effects of its own.
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0)
    return fail(errno == ENOENT || errno == ENOTDIR ? ReadError::Kind::Missing : ReadError::Kind::Unreadable, errno);
  if (!S_ISREG(st.st_mode)) return fail(ReadError::Kind::NotRegular, 0);
  // O_NONBLOCK: should a FIFO take the file's place meanwhile, the open does
  // not wait for a writer, and the check below refuses it.
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) return fail(errno == ENOENT ? ReadError::Kind::Missing : ReadError::Kind::Unreadable, errno);
  if (::fstat(fd.get(), &st) != 0) return fail(ReadError::Kind::Unreadable, errno);
  if (!S_ISREG(st.st_mode)) return fail(ReadError::Kind::NotRegular, 0);
  if (static_cast<std::uintmax_t>(st.st_size) > limit) return tooLarge();
  std::string bytes;
  if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
  std::vector<char> chunk(1 << 16);
  for (;;) {
    // A file grown since it was looked at is read up to one byte past the
    // limit, which is enough to know.
    const std::uintmax_t room = limit - bytes.size();
    const std::size_t want = room < chunk.size() ? static_cast<std::size_t>(room) + 1 : chunk.size();
    const ssize_t got = ::read(fd.get(), chunk.data(), want);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(ReadError::Kind::Unreadable, errno);
    }
    if (got == 0) break;
    if (static_cast<std::uintmax_t>(got) > room) return tooLarge();
    bytes.append(chunk.data(), static_cast<std::size_t>(got));
  }
  return bytes;
}

void RemoveStaleTemporaries(const fs::path& folder, const std::function<bool(std::string_view name)>& owned) {
  RemoveStaleTemporariesOf(folder, [&](std::string_view of, bool) { return owned(of); });
}

std::string_view TextUpToNul(std::string_view bytes) {
  return bytes.substr(0, bytes.find('\0'));
}

std::optional<WriteError> WriteWholeFile(const fs::path& file, std::string_view bytes, bool createOnly) {
  const auto fail = [&](int error) { return WriteError{file, Reason(error)}; };

  struct stat st {};
  const bool exists = ::stat(file.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return fail(errno);
  if (exists && createOnly) return fail(EEXIST);
  if (exists) {
    if (const int stream = StandardStreamOf(st); stream >= 0)
      return WriteAll(stream, bytes) ? std::nullopt : std::optional(fail(errno));
    if (S_ISFIFO(st.st_mode) || IsNullDevice(st)) return WriteStraight(file, st, bytes);
    if (S_ISDIR(st.st_mode)) return fail(EISDIR);
    if (!S_ISREG(st.st_mode)) return WriteError{file, "не является обычным файлом"};
    // A file nobody may write is not replaced, not even by root.
    if ((st.st_mode & 0222) == 0) return fail(EACCES);
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) return fail(errno);
  }

  int linkError = 0;
  const std::optional<fs::path> resolved = FollowLinks(file, linkError);
  if (!resolved) return fail(linkError);
  const fs::path& target = *resolved;
  const fs::path folder = target.parent_path();
  const std::string name = target.filename().string();
  const std::string shortened = ShortenedName(folder, name, kAdded);
  std::string temporary = (folder / ("." + shortened + "." + std::to_string(::getpid()) + ".XXXXXX")).string();

  Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.get() < 0) return fail(errno);
  const auto discard = [&](int error) {
    ::unlink(temporary.c_str());
    return fail(error);
  };
  // Held until the temporary has its target's name, through a second
  // descriptor of the same open file, so that checking the close below does
  // not let it go. Best effort: without it the process id still marks the
  // temporary as this process's.
  ::flock(fd.get(), LOCK_EX | LOCK_NB);
  const Descriptor lock(::dup(fd.get()));

  if (!WriteAll(fd.get(), bytes)) return discard(errno);
  if (::fchmod(fd.get(), exists ? st.st_mode & 07777 : NewFileMode()) != 0) return discard(errno);
  if (::fsync(fd.get()) != 0) return discard(errno);
  if (fd.Close() != 0) return discard(errno);
  if (createOnly) {
    // Fails when a file has appeared there since: it is kept, not replaced.
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
      if (errno != EINVAL && errno != ENOSYS) return discard(errno);
      // A file system without the flag: a hard link refuses to replace as well.
      if (::link(temporary.c_str(), target.c_str()) != 0) return discard(errno);
      ::unlink(temporary.c_str());
    }
  } else if (::rename(temporary.c_str(), target.c_str()) != 0) {
    return discard(errno);
  }
  SyncFolder(folder);
  const std::string earlier = ShortenedName(folder, name, kEarlierAdded);
  RemoveStaleTemporariesOf(
      folder, [&](std::string_view of, bool withWriter) { return of == (withWriter ? shortened : earlier); });
  return std::nullopt;
}

int StandardStreamOf(const struct stat& st) {
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat stream {};
    if (::fstat(fd, &stream) == 0 && SameFile(stream, st)) return fd;
  }
  return -1;
}

}  // namespace velmora

namespace velmora {

PathLook LookAtPath(const std::filesystem::path& file, std::size_t headBytes) {
  PathLook look;
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return look;
  if (StandardStreamOf(st) >= 0) {
    look.kind = PathLook::Kind::StandardStream;
    return look;
  }
  if (!S_ISREG(st.st_mode)) {
    look.kind = PathLook::Kind::Other;
    return look;
  }
  look.device = static_cast<std::uint64_t>(st.st_dev);
  look.inode = static_cast<std::uint64_t>(st.st_ino);
  const auto unreadable = [&](int error) {
    look.kind = PathLook::Kind::Unreadable;
    look.reason = std::system_category().message(error);
    return look;
  };
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return PathLook{};  // gone meanwhile
    return unreadable(errno);
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    look.kind = PathLook::Kind::Other;
    return look;
  }
  look.device = static_cast<std::uint64_t>(st.st_dev);
  look.inode = static_cast<std::uint64_t>(st.st_ino);
  look.head.resize(headBytes);
  std::size_t got = 0;
  int readError = 0;
  while (got < headBytes) {
    const ssize_t n = ::read(fd, look.head.data() + got, headBytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) readError = errno;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (readError != 0) return unreadable(readError);
  look.head.resize(got);
  look.kind = PathLook::Kind::Regular;
  return look;
}

}  // namespace velmora
