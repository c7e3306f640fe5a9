#include <sys/stat.h>

#include <optional>

#include "FileBytes.h"
#include "OtherProgram.h"
#include "OutputRule.h"
#include "TempFolder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::WriteFile;

class OutputRule : public testing::InTempFolder {
 protected:
  void SetUp() override {
    WriteFile("BaseRingCores.txt", "[T106]\r\nOD = 26.9\r\n");
    WriteFile("d.sav", "[INI_DATA]\r\ncore\t= T106\r\n");
  }
  static std::optional<OutputRefusal> Refusal(const fs::path& file, OutputKind kind) {
    const auto problem = OutputFileProblem(file, kind, "BaseRingCores.txt");
    return problem ? std::optional(problem->refusal) : std::nullopt;
  }
};

// Each kind replaces a file that begins as its own kind does, or an empty
// one, and no other.
TEST_F(OutputRule, EachKindReplacesOnlyItsOwnOrAnEmptyFile) {
  struct Case {
    const char* file;
    OutputKind kind;
    std::optional<std::string> holds;  // nullopt: nothing there
    std::optional<OutputRefusal> refusal;
  };
  const std::string png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
  const Case cases[] = {
      {"t.csv", OutputKind::Csv, "core,material,rings,N\nT106,-26,1,30\n", std::nullopt},
      {"t.csv", OutputKind::Csv, "\xEF\xBB\xBF\r\ncore,material,rings\n", std::nullopt},
      {"t.csv", OutputKind::Csv, "name,price\nbread,1\n", OutputRefusal::OtherKind},
      {"T.CSV", OutputKind::Csv, "", std::nullopt},
      {"new.csv", OutputKind::Csv, std::nullopt, std::nullopt},
      {"new.txt", OutputKind::Csv, std::nullopt, OutputRefusal::WrongExtension},
      {"r.pdf", OutputKind::Pdf, "%PDF-1.4\n", std::nullopt},
      {"r.pdf", OutputKind::Pdf, " %PDF-1.4\n", OutputRefusal::OtherKind},
      {"r.html", OutputKind::Html, "\n<!doctype HTML><html>", std::nullopt},
      {"r.html", OutputKind::Html, "%PDF-1.4\n", OutputRefusal::OtherKind},
      {"p.svg", OutputKind::Svg, "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", std::nullopt},
      {"p.svg", OutputKind::Svg, "[INI_DATA]\r\n", OutputRefusal::OtherKind},
      {"p.png", OutputKind::Png, png, std::nullopt},
      {"p.png", OutputKind::Png, "<svg/>", OutputRefusal::OtherKind},
      {"x.sav", OutputKind::Design, "[INI_DATA]\r\ncore\t= T106\r\n", std::nullopt},
      {"Velmora.ini", OutputKind::Design, "", std::nullopt},
      {"Velmora.ini", OutputKind::Design, "my notes\n", OutputRefusal::OtherKind},
      {"a.sav.txt", OutputKind::Design, std::nullopt, std::nullopt},  // a design's name has no set extension
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " holding " + c.holds.value_or("nothing"));
    fs::remove(c.file);
    if (c.holds) WriteFile(c.file, *c.holds);
    EXPECT_EQ(Refusal(c.file, c.kind), c.refusal);
  }
}

// What a link leads to is judged; the database is never replaced, whatever
// leads to it and whatever kind it looks like.
TEST_F(OutputRule, JudgesWhatALinkLeadsToAndNeverTheDatabase) {
#ifdef _WIN32
  GTEST_SKIP() << "a symbolic link needs a privilege on Windows";
#endif
  fs::create_symlink("BaseRingCores.txt", "a.csv");
  fs::create_symlink("d.sav", "p.svg");
  fs::create_symlink("d.sav", "link.sav");
  fs::create_symlink("missing.svg", "dangling.svg");
  fs::create_hard_link("BaseRingCores.txt", "hard.sav");
  EXPECT_EQ(Refusal("a.csv", OutputKind::Csv), OutputRefusal::Database);
  EXPECT_EQ(Refusal("p.svg", OutputKind::Svg), OutputRefusal::OtherKind);
  EXPECT_EQ(Refusal("link.sav", OutputKind::Design), std::nullopt);
  EXPECT_EQ(Refusal("dangling.svg", OutputKind::Svg), std::nullopt);
  EXPECT_EQ(Refusal("hard.sav", OutputKind::Design), OutputRefusal::Database);
  EXPECT_EQ(Refusal("./BaseRingCores.txt", OutputKind::Design), OutputRefusal::Database);
  WriteFile("BaseRingCores.txt", "");  // even empty
  EXPECT_EQ(Refusal("BaseRingCores.txt", OutputKind::Design), OutputRefusal::Database);
  // Without a database there is none to keep.
  fs::remove("BaseRingCores.txt");
  WriteFile("BaseRingCores.txt.sav", "");
  EXPECT_EQ(Refusal("BaseRingCores.txt.sav", OutputKind::Design), std::nullopt);
}

// Nothing but a regular file is read: a FIFO, a folder and the standard
// streams are the writer's to write or to refuse, under any name.
TEST_F(OutputRule, ReadsNothingButARegularFile) {
  fs::create_directory("folder.csv");
#ifdef _WIN32
  for (const char* file : {"folder.csv", "NUL"}) {
#else
  ASSERT_EQ(::mkfifo("fifo.sav", 0600), 0);
  for (const char* file : {"fifo.sav", "folder.csv", "/dev/null", "/dev/stderr"}) {
#endif
    SCOPED_TRACE(file);
    EXPECT_EQ(Refusal(file, OutputKind::Svg), std::nullopt);
  }
}

TEST_F(OutputRule, RefusesAnUnreadableFileItCannotCheck) {
#ifdef _WIN32
  GTEST_SKIP() << "a file without read rights is a POSIX mode; Windows's rights are ACLs";
#endif
  WriteFile("unreadable.svg", "not a picture");
  fs::permissions("unreadable.svg", fs::perms::owner_write);
  const auto problem = OutputFileProblem("unreadable.svg", OutputKind::Svg, "BaseRingCores.txt");
  if (testing::IsRoot()) {
    EXPECT_EQ(problem->refusal, OutputRefusal::OtherKind) << "root reads it";
    return;
  }
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->refusal, OutputRefusal::Unreadable);
  EXPECT_FALSE(problem->reason.empty());
}

}  // namespace
}  // namespace velmora
