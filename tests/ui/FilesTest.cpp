#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "Cp1251.h"
#include "DesignFile.h"
#include "Encoding.h"
#include "FileBytes.h"
#include "Files.h"
#include "QtText.h"
#include "TempFolder.h"

namespace velmora {
namespace {

TEST(Files, Windows1251NamesAreUtf8OnDisk) {
  testing::TempCurrentFolder folder;
  const std::string name("Дроссель 1.sav"_w);
  EXPECT_EQ(WriteNamedFile(name, "data"), std::nullopt);
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Дроссель 1.sav"));
  EXPECT_EQ(ReadNamedFile(name), "data");
  EXPECT_EQ(ReadNamedFile("missing.sav"), std::nullopt);
}

TEST(Files, ListsRegularDesignFilesOfTheCurrentFolder) {
  testing::TempCurrentFolder folder;
  for (const char* name :
       {"a.sav", ".hidden.sav", "B.SAV", "Кольцо.sav", "notes.txt", "x.sav.bak", "\xff.sav", "\xe2\x9c\x93.sav"})
    testing::WriteFile(folder.Path() / name, "");
  std::filesystem::create_directory(folder.Path() / "folder.sav");
  std::filesystem::create_symlink("a.sav", folder.Path() / "link.sav");
  std::vector<std::string> names = ListDesignFileNames();
  std::sort(names.begin(), names.end());
  // Not invalid UTF-8 nor a character Windows-1251 lacks; a link to a file counts as the file.
  EXPECT_EQ(names,
            (std::vector<std::string>{".hidden.sav", "B.SAV", "a.sav", "link.sav", std::string("Кольцо.sav"_w)}));
}

// A name fills a folder's 255 bytes of UTF-8 as far as whole characters go,
// and keeps its extension.
TEST(Files, AFittedNameTakesAsManyWholeCharactersAsTheFolderHasRoomFor) {
  struct Case {
    std::string stem;     // Windows-1251
    std::size_t size;     // of the name in UTF-8
    std::size_t letters;  // of the stem kept
  };
  const Case cases[] = {
      {std::string(300, 'a'), 255, 251},
      {std::string(300, '\xCA'), 254, 125},  // "К": two bytes
      {std::string(300, '\xB9'), 253, 83},   // "№": three
      {"T106", 8, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string name = FittedFileName(c.stem, ".sav");
    EXPECT_EQ(Utf8FromCp1251(name).size(), c.size);
    EXPECT_EQ(name, c.stem.substr(0, c.letters) + ".sav");
  }
}

// The reason in the user's words, the system's text beside it.
TEST(Files, AFailedWriteIsReportedWithTheFileAndTheReason) {
  testing::TempCurrentFolder folder;
  std::filesystem::create_directory(folder.Path() / "Velmora.ini");  // nothing can replace a folder
  const auto error = WriteNamedFile("Velmora.ini", "x");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(WriteFailureText("Velmora.ini", *error),
            std::string("Не удалось записать файл \"Velmora.ini\": на этом месте папка ("_w) +
                Cp1251FromUtf8Lossy(std::system_category().message(EISDIR)) + ")");
}

TEST(Files, AWriteInAReadOnlyFolderIsToldAsMissingRights) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root; the ordinary user's run covers this";
  testing::TempCurrentFolder folder;
  std::filesystem::create_directory("locked");
  std::filesystem::permissions("locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const auto error = WriteNamedFile("locked/Velmora.ini", "x");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(WriteFailureText("Velmora.ini", *error),
            std::string("Не удалось записать файл \"Velmora.ini\": нет прав доступа ("_w) +
                Cp1251FromUtf8Lossy(std::system_category().message(EACCES)) + ")");
}

}  // namespace
}  // namespace velmora
