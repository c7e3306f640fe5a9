#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Cp1251.h"
#include "FileBytes.h"
#include "Files.h"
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

TEST(Files, AFailedWriteIsReportedWithTheFileAndTheReason) {
  testing::TempCurrentFolder folder;
  std::filesystem::create_directory(folder.Path() / "Velmora.ini");  // nothing can replace a folder
  const auto error = WriteNamedFile("Velmora.ini", "x");
  ASSERT_TRUE(error.has_value());
  const std::string text = WriteFailureText("Velmora.ini", *error);
  EXPECT_TRUE(text.starts_with(std::string("Не удалось записать файл \"Velmora.ini\": "_w))) << text;
  EXPECT_GT(text.size(), std::string("Не удалось записать файл \"Velmora.ini\": "_w).size());
}

}  // namespace
}  // namespace velmora
