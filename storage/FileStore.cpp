#include "FileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace velmora {
namespace {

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

// Where the bytes really go: the target of a symbolic link, so that renaming
// over it does not replace the link by a plain file.
std::filesystem::path ResolvedTarget(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(file, ec)) return file;
  auto target = std::filesystem::canonical(file, ec);
  return ec ? file : target;
}

mode_t NewFileMode(const std::filesystem::path& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  // A new file gets what open(2) would have given it.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename itself has already succeeded
  ::close(fd);
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  std::string bytes;
  struct stat st {};
  if (::fstat(fd.get(), &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
  std::vector<char> chunk(1 << 16);
  for (;;) {
    const ssize_t got = ::read(fd.get(), chunk.data(), chunk.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;  // a folder, or an unreadable device
    }
    if (got == 0) break;
    bytes.append(chunk.data(), static_cast<std::size_t>(got));
  }
  return bytes;
}

std::string_view TextUpToNul(std::string_view bytes) {
  return bytes.substr(0, bytes.find('\0'));
}

std::optional<WriteError> WriteWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  const std::filesystem::path target = ResolvedTarget(file);
  const std::filesystem::path folder = target.parent_path();
  // A hidden temporary beside the target; built with += since g++ 12 warns
  // falsely (-Wrestrict) about "." + name.
  std::string temporary = ".";
  temporary += target.filename().string();
  temporary += ".XXXXXX";
  std::string pattern = (folder / temporary).string();
  const auto fail = [&](int error) { return WriteError{file, Reason(error)}; };

  Descriptor fd(::mkostemp(pattern.data(), O_CLOEXEC));
  if (fd.get() < 0) return fail(errno);
  const auto discard = [&](int error) {
    ::unlink(pattern.c_str());
    return fail(error);
  };

  if (!WriteAll(fd.get(), bytes)) return discard(errno);
  if (::fchmod(fd.get(), NewFileMode(target)) != 0) return discard(errno);
  if (::fsync(fd.get()) != 0) return discard(errno);
  if (fd.Close() != 0) return discard(errno);
  if (::rename(pattern.c_str(), target.c_str()) != 0) return discard(errno);
  SyncFolder(folder);
  return std::nullopt;
}

}  // namespace velmora
