#pragma once
// What another program does to a file, in each system's own calls, so that
// the tests of storage hold its platform file against something it did not
// make itself; and whether the tests run as root, whom permissions do not bind.

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace velmora::testing {

inline bool IsRoot() {
#ifdef _WIN32
  return false;  // rights are the ACLs': an administrator still meets a read-only file
#else
  return ::geteuid() == 0;
#endif
}

// An exclusive lock on the whole of `file`, made when missing, held while
// the object lives: flock on POSIX, LockFileEx on Windows.
class OtherProgramsLock {
 public:
  explicit OtherProgramsLock(const std::filesystem::path& file) {
#ifdef _WIN32
    handle_ = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    OVERLAPPED whole{};
    held_ = handle_ != INVALID_HANDLE_VALUE &&
            ::LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole);
#else
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX) == 0;
#endif
  }
  ~OtherProgramsLock() {
    Release();
  }
  OtherProgramsLock(const OtherProgramsLock&) = delete;
  OtherProgramsLock& operator=(const OtherProgramsLock&) = delete;

  bool Held() const {
    return held_;
  }
  void Release() {
#ifdef _WIN32
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
#else
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
#endif
    held_ = false;
  }

 private:
#ifdef _WIN32
  HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
  int fd_ = -1;
#endif
  bool held_ = false;
};

#ifdef _WIN32
// `file` open in another program that lets others read it but neither write,
// replace nor remove it, as an editor or a scanner may: every write fails.
class OtherProgramsReadOnlyHandle {
 public:
  explicit OtherProgramsReadOnlyHandle(const std::filesystem::path& file)
      : handle_(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~OtherProgramsReadOnlyHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  OtherProgramsReadOnlyHandle(const OtherProgramsReadOnlyHandle&) = delete;
  OtherProgramsReadOnlyHandle& operator=(const OtherProgramsReadOnlyHandle&) = delete;

  bool Open() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};
#endif

}  // namespace velmora::testing
