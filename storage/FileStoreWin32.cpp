#include "FileStore.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

#include "FileNames.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The names are UTF-8 in the path (PathFromUtf8); the system takes them wide,
// which is what a path holds on Windows.
const wchar_t* Wide(const fs::path& file) {
  return file.c_str();
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
  return bytes;
}

// The system's description of a GetLastError number, in the user's language.
std::string Reason(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message(text, length);
  ::LocalFree(text);
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L'.'))
    message.pop_back();
  return message.empty() ? "error " + std::to_string(error) : Utf8(message);
}

WriteError Failure(const fs::path& file, DWORD error) {
  return {file, Reason(error), SystemErrorKindOf(static_cast<int>(error))};
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(Handle&& other) noexcept : handle_(other.release()) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      if (valid()) ::CloseHandle(handle_);
      handle_ = other.release();
    }
    return *this;
  }
  ~Handle() {
    if (valid()) ::CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
  // Closes now so that a failing close is seen.
  bool Close() { return ::CloseHandle(release()) != 0; }

 private:
  HANDLE handle_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

Handle Open(const fs::path& file, DWORD access, DWORD share = kShareAll, DWORD disposition = OPEN_EXISTING,
            DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  return Handle(::CreateFileW(Wide(file), access, share, nullptr, disposition, flags, nullptr));
}

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME;
}

bool WriteAll(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr)) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// A file's identity: its volume and its index there.
struct Identity {
  DWORD volume = 0;
  std::uint64_t index = 0;
  bool operator==(const Identity&) const = default;
};

std::optional<BY_HANDLE_FILE_INFORMATION> InformationOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return std::nullopt;
  return info;
}

Identity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

std::uint64_t SizeOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
}

FileStamp StampOf(const BY_HANDLE_FILE_INFORMATION& info) {
  // FILETIME counts 100 ns from 1601; the stamp counts ns from 1970.
  constexpr std::int64_t kFrom1601To1970 = 116444736000000000;
  const std::int64_t ticks = static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                                       info.ftLastWriteTime.dwLowDateTime);
  const Identity id = IdentityOf(info);
  return {id.volume, id.index, SizeOf(info), (ticks - kFrom1601To1970) * 100};
}

// A regular file: on a disk, and no folder.
bool IsRegular(HANDLE handle, const BY_HANDLE_FILE_INFORMATION& info) {
  return ::GetFileType(handle) == FILE_TYPE_DISK && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The standard output or error (1 or 2) whose file `id` is, or -1.
int StandardStreamOfIdentity(const Identity& id) {
  for (const auto& [stream, number] : {std::pair{STD_OUTPUT_HANDLE, 1}, std::pair{STD_ERROR_HANDLE, 2}}) {
    const HANDLE handle = ::GetStdHandle(stream);
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || ::GetFileType(handle) != FILE_TYPE_DISK) continue;
    if (const auto info = InformationOf(handle); info && IdentityOf(*info) == id) return number;
  }
  return -1;
}

// The file a symbolic link (a reparse point) leads to, or the file itself.
fs::path FollowLinks(const fs::path& file) {
  const DWORD attributes = ::GetFileAttributesW(Wide(file));
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return file;
  const Handle handle = Open(file, 0, kShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  if (!handle.valid()) return file;
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetFinalPathNameByHandleW(handle.get(), name.data(), static_cast<DWORD>(name.size()), 0);
    if (length == 0) return file;
    if (length < name.size()) {
      name.resize(length);
      return fs::path(name);
    }
    name.resize(length + 1);
  }
}

// Six letters and digits, different for each try.
std::string RandomLetters() {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static thread_local std::mt19937 generator(std::random_device{}() ^ ::GetCurrentProcessId() ^ ::GetTickCount());
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string letters(kTemporaryRandomLength, ' ');
  for (char& c : letters) c = kLetters[pick(generator)];
  return letters;
}

// NTFS takes names of up to 255 UTF-16 units: as many UTF-8 bytes at least.
constexpr std::size_t kNameMax = 255;

// Removes a temporary only when it is provably a remnant: its writer has
// ended, and no one has it open (a writer keeps it open, shared for reading
// alone, until it is written whole).
void RemoveIfStale(const fs::path& temporary, DWORD writer) {
  if (const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, writer)) {
    DWORD code = 0;
    const bool ended = ::GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    ::CloseHandle(process);
    if (!ended) return;
  } else if (::GetLastError() != ERROR_INVALID_PARAMETER) {
    return;  // another user's live process
  }
  const Handle handle = Open(temporary, DELETE | FILE_READ_ATTRIBUTES, 0, OPEN_EXISTING,
                             FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_DELETE_ON_CLOSE);
  if (!handle.valid()) return;
  const auto info = InformationOf(handle.get());
  if (!info || !IsRegular(handle.get(), *info) || (info->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    FILE_DISPOSITION_INFO keep{FALSE};
    ::SetFileInformationByHandle(handle.get(), FileDispositionInfo, &keep, sizeof keep);
  }
}

// The null device, a console or a pipe: opened and written, never replaced.
std::optional<WriteError> WriteStraight(const fs::path& file, std::string_view bytes) {
  Handle handle = Open(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  if (!handle.valid() || !WriteAll(handle.get(), bytes) || !handle.Close()) return Failure(file, ::GetLastError());
  return std::nullopt;
}

// Writes `bytes` over the regular file `target` so that it stays the same
// file, with its other names (hard links). The temporary, holding the same
// bytes, is removed once the file holds them whole, and kept when the file
// may have been overwritten in part.
std::optional<WriteError> WriteInPlace(const fs::path& file, const fs::path& target, const Identity& expected,
                                       std::string_view bytes, const fs::path& temporary) {
  const auto discard = [&](DWORD error) {
    ::DeleteFileW(Wide(temporary));
    return Failure(file, error);
  };
  Handle handle = Open(target, GENERIC_WRITE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_DELETE);
  if (!handle.valid()) return discard(::GetLastError());
  const auto info = InformationOf(handle.get());
  if (!info) return discard(::GetLastError());
  if (IdentityOf(*info) != expected || !IsRegular(handle.get(), *info)) return discard(ERROR_SHARING_VIOLATION);
  // Room first: a full disk then stops the write before a byte is overwritten.
  const std::uint64_t size = SizeOf(*info);
  const auto cutAt = [&](std::uint64_t at) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(at);
    return ::SetFilePointerEx(handle.get(), position, nullptr, FILE_BEGIN) && ::SetEndOfFile(handle.get());
  };
  if (bytes.size() > size && !cutAt(bytes.size())) {
    const DWORD error = ::GetLastError();
    cutAt(size);
    return discard(error);
  }
  const LARGE_INTEGER start{};
  if (!::SetFilePointerEx(handle.get(), start, nullptr, FILE_BEGIN) || !WriteAll(handle.get(), bytes) ||
      !cutAt(bytes.size()) || !::FlushFileBuffers(handle.get()) || !handle.Close())
    return Failure(file, ::GetLastError());  // the temporary holds the whole new content
  ::DeleteFileW(Wide(temporary));
  return std::nullopt;
}

// A replacement may meet another program that has the file open for a
// moment (a reader, another writer, a scanner): it is tried again for up to
// a second.
template <class Attempt>
bool Retried(Attempt attempt) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  for (;;) {
    if (attempt()) return true;
    const DWORD error = ::GetLastError();
    if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED && error != ERROR_LOCK_VIOLATION) ||
        std::chrono::steady_clock::now() > deadline) {
      ::SetLastError(error);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

SystemErrorKind SystemErrorKindOf(int error) {
  switch (static_cast<DWORD>(error)) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD:
      return SystemErrorKind::PermissionDenied;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
      return SystemErrorKind::NoSuchFile;
    case ERROR_DIRECTORY:
      return SystemErrorKind::IsFolder;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
      return SystemErrorKind::NameTooLong;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return SystemErrorKind::NoSpace;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY:
      return SystemErrorKind::Busy;
    default:
      return SystemErrorKind::Other;
  }
}

std::optional<std::string> ReadWholeFile(const fs::path& file, ReadError* error, std::uintmax_t limit, FileStamp* stamp,
                                         bool* steady) {
  const auto fail = [error](ReadError::Kind kind, DWORD code) -> std::optional<std::string> {
    if (error)
      *error = {kind, code == 0 ? std::string() : Reason(code), 0,
                code == 0 ? SystemErrorKind::Other : SystemErrorKindOf(static_cast<int>(code))};
    return std::nullopt;
  };
  const auto tooLarge = [error, limit]() -> std::optional<std::string> {
    if (error) *error = {ReadError::Kind::TooLarge, {}, limit};
    return std::nullopt;
  };
  // Looked at before opening: opening a device can have effects of its own.
  const DWORD attributes = ::GetFileAttributesW(Wide(file));
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = ::GetLastError();
    return fail(IsMissing(code) ? ReadError::Kind::Missing : ReadError::Kind::Unreadable, code);
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return fail(ReadError::Kind::NotRegular, 0);
  // Shared for every use, so that a writer may replace the file meanwhile;
  // `steady` then tells.
  const Handle handle = Open(file, GENERIC_READ);
  if (!handle.valid()) {
    const DWORD code = ::GetLastError();
    return fail(IsMissing(code) ? ReadError::Kind::Missing : ReadError::Kind::Unreadable, code);
  }
  const auto info = InformationOf(handle.get());
  if (::GetFileType(handle.get()) != FILE_TYPE_DISK) return fail(ReadError::Kind::NotRegular, 0);
  if (!info) return fail(ReadError::Kind::Unreadable, ::GetLastError());
  if (!IsRegular(handle.get(), *info)) return fail(ReadError::Kind::NotRegular, 0);
  if (SizeOf(*info) > limit) return tooLarge();
  const FileStamp opened = StampOf(*info);
  if (stamp) *stamp = opened;
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(opened.size));
  std::vector<char> chunk(1 << 16);
  for (;;) {
    // A file grown since it was looked at is read up to one byte past the
    // limit, which is enough to know.
    const std::uintmax_t room = limit - bytes.size();
    const DWORD want = room < chunk.size() ? static_cast<DWORD>(room) + 1 : static_cast<DWORD>(chunk.size());
    DWORD got = 0;
    if (!::ReadFile(handle.get(), chunk.data(), want, &got, nullptr)) {
      const DWORD code = ::GetLastError();
      if (code == ERROR_HANDLE_EOF) break;
      return fail(ReadError::Kind::Unreadable, code);
    }
    if (got == 0) break;
    if (got > room) return tooLarge();
    bytes.append(chunk.data(), got);
  }
  if (steady) {
    const Handle now = Open(file, FILE_READ_ATTRIBUTES);
    const auto nowInfo = now.valid() ? InformationOf(now.get()) : std::nullopt;
    *steady = nowInfo && StampOf(*nowInfo) == opened && bytes.size() == opened.size;
  }
  return bytes;
}

bool IsWritableFile(const fs::path& file) {
  const DWORD attributes = ::GetFileAttributesW(Wide(file));
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
    return false;
  return Open(file, GENERIC_READ | GENERIC_WRITE).valid();
}

void RemoveStaleTemporaries(const fs::path& folder, const std::function<bool(std::string_view name)>& owned) {
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = Utf8OfPath(it->path().filename());
    if (const auto reading = ReadTemporaryName(name, std::numeric_limits<DWORD>::max());
        reading && owned(reading->target))
      RemoveIfStale(it->path(), static_cast<DWORD>(reading->writer));
  }
}

std::string_view TextUpToNul(std::string_view bytes) {
  return bytes.substr(0, bytes.find('\0'));
}

std::optional<WriteError> WriteWholeFile(const fs::path& file, std::string_view bytes, bool createOnly) {
  const auto fail = [&](DWORD error) { return Failure(file, error); };

  const DWORD attributes = ::GetFileAttributesW(Wide(file));
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!exists && !IsMissing(::GetLastError())) return fail(::GetLastError());
  if (exists && createOnly) return fail(ERROR_FILE_EXISTS);
  Identity identity;
  DWORD links = 1;
  if (exists) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return fail(ERROR_DIRECTORY);
    const Handle look = Open(file, FILE_READ_ATTRIBUTES);
    if (!look.valid()) return fail(::GetLastError());
    const DWORD type = ::GetFileType(look.get());
    if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE) return WriteStraight(file, bytes);
    const auto info = InformationOf(look.get());
    if (!info) return fail(::GetLastError());
    if (!IsRegular(look.get(), *info)) return WriteError{file, "не является обычным файлом"};
    identity = IdentityOf(*info);
    links = info->nNumberOfLinks;
    if (const int stream = StandardStreamOfIdentity(identity); stream >= 0) {
      const HANDLE out = ::GetStdHandle(stream == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
      return WriteAll(out, bytes) ? std::nullopt : std::optional(fail(::GetLastError()));
    }
    // A read-only file is not replaced.
    if (info->dwFileAttributes & FILE_ATTRIBUTE_READONLY) return fail(ERROR_ACCESS_DENIED);
    if (!Open(file, GENERIC_WRITE).valid()) return fail(::GetLastError());
  }

  // Whole: ReplaceFileW takes no name relative to the current folder.
  std::error_code ec;
  fs::path target = fs::absolute(FollowLinks(file), ec);
  if (ec) target = FollowLinks(file);
  const fs::path folder = target.parent_path();
  const std::string shortened = ShortenedTargetName(Utf8OfPath(target.filename()), kNameMax);
  fs::path temporary;
  // Open while it is written, shared for reading alone: no one removes it meanwhile.
  Handle handle(INVALID_HANDLE_VALUE);
  for (int attempt = 0; attempt < 100 && !handle.valid(); ++attempt) {
    temporary = folder / PathFromUtf8(TemporaryFileName(shortened, ::GetCurrentProcessId(), RandomLetters()));
    handle = Handle(::CreateFileW(Wide(temporary), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid() && ::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (!handle.valid()) return fail(::GetLastError());
  const auto discard = [&](DWORD error) {
    ::DeleteFileW(Wide(temporary));
    return fail(error);
  };
  if (!WriteAll(handle.get(), bytes) || !::FlushFileBuffers(handle.get())) {
    const DWORD error = ::GetLastError();
    handle.Close();
    return discard(error);
  }
  if (!handle.Close()) return discard(::GetLastError());
  // A file with other names stays that file. So does one that another
  // program holds open for longer without letting it be replaced (the C
  // library's streams do): it may still take the bytes. The replacement is
  // not tried until it may succeed: under wine a failed one leaves a file of
  // its own ("rfXXXX.tmp") beside the target.
  if (exists && links > 1) return WriteInPlace(file, target, identity, bytes, temporary);
  if (exists && !Retried([&] { return Open(target, DELETE).valid(); })) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED)
      return WriteInPlace(file, target, identity, bytes, temporary);
    return discard(error);
  }
  // ReplaceFileW keeps the file's attributes and security; MoveFileExW makes
  // a new file, or replaces where ReplaceFileW cannot (another file system).
  const bool moved = Retried([&] {
    if (createOnly) return ::MoveFileExW(Wide(temporary), Wide(target), MOVEFILE_WRITE_THROUGH) != 0;
    if (exists &&
        ::ReplaceFileW(Wide(target), Wide(temporary), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
      return true;
    if (exists && ::GetLastError() != ERROR_UNABLE_TO_MOVE_REPLACEMENT && ::GetLastError() != ERROR_NOT_SUPPORTED &&
        ::GetLastError() != ERROR_INVALID_PARAMETER)
      return false;
    return ::MoveFileExW(Wide(temporary), Wide(target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  });
  if (!moved) {
    const DWORD error = ::GetLastError();
    // A folder that refuses the replacement, or a reader that opened the
    // file meanwhile: the file itself may still take the bytes.
    if (exists && (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION))
      return WriteInPlace(file, target, identity, bytes, temporary);
    return discard(error == ERROR_ALREADY_EXISTS ? ERROR_FILE_EXISTS : error);
  }
  RemoveStaleTemporaries(folder, [&](std::string_view of) { return of == shortened; });
  return std::nullopt;
}

// A stat's device and inode number say nothing here: the identity is the
// volume's and the file's index, which StandardStreamOfFile compares.
int StandardStreamOf(const struct stat&) {
  return -1;
}

int StandardStreamOfFile(const fs::path& file) {
  const Handle look = Open(file, FILE_READ_ATTRIBUTES);
  const auto info = look.valid() ? InformationOf(look.get()) : std::nullopt;
  return info ? StandardStreamOfIdentity(IdentityOf(*info)) : -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = std::exchange(other.handle_, -1);
  }
  return *this;
}

FileLock::~FileLock() {
  if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));  // closing releases the lock
}

void PauseFor(std::chrono::milliseconds wait) {
  std::this_thread::sleep_for(wait);
}

struct FileLockMaker {
  static FileLock Make(HANDLE handle) { return FileLock(reinterpret_cast<std::intptr_t>(handle)); }
};

std::variant<FileLock, LockError> LockBeside(const fs::path& file, std::chrono::milliseconds wait) {
  std::error_code ec;
  fs::path lockFile = fs::weakly_canonical(file, ec);
  if (ec) lockFile = file;
  lockFile += ".lock";
  const auto refuse = [&](LockFileProblem problem, DWORD error) {
    return LockError{problem, lockFile, error == 0 ? std::string() : Reason(error),
                     error == 0 ? SystemErrorKind::Other : SystemErrorKindOf(static_cast<int>(error))};
  };
  // Looked at before opening: opening a device can have effects of its own.
  const DWORD attributes = ::GetFileAttributesW(Wide(lockFile));
  const bool there = attributes != INVALID_FILE_ATTRIBUTES;
  if (there && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return refuse(LockFileProblem::Link, 0);
  if (there && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return refuse(LockFileProblem::NotRegular, 0);
  constexpr DWORD kFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
  Handle handle = Open(lockFile, GENERIC_READ | GENERIC_WRITE, kShareAll, OPEN_ALWAYS, kFlags);
  if (!handle.valid()) {
    const DWORD failure = ::GetLastError();
    // A read-only folder refuses to make it: that error is the one to tell.
    if (!there || failure != ERROR_ACCESS_DENIED) return refuse(LockFileProblem::Failed, failure);
    // A read-only lock file locks as well.
    handle = Open(lockFile, GENERIC_READ, kShareAll, OPEN_EXISTING, kFlags);
    if (!handle.valid()) return refuse(LockFileProblem::Unreadable, ::GetLastError());
  }
  const auto info = InformationOf(handle.get());
  if (!info) return refuse(LockFileProblem::Failed, ::GetLastError());
  if (!IsRegular(handle.get(), *info)) return refuse(LockFileProblem::NotRegular, 0);
  if (info->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return refuse(LockFileProblem::Link, 0);
  // Another window holds it for as long as its rewrite takes; one that
  // holds it for much longer has stopped, and the change is not made.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    OVERLAPPED whole{};
    if (::LockFileEx(handle.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole))
      break;
    const DWORD failure = ::GetLastError();
    if (failure != ERROR_LOCK_VIOLATION && failure != ERROR_IO_PENDING) return refuse(LockFileProblem::Failed, failure);
    if (std::chrono::steady_clock::now() > deadline) return refuse(LockFileProblem::Held, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return FileLockMaker::Make(handle.release());
}

PathLook LookAtPath(const fs::path& file, std::size_t headBytes) {
  PathLook look;
  const DWORD attributes = ::GetFileAttributesW(Wide(file));
  if (attributes == INVALID_FILE_ATTRIBUTES) return look;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    look.kind = PathLook::Kind::Other;
    return look;
  }
  const Handle handle = Open(file, GENERIC_READ);
  if (!handle.valid()) {
    const DWORD error = ::GetLastError();
    if (IsMissing(error)) return PathLook{};  // gone meanwhile
    // Another program may hold it open unshared; its identity still tells.
    const Handle attributesOnly = Open(file, FILE_READ_ATTRIBUTES);
    if (const auto info = attributesOnly.valid() ? InformationOf(attributesOnly.get()) : std::nullopt) {
      const Identity id = IdentityOf(*info);
      look.device = id.volume;
      look.inode = id.index;
    }
    look.kind = PathLook::Kind::Unreadable;
    look.reason = Reason(error);
    return look;
  }
  const auto info = InformationOf(handle.get());
  if (!info || !IsRegular(handle.get(), *info)) {
    look.kind = PathLook::Kind::Other;
    return look;
  }
  const Identity id = IdentityOf(*info);
  if (StandardStreamOfIdentity(id) >= 0) {
    look.kind = PathLook::Kind::StandardStream;
    return look;
  }
  look.device = id.volume;
  look.inode = id.index;
  look.head.resize(headBytes);
  std::size_t got = 0;
  while (got < headBytes) {
    DWORD n = 0;
    if (!::ReadFile(handle.get(), look.head.data() + got, static_cast<DWORD>(headBytes - got), &n, nullptr)) {
      look.kind = PathLook::Kind::Unreadable;
      look.reason = Reason(::GetLastError());
      look.head.clear();
      return look;
    }
    if (n == 0) break;
    got += n;
  }
  look.head.resize(got);
  look.kind = PathLook::Kind::Regular;
  return look;
}

}  // namespace velmora
