// Storage's platform for the browser: files live in memory by name, put there
// by the page and taken back by it (MemoryStore.h). Nothing else writes them
// while a command runs, so every read is steady, the lock beside a file is
// always had at once, and a write replaces a file whole with no temporary.

#include "FileStore.h"

#include <map>
#include <set>

#include "MemoryStore.h"

namespace velmora {
namespace {

struct File {
  std::string bytes;
  std::uint64_t id = 0;  // the file's identity, as an inode is
};

struct Store {
  std::map<std::string, File, std::less<>> files;
  std::set<std::string> written, removed;
  std::uint64_t nextId = 1;
};

Store& TheStore() {
  static Store store;
  return store;
}

std::string NameOf(const std::filesystem::path& file) {
  std::string name = file.lexically_normal().generic_string();
  while (name.starts_with("./")) name.erase(0, 2);
  return name;
}

const File* Find(const std::filesystem::path& file) {
  const Store& store = TheStore();
  const auto found = store.files.find(NameOf(file));
  return found == store.files.end() ? nullptr : &found->second;
}

void Keep(const std::string& name, std::string bytes) {
  Store& store = TheStore();
  File& file = store.files[name];
  file.bytes = std::move(bytes);
  file.id = store.nextId++;  // another version, as a rename over a file makes
}

}  // namespace

namespace memory_store {

void Put(const std::string& name, std::optional<std::string> bytes) {
  const std::string key = NameOf(name);
  if (bytes)
    Keep(key, std::move(*bytes));
  else
    TheStore().files.erase(key);
}

void Remove(const std::string& name) {
  Store& store = TheStore();
  const std::string key = NameOf(name);
  store.files.erase(key);
  store.written.erase(key);
  store.removed.insert(key);
}

Changes TakeChanges() {
  Store& store = TheStore();
  Changes changes;
  for (const std::string& name : store.written)
    if (const auto found = store.files.find(name); found != store.files.end())
      changes.written.emplace(name, found->second.bytes);
  changes.removed.assign(store.removed.begin(), store.removed.end());
  store.written.clear();
  store.removed.clear();
  return changes;
}

void Clear() {
  TheStore() = {};
}

}  // namespace memory_store

SystemErrorKind SystemErrorKindOf(int /*error*/) {
  return SystemErrorKind::Other;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, ReadError* error, std::uintmax_t limit,
                                         FileStamp* stamp, bool* steady) {
  const File* found = Find(file);
  if (found == nullptr) {
    if (error) *error = {ReadError::Kind::Missing, "No such file or directory", 0, SystemErrorKind::NoSuchFile};
    return std::nullopt;
  }
  if (found->bytes.size() > limit) {
    if (error) *error = {ReadError::Kind::TooLarge, {}, limit};
    return std::nullopt;
  }
  // Modified at 1970: long settled, as a file nobody is writing is.
  if (stamp) *stamp = {1, found->id, found->bytes.size(), 0};
  if (steady) *steady = true;
  return found->bytes;
}

bool IsWritableFile(const std::filesystem::path& file) {
  return Find(file) != nullptr;
}

std::string_view TextUpToNul(std::string_view bytes) {
  return bytes.substr(0, bytes.find('\0'));
}

std::optional<WriteError> WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, bool createOnly) {
  if (createOnly && Find(file) != nullptr) return WriteError{file, "File exists", SystemErrorKind::Other};
  Store& store = TheStore();
  const std::string name = NameOf(file);
  Keep(name, std::string(bytes));
  store.written.insert(name);
  store.removed.erase(name);
  return std::nullopt;
}

int StandardStreamOf(const struct stat& /*st*/) {
  return -1;
}

int StandardStreamOfFile(const std::filesystem::path& /*file*/) {
  return -1;
}

void RemoveStaleTemporaries(const std::filesystem::path& /*folder*/,
                            const std::function<bool(std::string_view name)>& /*owned*/) {}

void PauseFor(std::chrono::milliseconds /*wait*/) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  handle_ = std::exchange(other.handle_, -1);
  return *this;
}

FileLock::~FileLock() = default;

struct FileLockMaker {
  static FileLock Make() { return FileLock(0); }
};

// The page holds its Web Lock over the store for the whole command: that is
// the lock between two tabs.
std::variant<FileLock, LockError> LockBeside(const std::filesystem::path& /*file*/,
                                             std::chrono::milliseconds /*wait*/) {
  return FileLockMaker::Make();
}

PathLook LookAtPath(const std::filesystem::path& file, std::size_t headBytes) {
  PathLook look;
  const File* found = Find(file);
  if (found == nullptr) return look;
  look.kind = PathLook::Kind::Regular;
  look.head = found->bytes.substr(0, headBytes);
  look.device = 1;
  look.inode = found->id;
  return look;
}

// One thread: nothing to lock against.
struct ThreadLock::Mutex {};

ThreadLock::ThreadLock() = default;

ThreadLock::~ThreadLock() = default;

void ThreadLock::Lock() {}

void ThreadLock::Unlock() {}

}  // namespace velmora
