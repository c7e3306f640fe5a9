#include <gtest/gtest.h>

#include <optional>

#include "CliTestSupport.h"
#include "Cp1251.h"
#include "PdfText.h"

namespace velmora {
namespace {

using namespace testing_cli;

std::size_t Count(const std::string& text, std::string_view part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class ReportFile : public InFreshFolder {
 protected:
  void SetUp() override {
    InFreshFolder::SetUp();
    WriteFile("BaseRingCores.txt", DatabaseText({kT106, kT50}));
  }
};

// The usual output stays as it is; the file holds the design, its results
// and its winding.
TEST_F(ReportFile, WritesThePdfOfTheRun) {
  const auto plain = Calc({"--rings", "2"});
  const auto r = Calc({"--rings", "2", "--report", "Отчет T106.pdf"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, plain.out);
  EXPECT_EQ(r.err, "");  // Qt's remarks on its platform stay out of the way
  const auto turns = json::parse(Calc({"--rings", "2", "--json"}).out)["results"]["N"].get<int>();
  const std::string text = PdfFileText("Отчет T106.pdf");
  const std::string squeezed = Squeezed(text);
  for (const std::string& part :
       {std::string("Расчет дросселя"), std::string("T106 ×2 · -26 желтый-белый MicroMetals"),
        std::string("Число колец в пакете2"), "Число витков дросселя" + std::to_string(turns),
        std::string("Полная мощность потерь"), std::string("Указания по намотке"),
        std::string("Запас на выводы, на каждую жилу2х50мм"), std::string("Velmora" VELMORA_VERSION)}) {
    SCOPED_TRACE(part);
    EXPECT_NE(squeezed.find(Squeezed(part)), std::string::npos);
  }
}

TEST_F(ReportFile, WritesAnHtmlPageForANameEndingInHtml) {
  const auto r = Calc({"--report", "report.HTML"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string html = ReadFile("report.HTML");
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_EQ(Count(html, "<svg "), 3u);  // the two figures and the drawing of the winding
  EXPECT_NE(html.find("<td>Число витков дросселя</td>"), std::string::npos);
}

// A run that stopped is reported with its message; without turns it has no
// figures.
TEST_F(ReportFile, OfAStoppedRunHoldsItsMessage) {
  const auto low = Design("low.sav", [](DesignInputs& in) { in.Umax = "30"; });
  const auto r = Calc({low, "--report", "low.pdf"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out, "");
  const std::string text = PdfFileText("low.pdf");
  EXPECT_NE(Squeezed(text).find(Squeezed("Выходное напряжение слишком мало по сравнению с максимальным")),
            std::string::npos);
  EXPECT_NE(text.find("Исходные данные"), std::string::npos);
  EXPECT_EQ(text.find("Графики"), std::string::npos);
  EXPECT_EQ(text.find("Указания по намотке"), std::string::npos);
}

// Refused before anything is calculated or written: stdout stays empty and
// no file changes.
TEST_F(ReportFile, RefusesABadOutputFile) {
  const std::string database = ReadFile("BaseRingCores.txt");
  const std::string design = ReadFile(Design("my.sav", [](DesignInputs&) {}));
  struct Case {
    std::vector<std::string> args;
    std::string_view says;
  };
  const Case cases[] = {
      {{"--report", "BaseRingCores.txt"}, "--report"},
      {{"--report", "./my.sav", "my.sav"}, "--report"},
      {{"--report", "report.txt"}, "--report"},
      {{"--report", "report"}, "--report"},
      {{"--plot", "same.html", "--report", "./same.html"}, "same file"},
      {{"--sweep", "--report", "r.pdf"}, "--report"},
      {{"--report", "missing/r.pdf"}, "cannot write the report"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const auto r = Calc(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile("BaseRingCores.txt"), database);
    EXPECT_EQ(ReadFile("my.sav"), design);
    for (const char* file : {"report.txt", "report", "same.html", "r.pdf"}) EXPECT_FALSE(fs::exists(file)) << file;
  }
}

// "--plot d.sav" meant for "d.sav" once replaced the design with the SVG.
// Each option writes only a name of its kind, and replaces only a file that
// already is of its kind (or empty); a refusal changes nothing.
TEST_F(ReportFile, ThePlotAndTheReportReplaceOnlyAFileOfTheirKind) {
  const std::string design = ReadFile(Design("d.sav", [](DesignInputs&) {}));
  const std::string svg = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";
  const std::string html = "<!DOCTYPE html>\n<html><body>old</body></html>\n";
  struct Case {
    std::string option, file;
    std::optional<std::string> holds;  // what is there first
    bool replaced;
    std::string_view says = {};
  };
  const Case cases[] = {
      {"--plot", "d.sav", design, false, "does not end in .svg"},
      {"--plot", "Velmora.ini", design, false, "does not end in .svg"},
      {"--plot", "new.txt", std::nullopt, false, "does not end in .svg"},
      {"--plot", "saved.svg", design, false, "is there and is not an SVG image"},
      {"--report", "d.pdf", design, false, "is there and is not a PDF document"},
      {"--report", "d.html", design, false, "is there and is not an HTML page"},
      {"--report", "page.pdf", html, false, "is there and is not a PDF document"},
      {"--plot", "old.svg", svg, true},
      {"--plot", "Old.SVG", "\xEF\xBB\xBF \r\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>", true},
      {"--plot", "empty.svg", "", true},
      {"--report", "old.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n", true},
      {"--report", "old.html", html, true},
      {"--report", "Old.HTML", "\n  <HTML lang=\"ru\"></HTML>", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (c.holds) WriteFile(c.file, *c.holds);
    const auto r = Calc({c.option, c.file});
    if (c.replaced) {
      EXPECT_EQ(r.code, 0) << r.err;
      const std::string now = ReadFile(c.file);
      EXPECT_TRUE(now.starts_with(c.option == "--plot"      ? "<?xml"
                                  : c.file.ends_with("pdf") ? "%PDF-"
                                                            : "<!DOCTYPE html>"))
          << now.substr(0, 20);
      continue;
    }
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.option + ": \"" + c.file + "\" " + std::string(c.says)), std::string::npos) << r.err;
    if (c.holds)
      EXPECT_EQ(ReadFile(c.file), *c.holds);
    else
      EXPECT_FALSE(fs::exists(c.file));
  }
  EXPECT_EQ(ReadFile("d.sav"), design);

  // What a link leads to is what is replaced, and checked.
  fs::create_symlink("d.sav", "link.svg");
  EXPECT_EQ(Calc({"--plot", "link.svg"}).code, 2);
  EXPECT_EQ(ReadFile("d.sav"), design);
}

// A file that cannot be read cannot be told apart from a design: it is left
// alone. (As root it is read, and refused as no SVG.)
TEST_F(ReportFile, RefusesAnUnreadableFileItCannotCheck) {
  WriteFile("unreadable.svg", "not a picture");
  fs::permissions("unreadable.svg", fs::perms::owner_write);
  const auto r = Calc({"--plot", "unreadable.svg"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("--plot: \"unreadable.svg\""), std::string::npos) << r.err;
  fs::permissions("unreadable.svg", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadFile("unreadable.svg"), "not a picture");
}

}  // namespace
}  // namespace velmora
