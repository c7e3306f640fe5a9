#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <functional>
#include <thread>

#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "FileStore.h"
#include "TempFolder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::FolderEntries;
using testing::ReadFile;
using testing::WriteFile;

class FileStoreTest : public testing::InTempFolder {
 protected:
  static unsigned Mode(const fs::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_mode & 07777;
  }
};

TEST_F(FileStoreTest, ReadsEveryByteAndTheTextEndsAtTheFirstNul) {
  const std::string bytes("[A]\r\n\xC0\xFF\0tail", 10);
  WriteFile("f.txt", bytes);
  EXPECT_EQ(ReadWholeFile("f.txt"), bytes);
  EXPECT_EQ(TextUpToNul(bytes), "[A]\r\n\xC0\xFF");
  EXPECT_EQ(TextUpToNul("no nul"), "no nul");
  fs::create_symlink("f.txt", "link.txt");
  EXPECT_EQ(ReadWholeFile("link.txt"), bytes);
}

// A device or a FIFO would make the read never end (/dev/zero) or never begin
// (a FIFO nobody writes): only regular files are read.
TEST_F(FileStoreTest, ReadsOnlyRegularFilesAndSaysWhyNot) {
  using Kind = ReadError::Kind;
  fs::create_directory("folder");
  ASSERT_EQ(::mkfifo("fifo", 0644), 0);
  fs::create_symlink("/dev/zero", "zero.txt");
  fs::create_symlink("missing.txt", "dangling.txt");
  WriteFile("plain.txt", "x");
  const struct {
    const char* path;
    Kind kind;
  } cases[] = {
      {"missing.txt", Kind::Missing},  {"dangling.txt", Kind::Missing},    {"plain.txt/x", Kind::Missing},
      {"folder", Kind::NotRegular},    {"fifo", Kind::NotRegular},         {"zero.txt", Kind::NotRegular},
      {"/dev/zero", Kind::NotRegular}, {"/dev/urandom", Kind::NotRegular},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ReadError error{Kind::Unreadable, "unset"};
    EXPECT_EQ(ReadWholeFile(c.path, &error), std::nullopt);
    EXPECT_EQ(error.kind, c.kind);
    EXPECT_EQ(error.reason.empty(), c.kind == Kind::NotRegular);
  }
}

TEST_F(FileStoreTest, AnUnreadableFileIsNamedAsSuch) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file; the ordinary user's run covers this";
  WriteFile("f.txt", "secret");
  ::chmod("f.txt", 0200);
  ReadError error{};
  EXPECT_EQ(ReadWholeFile("f.txt", &error), std::nullopt);
  EXPECT_EQ(error.kind, ReadError::Kind::Unreadable);
  EXPECT_EQ(error.reason, std::system_category().message(EACCES));
}

// A file larger than its reader takes is refused by its size, unread: a
// sparse file of gigabytes costs neither time nor memory. A /proc file has
// size 0 and stands for a file that grew after its size was looked at.
TEST_F(FileStoreTest, AFileOverItsReadersLimitIsRefusedUnread) {
  constexpr std::uintmax_t kLimit = 1000;
  const fs::path growing = "/proc/self/status";
  ASSERT_EQ(fs::file_size(growing), 0u);
  ASSERT_GT(ReadWholeFile(growing).value_or("").size(), kLimit / 10);
  testing::WriteSparseFile("at.txt", kLimit, "head");
  testing::WriteSparseFile("over.txt", kLimit + 1);
  testing::WriteSparseFile("huge.txt", std::uintmax_t{3} << 30);
  const struct {
    fs::path path;
    std::uintmax_t limit;
    bool read;
  } cases[] = {
      {"at.txt", kLimit, true},
      {"over.txt", kLimit, false},
      {"huge.txt", kLimit, false},
      {growing, kLimit / 10, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ReadError error{ReadError::Kind::Missing, "unset"};
    const auto bytes = ReadWholeFile(c.path, &error, c.limit);
    if (c.read) {
      ASSERT_TRUE(bytes.has_value());
      EXPECT_EQ(*bytes, "head" + std::string(kLimit - 4, '\0'));
    } else {
      EXPECT_EQ(bytes, std::nullopt);
      EXPECT_EQ(error.kind, ReadError::Kind::TooLarge);
      EXPECT_EQ(error.limit, c.limit);
      EXPECT_EQ(error.reason, "");
    }
  }
}

TEST_F(FileStoreTest, WritingReplacesTheFileAndLeavesNothingElse) {
  ASSERT_EQ(WriteWholeFile("f.txt", "first"), std::nullopt);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(Mode("f.txt"), 0666u & ~mask);  // as a plain create would give

  ::chmod("f.txt", 0640);
  ASSERT_EQ(WriteWholeFile("f.txt", std::string_view("sec\0nd", 6)), std::nullopt);
  EXPECT_EQ(ReadFile("f.txt"), std::string("sec\0nd", 6));
  EXPECT_EQ(Mode("f.txt"), 0640u);

  ASSERT_EQ(WriteWholeFile("f.txt", ""), std::nullopt);
  EXPECT_EQ(fs::file_size("f.txt"), 0u);
  EXPECT_EQ(FolderEntries(Folder()), std::set<std::string>{"f.txt"});

  ASSERT_EQ(WriteWholeFile(Folder() / "sub.txt", "absolute"), std::nullopt);
  EXPECT_EQ(ReadFile("sub.txt"), "absolute");
}

TEST_F(FileStoreTest, WritingThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink) {
  fs::create_directories("real/deeper");
  WriteFile("real/f.txt", "old");
  ::chmod("real/f.txt", 0640);
  const struct {
    const char* what;
    const char* link;
    const char* to;      // as the link holds it: relative to the link's folder
    const char* target;  // where the bytes must end up, from the test's folder
  } cases[] = {
      {"relative", "link.txt", "real/f.txt", "real/f.txt"},
      {"relative, from another folder", "real/deeper/up.txt", "../f.txt", "real/f.txt"},
      {"a link to a link", "chain.txt", "link.txt", "real/f.txt"},
      {"dangling: the target is created", "new.txt", "real/created.txt", "real/created.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_symlink(c.to, c.link);
    const std::string bytes = std::string("through ") + c.link;
    ASSERT_EQ(WriteWholeFile(c.link, bytes), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(c.link));
    EXPECT_EQ(fs::read_symlink(c.link), c.to);
    EXPECT_EQ(ReadFile(c.target), bytes);
  }
  EXPECT_EQ(Mode("real/f.txt"), 0640u);
  EXPECT_EQ(FolderEntries("real"), (std::set<std::string>{"created.txt", "deeper", "f.txt"}));
  EXPECT_EQ(FolderEntries("real/deeper"), std::set<std::string>{"up.txt"});

  fs::create_symlink("loop2.txt", "loop1.txt");
  fs::create_symlink("loop1.txt", "loop2.txt");
  const auto loop = WriteWholeFile("loop1.txt", "x");
  ASSERT_TRUE(loop.has_value());
  EXPECT_EQ(loop->reason, std::system_category().message(ELOOP));
  EXPECT_TRUE(fs::is_symlink("loop1.txt"));
}

// Written straight, never replaced by a regular file: the null device (as
// root, a private one, so that a fault cannot replace the system's), a FIFO
// that is being read, and the file behind the standard output.
TEST_F(FileStoreTest, SpecialTargetsAreWrittenStraightAndKept) {
  const bool null = ::geteuid() == 0 ? ::mknod("null", S_IFCHR | 0666, makedev(1, 3)) == 0
                                     : (fs::create_symlink("/dev/null", "null"), true);
  if (null) {
    fs::create_symlink("null", "Velmora.ini");
    ASSERT_EQ(WriteWholeFile("Velmora.ini", "settings"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink("Velmora.ini"));
    EXPECT_TRUE(fs::is_character_file("null"));
  }

  ASSERT_EQ(::mkfifo("fifo", 0644), 0);
  const int reader = ::open("fifo", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(WriteWholeFile("fifo", "through the pipe"), std::nullopt);
  char got[64] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 16);
  EXPECT_STREQ(got, "through the pipe");
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo("fifo"));
  {
    SCOPED_TRACE("a FIFO nobody reads fails at once");
    const auto error = WriteWholeFile("fifo", "nobody listens");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->reason, std::system_category().message(ENXIO));
    EXPECT_TRUE(fs::is_fifo("fifo"));
  }

  // "--plot /dev/stdout > out.svg": the output follows what stdout holds.
  WriteFile("out.txt", "report\n");
  const int out = ::open("out.txt", O_WRONLY | O_APPEND);
  ASSERT_GE(out, 0);
  struct stat before {};
  ::fstat(out, &before);
  std::fflush(stdout);
  const int saved = ::dup(STDOUT_FILENO);
  ::dup2(out, STDOUT_FILENO);
  const int stream = StandardStreamOfFile("out.txt");
  const auto error = WriteWholeFile("/dev/stdout", "plot\n");
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  ::close(out);
  ASSERT_EQ(error, std::nullopt);
  EXPECT_EQ(stream, STDOUT_FILENO);
  EXPECT_EQ(StandardStreamOfFile("out.txt"), -1) << "no more";
  EXPECT_EQ(ReadFile("out.txt"), "report\nplot\n");
  struct stat after {};
  ::stat("out.txt", &after);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not a replacement";
}

// A temporary's name is 8 bytes longer than its target's: shortened to fit.
TEST_F(FileStoreTest, NamesUpToTheFileSystemLimitCanBeWritten) {
  const std::string cyrillic = "\xD0\x96";  // "Ж", two bytes
  const std::string names[] = {
      std::string(250, 'a') + ".sav", std::string(255, 'b'),
      std::string(246, 'c') + cyrillic + cyrillic + ".sav",  // the cut falls inside a character
  };
  for (const auto& name : names) {
    SCOPED_TRACE(name.size());
    ASSERT_EQ(WriteWholeFile(name, "one"), std::nullopt);
    ASSERT_EQ(WriteWholeFile(name, "two"), std::nullopt);
    EXPECT_EQ(ReadFile(name), "two");
  }
  EXPECT_EQ(FolderEntries(Folder()).size(), 3u) << "no temporary left";
}

// A process that has ended, reaped so that its id is free.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// A writer killed while it held its temporary `.<target>.velmora-<pid>-Kill9x.tmp`
// locked, as a write is between its temporary's creation and its rename;
// gives the temporary's name.
std::string KilledWritersTemporary(const std::string& target) {
  int ready[2];
  if (::pipe(ready) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string name = "." + target + ".velmora-" + std::to_string(::getpid()) + "-Kill9x.tmp";
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ::flock(fd, LOCK_EX);
    (void)!::write(fd, "half", 4);
    (void)!::write(ready[1], "x", 1);
    for (;;) ::pause();
  }
  char x;
  (void)!::read(ready[0], &x, 1);
  ::close(ready[0]);
  ::close(ready[1]);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return "." + target + ".velmora-" + std::to_string(child) + "-Kill9x.tmp";
}

void MakeOld(const std::string& name, std::time_t age) {
  const timespec times[2] = {{std::time(nullptr) - age, 0}, {std::time(nullptr) - age, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0) << name;
}

// Only what is provably a remnant of a write goes: a temporary of this
// version's form, whose writer has ended and whose lock nobody holds. A
// user's hidden copies look like earlier versions' temporaries, which stay
// too, and so does one whose writer's id is alive, however old (the id may
// be another process's by now, but a file left is harmless).
TEST_F(FileStoreTest, ASuccessfulWriteRemovesOnlyTheTemporariesOfEndedWriters) {
  const std::string ended = std::to_string(EndedProcess());
  const std::string alive = std::to_string(::getpid());
  const std::string longName(255, 'L');
  const std::string killed = KilledWritersTemporary("f.txt");
  ASSERT_TRUE(std::filesystem::exists(killed));
  const struct {
    std::string name;
    bool locked;
    bool removed;
  } cases[] = {
      {killed, false, true},
      {".f.txt.velmora-" + ended + "-Ab12Z9.tmp", false, true},
      {"." + longName.substr(0, 224) + ".velmora-" + ended + "-Q7w0pX.tmp", false, true},
      {".f.txt.velmora-" + ended + "-Ab12Z8.tmp", true, false},   // its lock is held: by a child of the writer
      {".f.txt.velmora-" + alive + "-Ab12Z7.tmp", false, false},  // the id is alive
      {".f.txt.velmora-" + ended + "-Ab12-9.tmp", false, false},  // not made by mkstemp
      {".f.txt.velmora-" + ended + "-Ab12Z9", false, false},      // not of the form
      {".g.txt.velmora-" + ended + "-Ab12Z9.tmp", false, false},  // another target's
      {".f.txt." + ended + ".Ab12Z9", false, false},              // an earlier version's, or a user's
      {".f.txt.Ab12Z9", false, false},
      {".f.txt.backup", false, false},
      {".f.txt.before", false, false},
      {".f.txt.1234.backup", false, false},
  };
  std::vector<int> locks;
  for (const auto& c : cases) {
    if (c.name != killed) WriteFile(c.name, "remnant");
    MakeOld(c.name, 3600);
    if (!c.locked) continue;
    locks.push_back(::open(c.name.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(locks.back(), LOCK_EX | LOCK_NB), 0);
  }
  ASSERT_EQ(WriteWholeFile("f.txt", "new"), std::nullopt);
  ASSERT_EQ(WriteWholeFile(longName, "new"), std::nullopt);
  for (const int fd : locks) ::close(fd);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fs::exists(c.name), !c.removed);
  }
  EXPECT_EQ(ReadFile("f.txt"), "new");
}

// The name the writer gives its temporary is the one the removal reads.
TEST_F(FileStoreTest, ATemporaryIsNamedAfterItsTargetAndItsWriter) {
  const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, ".", IN_CREATE), 0);
  ASSERT_EQ(WriteWholeFile("f.txt", "new"), std::nullopt);
  alignas(inotify_event) char events[4096];
  const ssize_t got = ::read(watch, events, sizeof events);
  ::close(watch);
  ASSERT_GT(got, 0);
  const auto* first = reinterpret_cast<const inotify_event*>(events);
  const std::string name = first->name;
  const std::string stem = ".f.txt.velmora-" + std::to_string(::getpid()) + "-";
  EXPECT_TRUE(name.starts_with(stem) && name.ends_with(".tmp")) << name;
  EXPECT_EQ(name.size(), stem.size() + 6 + 4) << name;
  EXPECT_EQ(FolderEntries(Folder()), std::set<std::string>{"f.txt"});
}

// The window's start clears its own files' remnants in its folder by the same
// rule, whatever target they were for.
TEST_F(FileStoreTest, StaleTemporariesOfChosenTargetsAreRemovedWithoutAWrite) {
  const std::string ended = std::to_string(EndedProcess());
  const std::string alive = std::to_string(::getpid());
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {".a.sav.velmora-" + ended + "-Ab12Z9.tmp", true},
      {".Velmora.ini.velmora-" + ended + "-Ab12Z9.tmp", true},
      {".a.sav.velmora-" + alive + "-Ab12Z9.tmp", false},  // a write in progress
      {".a.txt.velmora-" + ended + "-Ab12Z9.tmp", false},  // not a file of the window's
      {".a.sav." + ended + ".Ab12Z9", false},
      {"a.sav", false},
  };
  for (const auto& c : cases) WriteFile(c.name, "x");
  std::vector<std::string> asked;
  RemoveStaleTemporaries(".", [&](std::string_view name) {
    asked.emplace_back(name);
    return name == "Velmora.ini" || (name.size() > 4 && name.substr(name.size() - 4) == ".sav");
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fs::exists(c.name), !c.removed);
  }
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "a.sav"), 2) << "asked by the target's name";
}

struct Identity {
  ino_t inode;
  uid_t owner;
  gid_t group;
  unsigned mode;
};

Identity IdentityOf(const fs::path& file) {
  struct stat st {};
  ::stat(file.c_str(), &st);
  return {st.st_ino, st.st_uid, st.st_gid, static_cast<unsigned>(st.st_mode & 07777)};
}

// Root saving a user's file leaves it the user's; a file with another name
// (a hard link) is written in place, so that both names see the new bytes.
TEST_F(FileStoreTest, ASaveKeepsTheFilesOwnerAndItsOtherNames) {
  if (::geteuid() == 0) {
    SCOPED_TRACE("another user's file, saved by root");
    WriteFile("users.sav", "old");
    ASSERT_EQ(::chown("users.sav", 12345, 23456), 0);
    ::chmod("users.sav", 0640);
    ASSERT_EQ(WriteWholeFile("users.sav", "new"), std::nullopt);
    const Identity after = IdentityOf("users.sav");
    EXPECT_EQ(after.owner, 12345u);
    EXPECT_EQ(after.group, 23456u);
    EXPECT_EQ(after.mode, 0640u);
    EXPECT_EQ(ReadFile("users.sav"), "new");
    fs::remove("users.sav");
  }
  WriteFile("f.txt", "a longer previous content");
  ASSERT_EQ(::link("f.txt", "other name.txt"), 0);
  const Identity before = IdentityOf("f.txt");
  for (const std::string bytes : {"short", "a content longer than the one before it"}) {
    SCOPED_TRACE(bytes);
    ASSERT_EQ(WriteWholeFile("f.txt", bytes), std::nullopt);
    EXPECT_EQ(ReadFile("other name.txt"), bytes);
    EXPECT_EQ(IdentityOf("f.txt").inode, before.inode);
  }
  EXPECT_EQ(FolderEntries(Folder()), (std::set<std::string>{"f.txt", "other name.txt"})) << "no temporary left";
}

// In a shared sticky folder the rename over another user's file is refused,
// although that user lets everyone write it: the file is written in place.
TEST_F(FileStoreTest, AnotherUsersWritableFileInAStickyFolderIsWrittenInPlace) {
  const passwd* user = ::getpwnam("velmora-test");
  if (::geteuid() != 0 || user == nullptr)
    GTEST_SKIP() << "needs root, to set up another user's file, and the tests' ordinary user";
  fs::permissions(Folder(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::create_directory("shared");
  ::chmod("shared", 01777);
  WriteFile("shared/f.txt", "root's");
  ::chmod("shared/f.txt", 0666);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0) ::_exit(2);
    ::_exit(WriteWholeFile("shared/f.txt", "the user's") ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile("shared/f.txt"), "the user's");
  EXPECT_EQ(IdentityOf("shared/f.txt").owner, 0u);
  EXPECT_EQ(FolderEntries("shared"), std::set<std::string>{"f.txt"});
}

TEST(SystemErrorKinds, NameTheErrorsAMessageTellsApart) {
  using K = SystemErrorKind;
  const struct {
    int error;
    K kind;
  } cases[] = {
      {EACCES, K::PermissionDenied},
      {EPERM, K::PermissionDenied},
      {ENOENT, K::NoSuchFile},
      {ENOTDIR, K::NoSuchFile},
      {EISDIR, K::IsFolder},
      {ENAMETOOLONG, K::NameTooLong},
      {ENOSPC, K::NoSpace},
      {EDQUOT, K::NoSpace},
      {EROFS, K::ReadOnlyFileSystem},
      {EBUSY, K::Busy},
      {EWOULDBLOCK, K::Busy},
      {EIO, K::Other},
      {EFBIG, K::Other},
      {0, K::Other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(SystemErrorKindOf(c.error), c.kind);
  }
}

TEST_F(FileStoreTest, CreateOnlyNeverReplacesAFile) {
  ASSERT_EQ(WriteWholeFile("new.txt", "created", true), std::nullopt);
  EXPECT_EQ(ReadFile("new.txt"), "created");
  const auto error = WriteWholeFile("new.txt", "again", true);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->reason, std::system_category().message(EEXIST));
  EXPECT_EQ(ReadFile("new.txt"), "created");
  EXPECT_EQ(FolderEntries(Folder()), std::set<std::string>{"new.txt"});
}

// Checks that writing `file` fails, names it, and leaves its folder as it was.
void ExpectFailedWrite(const fs::path& file, std::string_view previous, bool diskFull, SystemErrorKind kind) {
  const fs::path folder = file.parent_path();
  const auto before = fs::exists(folder) ? FolderEntries(folder) : std::set<std::string>{};
  std::optional<WriteError> error;
  if (diskFull) {
    testing::FileSizeLimit limit(8);
    error = WriteWholeFile(file, std::string(64, 'x'));
  } else {
    error = WriteWholeFile(file, std::string(64, 'x'));
  }
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->file, file);
  EXPECT_FALSE(error->reason.empty());
  EXPECT_EQ(error->kind, kind);
  if (fs::is_regular_file(file)) {
    EXPECT_EQ(ReadFile(file), previous);
  }
  if (fs::exists(folder)) {
    EXPECT_EQ(FolderEntries(folder), before);
  }
}

TEST_F(FileStoreTest, AFailedWriteIsReportedAndLeavesThePreviousFileIntact) {
  const std::string previous = "previous contents";
  fs::create_directories("folder/dir");
  WriteFile("folder/f.txt", previous);
  {
    SCOPED_TRACE("a write that fails midway (disk full)");
    ExpectFailedWrite("folder/f.txt", previous, true, SystemErrorKind::Other);
  }
  {
    SCOPED_TRACE("the target is a folder");
    ExpectFailedWrite("folder/dir", previous, false, SystemErrorKind::IsFolder);
  }
  {
    SCOPED_TRACE("a folder that does not exist");
    ExpectFailedWrite("missing/f.txt", previous, false, SystemErrorKind::NoSuchFile);
  }
  {
    SCOPED_TRACE("a file without write permission, which binds root too");
    ::chmod("folder/f.txt", 0444);
    ExpectFailedWrite("folder/f.txt", previous, false, SystemErrorKind::PermissionDenied);
  }
}

TEST_F(FileStoreTest, AReadOnlyFolderRefusesTheWrite) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root; the disk-full case covers the same path";
  fs::create_directory("locked");
  WriteFile("locked/f.txt", "previous");
  fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec);
  ExpectFailedWrite("locked/f.txt", "previous", false, SystemErrorKind::PermissionDenied);
}

}  // namespace
}  // namespace velmora
