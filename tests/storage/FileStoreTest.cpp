#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileStore.h"
#include "TempFolder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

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
  WriteBytes("f.txt", bytes);
  EXPECT_EQ(ReadWholeFile("f.txt"), bytes);
  EXPECT_EQ(TextUpToNul(bytes), "[A]\r\n\xC0\xFF");
  EXPECT_EQ(TextUpToNul("no nul"), "no nul");
  EXPECT_EQ(ReadWholeFile("missing.txt"), std::nullopt);
  fs::create_directory("folder");
  EXPECT_EQ(ReadWholeFile("folder"), std::nullopt);
}

TEST_F(FileStoreTest, WritingReplacesTheFileAndLeavesNothingElse) {
  ASSERT_EQ(WriteWholeFile("f.txt", "first"), std::nullopt);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(Mode("f.txt"), 0666u & ~mask);  // as a plain create would give

  ::chmod("f.txt", 0640);
  ASSERT_EQ(WriteWholeFile("f.txt", std::string_view("sec\0nd", 6)), std::nullopt);
  EXPECT_EQ(ReadBytes("f.txt"), std::string("sec\0nd", 6));
  EXPECT_EQ(Mode("f.txt"), 0640u);

  ASSERT_EQ(WriteWholeFile("f.txt", ""), std::nullopt);
  EXPECT_EQ(fs::file_size("f.txt"), 0u);
  EXPECT_EQ(Entries(Folder()), std::set<std::string>{"f.txt"});

  ASSERT_EQ(WriteWholeFile(Folder() / "sub.txt", "absolute"), std::nullopt);
  EXPECT_EQ(ReadBytes("sub.txt"), "absolute");
}

TEST_F(FileStoreTest, WritingThroughASymbolicLinkKeepsTheLink) {
  fs::create_directory("real");
  WriteBytes("real/f.txt", "old");
  fs::create_symlink("real/f.txt", "link.txt");
  ASSERT_EQ(WriteWholeFile("link.txt", "new"), std::nullopt);
  EXPECT_TRUE(fs::is_symlink("link.txt"));
  EXPECT_EQ(ReadBytes("real/f.txt"), "new");
}

// Checks that writing `file` fails, names it, and leaves its folder as it was.
void ExpectFailedWrite(const fs::path& file, std::string_view previous, bool diskFull) {
  const fs::path folder = file.parent_path();
  const auto before = fs::exists(folder) ? testing::InTempFolder::Entries(folder) : std::set<std::string>{};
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
  if (fs::is_regular_file(file)) {
    EXPECT_EQ(testing::InTempFolder::ReadBytes(file), previous);
  }
  if (fs::exists(folder)) {
    EXPECT_EQ(testing::InTempFolder::Entries(folder), before);
  }
}

TEST_F(FileStoreTest, AFailedWriteIsReportedAndLeavesThePreviousFileIntact) {
  const std::string previous = "previous contents";
  fs::create_directories("folder/dir");
  WriteBytes("folder/f.txt", previous);
  {
    SCOPED_TRACE("a write that fails midway (disk full)");
    ExpectFailedWrite("folder/f.txt", previous, true);
  }
  {
    SCOPED_TRACE("the target is a folder");
    ExpectFailedWrite("folder/dir", previous, false);
  }
  {
    SCOPED_TRACE("a folder that does not exist");
    ExpectFailedWrite("missing/f.txt", previous, false);
  }
}

TEST_F(FileStoreTest, AReadOnlyFolderRefusesTheWrite) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root; the disk-full case covers the same path";
  fs::create_directory("locked");
  WriteBytes("locked/f.txt", "previous");
  fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec);
  ExpectFailedWrite("locked/f.txt", "previous", false);
}

}  // namespace
}  // namespace velmora
