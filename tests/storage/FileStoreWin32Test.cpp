// Storage's Win32 platform file against what Windows programs do to a file:
// hold it open, lock it, or die while writing it.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <fstream>
#include <string>

#include "FileBytes.h"
#include "FileStore.h"
#include "OtherProgram.h"
#include "TempFolder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::FolderEntries;
using testing::ReadFile;
using testing::WriteFile;

class FileStoreWin32 : public testing::InTempFolder {};

// Why a write failed, or "" when it did not.
std::string Failure(const std::optional<WriteError>& error) {
  return error ? "failed: " + error->reason : "";
}

TEST_F(FileStoreWin32, WritesReplaceTheFileUnderAnyNameAndLeaveNothingElse) {
  const std::string cyrillic = "Расчёт Ж.sav";  // beyond any ANSI code page but 1251's, and "ё" beyond that
  for (const std::string& name : {std::string("f.txt"), cyrillic}) {
    SCOPED_TRACE(name);
    const fs::path file = PathFromUtf8(name);
    ASSERT_EQ(Failure(WriteWholeFile(file, "first")), "");
    ASSERT_EQ(Failure(WriteWholeFile(file, std::string_view("sec\0nd\r\n", 8))), "");
    ReadError error{};
    EXPECT_EQ(ReadWholeFile(file, &error), std::string("sec\0nd\r\n", 8));
    EXPECT_EQ(FolderEntries(Folder()).count(name), 1u);
    ASSERT_EQ(Failure(WriteWholeFile(file, "")), "");
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_TRUE(WriteWholeFile(file, "again", true).has_value()) << "create-only keeps it";
    EXPECT_EQ(fs::file_size(file), 0u);
  }
  EXPECT_EQ(FolderEntries(Folder()), (std::set<std::string>{"f.txt", cyrillic}));
}

TEST_F(FileStoreWin32, ReadsRegularFilesOnlyAndUpToTheirLimit) {
  using Kind = ReadError::Kind;
  fs::create_directory("folder");
  WriteFile("small.txt", "12345");
  testing::WriteSparseFile("large.txt", 1001);
  const struct {
    const char* path;
    std::uintmax_t limit;
    std::optional<Kind> kind;
  } cases[] = {
      {"small.txt", 5, std::nullopt},     {"small.txt", 4, Kind::TooLarge},     {"large.txt", 1000, Kind::TooLarge},
      {"folder", 1000, Kind::NotRegular}, {"missing.txt", 1000, Kind::Missing}, {"no/such.txt", 1000, Kind::Missing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ReadError error{Kind::Unreadable, "unset"};
    const auto bytes = ReadWholeFile(c.path, &error, c.limit);
    EXPECT_EQ(bytes.has_value(), !c.kind);
    if (c.kind) {
      EXPECT_EQ(error.kind, *c.kind);
    }
  }
}

// The stamp tells one version of a file from the next, and a read of a file
// nobody writes is steady.
TEST_F(FileStoreWin32, EachWriteMakesAnotherVersion) {
  ASSERT_EQ(Failure(WriteWholeFile("f.txt", "one")), "");
  FileStamp first, second;
  bool steady = false;
  ASSERT_TRUE(ReadWholeFile("f.txt", nullptr, kNoSizeLimit, &first, &steady));
  EXPECT_TRUE(steady);
  ASSERT_EQ(Failure(WriteWholeFile("f.txt", "two")), "");
  ASSERT_TRUE(ReadWholeFile("f.txt", nullptr, kNoSizeLimit, &second, &steady));
  EXPECT_TRUE(steady);
  EXPECT_NE(first, second);
}

// A file another program holds open for reading alone, a read-only file and
// a folder are not written, and the previous file stays whole with no
// temporary beside it.
TEST_F(FileStoreWin32, AFailedWriteIsToldAndLeavesThePreviousFileIntact) {
  WriteFile("held.txt", "previous");
  WriteFile("read-only.txt", "previous");
  fs::permissions("read-only.txt", fs::perms(0444));
  fs::create_directory("folder.txt");
  const testing::OtherProgramsReadOnlyHandle held("held.txt");
  ASSERT_TRUE(held.Open());
  const struct {
    const char* file;
    SystemErrorKind kind;
  } cases[] = {
      {"held.txt", SystemErrorKind::Busy},
      {"read-only.txt", SystemErrorKind::PermissionDenied},
      {"folder.txt", SystemErrorKind::IsFolder},
      {"no/such/folder.txt", SystemErrorKind::NoSuchFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto error = WriteWholeFile(c.file, "new");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, c.kind);
    EXPECT_FALSE(error->reason.empty());
  }
  EXPECT_EQ(ReadFile("held.txt"), "previous");
  EXPECT_EQ(ReadFile("read-only.txt"), "previous");
  EXPECT_EQ(FolderEntries(Folder()), (std::set<std::string>{"folder.txt", "held.txt", "read-only.txt"}));
  fs::permissions("read-only.txt", fs::perms(0644));
}

// A file with other names (hard links) is written in place, so that every
// name shows the new content; so is one that a reader holds open without
// letting it be replaced, as the C library's streams do.
TEST_F(FileStoreWin32, AFileWithOtherNamesOrOpenInAReaderIsWrittenInPlace) {
  WriteFile("f.txt", "previous");
  fs::create_hard_link("f.txt", "other name.txt");
  ASSERT_EQ(Failure(WriteWholeFile("f.txt", "new and longer")), "");
  EXPECT_EQ(ReadFile("other name.txt"), "new and longer");
  ASSERT_EQ(Failure(WriteWholeFile("other name.txt", "short")), "");
  EXPECT_EQ(ReadFile("f.txt"), "short");

  WriteFile("read.txt", "previous");
  {
    std::ifstream reader("read.txt", std::ios::binary);
    ASSERT_TRUE(reader.is_open());
    ASSERT_EQ(Failure(WriteWholeFile("read.txt", "new")), "");
  }
  EXPECT_EQ(ReadFile("read.txt"), "new");
  EXPECT_EQ(FolderEntries(Folder()), (std::set<std::string>{"f.txt", "other name.txt", "read.txt"}));
}

// A process that has ended, pinned by its handle so that no other process
// takes its id meanwhile.
class EndedProcess {
 public:
  EndedProcess() {
    wchar_t command[] = L"cmd.exe /c exit 0";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (::CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                         &process_)) {
      ::WaitForSingleObject(process_.hProcess, INFINITE);
      ::CloseHandle(process_.hThread);
    }
  }
  ~EndedProcess() {
    if (process_.hProcess) ::CloseHandle(process_.hProcess);
  }
  DWORD Id() const { return process_.dwProcessId; }

 private:
  PROCESS_INFORMATION process_{};
};

std::string Temporary(const std::string& target, DWORD writer, const char* letters = "Kill9x") {
  return "." + target + ".velmora-" + std::to_string(writer) + "-" + letters + ".tmp";
}

// After a successful write, the temporaries of the same target that ended
// writers left go; a live writer's, one still open elsewhere, another
// target's and names of any other form stay.
TEST_F(FileStoreWin32, ASuccessfulWriteRemovesOnlyTheTemporariesOfEndedWriters) {
  const EndedProcess ended;
  ASSERT_NE(ended.Id(), 0u);
  constexpr DWORD kNoSuchProcess = 4'000'000'000;
  const std::string killed = Temporary("f.txt", ended.Id());
  const std::string gone = Temporary("f.txt", kNoSuchProcess, "gone00");
  const std::string openElsewhere = Temporary("f.txt", ended.Id(), "Open00");
  const std::string live = Temporary("f.txt", ::GetCurrentProcessId());
  const std::string other = Temporary("g.txt", ended.Id());
  const std::set<std::string> kept = {live, other, ".f.txt.backup", ".f.txt.123.AbCdEf", "f.txt"};
  for (const auto& name :
       {killed, gone, openElsewhere, live, other, std::string(".f.txt.backup"), std::string(".f.txt.123.AbCdEf")})
    WriteFile(name, "half");
  {
    const testing::OtherProgramsReadOnlyHandle stillOpen(openElsewhere);
    ASSERT_TRUE(stillOpen.Open());
    ASSERT_EQ(Failure(WriteWholeFile("f.txt", "whole")), "");
    std::set<std::string> keptThen = kept;
    keptThen.insert(openElsewhere);
    EXPECT_EQ(FolderEntries(Folder()), keptThen);
  }
  // Without a write, for the targets asked about.
  RemoveStaleTemporaries(Folder(), [](std::string_view target) { return target == "f.txt" || target == "g.txt"; });
  std::set<std::string> left = kept;
  left.erase(other);
  EXPECT_EQ(FolderEntries(Folder()), left);
  EXPECT_EQ(ReadFile("f.txt"), "whole");
}

// The lock beside the database: another program's lock is waited for, for
// as long as the caller allows, and taken once it is let go; the lock file
// stays.
TEST_F(FileStoreWin32, TheLockBesideAFileIsWaitedForAndThenTaken) {
  WriteFile("BaseRingCores.txt", "");
  testing::OtherProgramsLock other("BaseRingCores.txt.lock");
  ASSERT_TRUE(other.Held());
  const auto start = std::chrono::steady_clock::now();
  auto refused = LockBeside("BaseRingCores.txt", std::chrono::milliseconds(200));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  ASSERT_TRUE(std::holds_alternative<LockError>(refused));
  EXPECT_EQ(std::get<LockError>(refused).problem, LockFileProblem::Held);
  other.Release();
  auto taken = LockBeside("BaseRingCores.txt", std::chrono::milliseconds(200));
  ASSERT_TRUE(std::holds_alternative<FileLock>(taken));
  // Held now: a second lock of this very process waits as another's would.
  EXPECT_TRUE(std::holds_alternative<LockError>(LockBeside("BaseRingCores.txt", std::chrono::milliseconds(50))));
  taken = FileLock();
  EXPECT_TRUE(std::holds_alternative<FileLock>(LockBeside("BaseRingCores.txt", std::chrono::milliseconds(50))));
  EXPECT_TRUE(fs::is_regular_file("BaseRingCores.txt.lock"));

  fs::create_directory("folder");
  WriteFile("folder/x.txt", "");
  fs::create_directory("folder/x.txt.lock");
  const auto folder = LockBeside("folder/x.txt", std::chrono::milliseconds(50));
  ASSERT_TRUE(std::holds_alternative<LockError>(folder));
  EXPECT_EQ(std::get<LockError>(folder).problem, LockFileProblem::NotRegular);
}

TEST(SystemErrorKinds, NameTheWin32ErrorsAMessageTellsApart) {
  const struct {
    DWORD error;
    SystemErrorKind kind;
  } cases[] = {
      {ERROR_ACCESS_DENIED, SystemErrorKind::PermissionDenied},   {ERROR_FILE_NOT_FOUND, SystemErrorKind::NoSuchFile},
      {ERROR_PATH_NOT_FOUND, SystemErrorKind::NoSuchFile},        {ERROR_DIRECTORY, SystemErrorKind::IsFolder},
      {ERROR_FILENAME_EXCED_RANGE, SystemErrorKind::NameTooLong}, {ERROR_DISK_FULL, SystemErrorKind::NoSpace},
      {ERROR_SHARING_VIOLATION, SystemErrorKind::Busy},           {ERROR_LOCK_VIOLATION, SystemErrorKind::Busy},
      {ERROR_INVALID_FUNCTION, SystemErrorKind::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(SystemErrorKindOf(static_cast<int>(c.error)), c.kind) << c.error;
}

}  // namespace
}  // namespace velmora
