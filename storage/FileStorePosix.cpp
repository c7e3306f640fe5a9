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
#include <chrono>
#include <cstdio>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

#include "FileNames.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::string Reason(int error) {
  return std::system_category().message(error);
}

WriteError Failure(const fs::path& file, int error) {
  return {file, Reason(error), SystemErrorKindOf(error)};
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
  int release() { return std::exchange(fd_, -1); }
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

// A temporary holds an exclusive flock from its creation until it has been
// renamed. A name too long for the temporary's is shortened, so that the
// temporary's name still fits the folder's limit (255 bytes on the usual file
// systems).
std::string ShortenedName(const fs::path& folder, std::string name) {
  const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return ShortenedTargetName(std::move(name), limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX);
}

std::string TemporaryPattern(const fs::path& folder, const std::string& shortened) {
  return (folder / TemporaryFileName(shortened, static_cast<std::uint64_t>(::getpid()), "XXXXXX")).string();
}

// Removes a temporary only when it is provably a remnant: its writer has
// ended, and nobody holds its lock (a process the writer forked might). One
// that cannot be opened to look at its lock stays; on a file system without
// locks the process id decides alone.
void RemoveIfStale(const fs::path& temporary, pid_t writer) {
  if (::kill(writer, 0) == 0 || errno != ESRCH) return;  // alive, or another user's live process
  struct stat named {};
  if (::lstat(temporary.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return;
  const Descriptor fd(::open(temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
  struct stat opened {};
  if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 || !SameFile(opened, named)) return;
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK && errno != EINVAL) return;
  ::unlink(temporary.c_str());
}

// A FIFO or the null device: opened and written, never replaced. A FIFO that
// no one reads fails at once (ENXIO) instead of waiting for a reader.
std::optional<WriteError> WriteStraight(const fs::path& file, const struct stat& expected, std::string_view bytes) {
  const auto fail = [&](int error) { return Failure(file, error); };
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

FileStamp StampOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::uint64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

// Writes `bytes` over the regular file `target`, which `expected` describes,
// so that it stays the same file: same owner, same links. The temporary
// `temporary`, holding the same bytes, is removed once the file holds them
// whole, and kept when the file may have been overwritten in part.
std::optional<WriteError> WriteInPlace(const fs::path& file, const fs::path& target, const struct stat& expected,
                                       std::string_view bytes, const std::string& temporary) {
  const auto discard = [&](int error) {
    ::unlink(temporary.c_str());
    return Failure(file, error);
  };
  Descriptor fd(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW));
  if (fd.get() < 0) return discard(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return discard(errno);
  if (!SameFile(st, expected) || !S_ISREG(st.st_mode)) return discard(EAGAIN);  // replaced since it was looked at
  // Room first: a full disk then stops the write before a byte is overwritten.
  if (bytes.size() > static_cast<std::size_t>(st.st_size)) {
    const int error = ::posix_fallocate(fd.get(), 0, static_cast<off_t>(bytes.size()));
    if (error == ENOSPC || error == EDQUOT || error == EFBIG) {
      ::ftruncate(fd.get(), st.st_size);
      return discard(error);
    }
  }
  if (!WriteAll(fd.get(), bytes) || ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0 ||
      ::fsync(fd.get()) != 0 || fd.Close() != 0)
    return Failure(file, errno);  // the temporary holds the whole new content
  ::unlink(temporary.c_str());
  return std::nullopt;
}

}  // namespace

SystemErrorKind SystemErrorKindOf(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return SystemErrorKind::PermissionDenied;
    case ENOENT:
    case ENOTDIR:
      return SystemErrorKind::NoSuchFile;
    case EISDIR:
      return SystemErrorKind::IsFolder;
    case ENAMETOOLONG:
      return SystemErrorKind::NameTooLong;
    case ENOSPC:
    case EDQUOT:
      return SystemErrorKind::NoSpace;
    case EROFS:
      return SystemErrorKind::ReadOnlyFileSystem;
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK:
      return SystemErrorKind::Busy;
    default:
      return SystemErrorKind::Other;
  }
}

std::optional<std::string> ReadWholeFile(const fs::path& file, ReadError* error, std::uintmax_t limit, FileStamp* stamp,
                                         bool* steady) {
  const auto fail = [error](ReadError::Kind kind, int code) -> std::optional<std::string> {
    if (error)
      *error = {kind, code == 0 ? std::string() : Reason(code), 0,
                code == 0 ? SystemErrorKind::Other : SystemErrorKindOf(code)};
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
  const FileStamp opened = StampOf(st);
  if (stamp) *stamp = opened;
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
  if (steady) {
    struct stat now {};
    *steady = ::stat(file.c_str(), &now) == 0 && StampOf(now) == opened && bytes.size() == opened.size;
  }
  return bytes;
}

bool IsWritableFile(const fs::path& file) {
  const Descriptor fd(::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat st {};
  return fd.get() >= 0 && ::fstat(fd.get(), &st) == 0 && (st.st_mode & 0222) != 0;
}

void RemoveStaleTemporaries(const fs::path& folder, const std::function<bool(std::string_view name)>& owned) {
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (const auto reading = ReadTemporaryName(name, std::numeric_limits<pid_t>::max());
        reading && owned(reading->target))
      RemoveIfStale(it->path(), static_cast<pid_t>(reading->writer));
  }
}

std::string_view TextUpToNul(std::string_view bytes) {
  return bytes.substr(0, bytes.find('\0'));
}

std::optional<WriteError> WriteWholeFile(const fs::path& file, std::string_view bytes, bool createOnly) {
  const auto fail = [&](int error) { return Failure(file, error); };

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
  const std::string shortened = ShortenedName(folder, target.filename().string());
  std::string temporary = TemporaryPattern(folder, shortened);

  Descriptor fd(::mkostemps(temporary.data(), static_cast<int>(kTemporarySuffix.size()), O_CLOEXEC));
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
  // The owner and group first: giving them away clears set-id bits.
  bool inPlace = exists && st.st_nlink > 1;
  if (struct stat made{}; exists && ::fstat(fd.get(), &made) == 0 &&
                          (made.st_uid != st.st_uid || made.st_gid != st.st_gid) &&
                          ::fchown(fd.get(), st.st_uid, st.st_gid) != 0)
    inPlace = true;
  if (::fchmod(fd.get(), exists ? st.st_mode & 07777 : NewFileMode()) != 0) return discard(errno);
  if (::fsync(fd.get()) != 0) return discard(errno);
  if (fd.Close() != 0) return discard(errno);
  if (inPlace) return WriteInPlace(file, target, st, bytes, temporary);
  if (createOnly) {
    // Fails when a file has appeared there since: it is kept, not replaced.
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
      if (errno != EINVAL && errno != ENOSYS) return discard(errno);
      // A file system without the flag: a hard link refuses to replace as well.
      if (::link(temporary.c_str(), target.c_str()) != 0) return discard(errno);
      ::unlink(temporary.c_str());
    }
  } else if (::rename(temporary.c_str(), target.c_str()) != 0) {
    // A sticky folder refuses to replace another's file that this process may write.
    if (exists && (errno == EPERM || errno == EACCES)) return WriteInPlace(file, target, st, bytes, temporary);
    return discard(errno);
  }
  SyncFolder(folder);
  RemoveStaleTemporaries(folder, [&](std::string_view of) { return of == shortened; });
  return std::nullopt;
}

int StandardStreamOf(const struct stat& st) {
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat stream {};
    if (::fstat(fd, &stream) == 0 && SameFile(stream, st)) return fd;
  }
  return -1;
}

int StandardStreamOfFile(const fs::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? StandardStreamOf(st) : -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
    handle_ = std::exchange(other.handle_, -1);
  }
  return *this;
}

FileLock::~FileLock() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));  // closing releases the lock
}

void PauseFor(std::chrono::milliseconds wait) {
  std::this_thread::sleep_for(wait);
}

struct FileLockMaker {
  static FileLock Make(int fd) { return FileLock(fd); }
};

std::variant<FileLock, LockError> LockBeside(const fs::path& file, std::chrono::milliseconds wait) {
  std::error_code ec;
  fs::path lockFile = fs::weakly_canonical(file, ec);
  if (ec) lockFile = file;
  lockFile += ".lock";
  const auto refuse = [&](LockFileProblem problem, int error) {
    return LockError{problem, lockFile, error == 0 ? std::string() : Reason(error),
                     error == 0 ? SystemErrorKind::Other : SystemErrorKindOf(error)};
  };
  // Looked at before opening: opening a device can have effects of its own.
  struct stat st {};
  const bool there = ::lstat(lockFile.c_str(), &st) == 0;
  if (there && S_ISLNK(st.st_mode)) return refuse(LockFileProblem::Link, 0);
  if (there && !S_ISREG(st.st_mode)) return refuse(LockFileProblem::NotRegular, 0);
  constexpr int kFlags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;
  int opened = ::open(lockFile.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
  if (opened < 0) {
    const int failure = errno;
    if (failure == ELOOP) return refuse(LockFileProblem::Link, 0);  // made a link since
    // A read-only folder refuses to make it: that error is the one to tell.
    if (!there || (failure != EACCES && failure != EPERM)) return refuse(LockFileProblem::Failed, failure);
    // One that another user made, readable only, locks as well.
    opened = ::open(lockFile.c_str(), O_RDONLY | kFlags);
    if (opened < 0) return refuse(LockFileProblem::Unreadable, errno);
  }
  Descriptor fd(opened);
  if (::fstat(fd.get(), &st) != 0) return refuse(LockFileProblem::Failed, errno);
  if (!S_ISREG(st.st_mode)) return refuse(LockFileProblem::NotRegular, 0);
  // Another window holds it for as long as its rewrite takes; one that
  // holds it for much longer has stopped, and the change is not made.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    const int failure = errno;
    if (failure == EINTR) continue;
    if (failure != EWOULDBLOCK) return refuse(LockFileProblem::Failed, failure);
    if (std::chrono::steady_clock::now() > deadline) return refuse(LockFileProblem::Held, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return FileLockMaker::Make(fd.release());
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
