/*
 * Lays out and renders the report of several design runs as A4 PDF and checks it. Each case pairs
 * a ring with an edit of the design inputs, and ReportedRun runs it and yields a DesignReport. The
 * first parameterized test inspects the QTextDocument built for a QPdfWriter: page geometry, one
 * frame per table within a page, every row label, one object per picture and a minimum font size.
 * The second reads the finished PDF bytes back as text through PdfText and checks the headings,
 * version, messages, page footers, the sections that depend on completion, and the image count. A
 * last test bounds the starting design's page count and checks its winding lines.
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>

#include "Cp1251.h"
#include "Encoding.h"
#include "GuiApplication.h"
#include "PdfText.h"
#include "ReportPdf.h"
#include "ReportedRun.h"
#include "Rings.h"

namespace velmora {
namespace {

using testing::PdfText;
using testing::Squeezed;

using DesignRun = testing::ReportedRun;

// The name is only what PrintTo shows in output; ring and edit feed ReportedRun.
struct Case {
  const char* name;
  testing::Ring ring;
  std::function<void(DesignInputs&)> edit;
};
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

const Case kCases[] = {
    {"the starting design", testing::kT106, {}},
    {"a notice, and a long name to cut in the footer", testing::kT106,
     [](DesignInputs& in) {
       in.use_D = 1;
       in.dprov = "1.07";
       in.core = "T106 <с очень длинным именем, которое не помещается в строку подвала страницы отчета>"_w;
     }},
    {"a winding that does not fit", testing::kT50, {}},
    {"a stack of three, every option", testing::kT106,
     [](DesignInputs& in) {
       in.rings = "3";
       in.ALtol = "8";
       in.acloss = 1;
       in.tsw = "30";
     }},
    {"a refused design", testing::kT106, [](DesignInputs& in) { in.F = "0"; }},
};

class ReportPdfTest : public ::testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() { testing::EnsureGuiApplication(); }
};

// A4 that prints legibly: no table split over a page (a long one ends at the
// page's end and goes on as a table of its own), nothing lost, nothing wider
// than the text, no text under 9 pt.
TEST_P(ReportPdfTest, LaysTheReportOutForA4) {
  const DesignRun run(GetParam().ring, GetParam().edit);
  const DesignReport report = run.Report();
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  SetUpReportPage(writer);
  const auto doc = ReportDocument(report, writer);

  // kPrintResolution is in dots per inch, so dividing by 25.4 mm per inch gives dots per
  // millimetre for converting writer and page sizes.
  const qreal dotsPerMm = kPrintResolution / 25.4;
  // A4 is 210 mm wide; the text width is that minus both side margins, within 1 mm.
  EXPECT_NEAR(writer.width() / dotsPerMm, 210 - 2 * kPageMarginSide, 1);
  const qreal page = doc->pageSize().height();
  EXPECT_GT(page / dotsPerMm, 240);
  EXPECT_LE(doc->documentLayout()->documentSize().width(), doc->pageSize().width() + 1);  // rounded

  const auto frames = doc->rootFrame()->childFrames();
  // At least one frame per table, one for the messages if any and one for the figures if any; a
  // long table split at a page's end adds frames, so only a lower bound holds.
  EXPECT_GE(frames.size(), report.tables.size() + (report.messages.empty() ? 0 : 1) + (report.figures.empty() ? 0 : 1));
  const QString text = doc->toPlainText();
  for (const ReportTable& table : report.tables)
    for (const ReportRow& row : table.rows)
      EXPECT_TRUE(text.contains(QString::fromStdString(Utf8FromCp1251(row.label)))) << Utf8FromCp1251(row.label);
  for (QTextFrame* frame : frames) {
    const QRectF box = doc->documentLayout()->frameBoundingRect(frame);
    SCOPED_TRACE(QString(frame->firstCursorPosition().block().text()).toStdString());
    EXPECT_LT(box.height(), page);
    // Equal page indices mean the frame starts and ends on one page: with a 1000-dot page, top 950
    // and bottom 1010 give 0 and 1 and fail.
    EXPECT_EQ(std::floor(box.top() / page), std::floor(box.bottom() / page)) << box.top() << " " << box.bottom();
  }
  // The figures and the drawing of a completed run's winding.
  const qsizetype pictures = qsizetype(report.figures.size()) + (report.winding ? 1 : 0);
  // Each embedded picture appears in the plain text as exactly one object replacement character.
  EXPECT_EQ(doc->toPlainText().count(QChar::ObjectReplacementCharacter), pictures);

  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      // A fragment without its own point size inherits the document's default font.
      const qreal points =
          format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : doc->defaultFont().pointSizeF();
      EXPECT_GE(points, 9) << it.fragment().text().toStdString();
    }
}

TEST_P(ReportPdfTest, ReadsBackAsText) {
  const DesignRun run(GetParam().ring, GetParam().edit);
  const DesignReport report = run.Report();
  const std::string pdf = ReportPdf(report);
  // rfind from position 0 tests only for the prefix.
  ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
  const std::string text = PdfText(pdf);
  // Messages and footers are sought in the squeezed text, with the expected line squeezed too, so
  // both sides are compared the same way.
  const std::string squeezed = Squeezed(text);
  for (const std::string_view part : {"Расчет дросселя", "Исходные данные", "Частота преобразования", "кГц",
                                      "Материал кольца", "-26 желтый-белый MicroMetals", "01.02.2025"}) {
    SCOPED_TRACE(part);
    EXPECT_NE(text.find(part), std::string::npos);
  }
  EXPECT_NE(text.find("Velmora " VELMORA_VERSION), std::string::npos);
  for (const Message& m : report.messages) {
    // Only a message's first line is sought.
    const std::string line = Utf8FromCp1251(m.text.substr(0, m.text.find('\n')));
    EXPECT_NE(squeezed.find(Squeezed(line)), std::string::npos) << line;
  }
  // Each page has its footer with its number.
  const auto pages = static_cast<int>(std::count(text.begin(), text.end(), '\f'));
  ASSERT_GE(pages, 1);
  for (int i = 1; i <= pages; ++i)
    EXPECT_NE(squeezed.find(std::to_string(i) + "/" + std::to_string(pages)), std::string::npos) << i;

  // The turns where the run found them; the winding of a completed run.
  const bool completed = run.record.end.Completed();
  const bool turns = !report.figures.empty();
  // The turns line appears exactly when the report has figures.
  EXPECT_EQ(squeezed.find(Squeezed("Число витков дросселя" + std::to_string(run.results.N))) != std::string::npos,
            turns);
  EXPECT_EQ(text.find("Указания по намотке") != std::string::npos, completed);
  EXPECT_EQ(text.find("Графики") != std::string::npos, !report.figures.empty());
  EXPECT_EQ(text.find("Эскиз намотки") != std::string::npos, completed);
  // The figures and the drawing are images, one each.
  std::size_t images = 0;
  // Each occurrence of the image subtype is one image object; searching resumes just past the last
  // match.
  for (std::size_t at = pdf.find("/Subtype /Image"); at != std::string::npos; at = pdf.find("/Subtype /Image", at + 1))
    ++images;
  EXPECT_EQ(images, report.figures.size() + (completed ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Designs, ReportPdfTest, ::testing::ValuesIn(kCases));

// Resuming one past each match counts overlapping occurrences too.
std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The starting design on three pages at most, the winding as the technician
// reads it among them; a stack named in the heading and in every page's
// footer.
TEST(ReportPdf, TheStartingDesignTakesThreePagesAtMost) {
  testing::EnsureGuiApplication();
  const struct {
    const char* rings;
    std::string_view name;
  } cases[] = {{"1", "T106 · -26 желтый-белый MicroMetals"}, {"3", "T106 ×3 · -26 желтый-белый MicroMetals"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rings);
    const DesignRun run(testing::kT106, [&](DesignInputs& in) { in.rings = c.rings; });
    const std::string pdf = ReportPdf(run.Report());
    // "/Type /Page" also matches inside every "/Type /Pages", so those are subtracted.
    const std::size_t pages = Count(pdf, "/Type /Page") - Count(pdf, "/Type /Pages");
    if (std::string_view(c.rings) == "1") {
      EXPECT_LE(pages, 3u);
    }
    const std::string text = PdfText(pdf);
    // The name stands once in the heading and once in each page's footer: three pages expect four.
    EXPECT_EQ(Count(text, c.name), 1 + pages) << text;
    // The "×" of a stack shows up only with more than one ring, in the heading and each footer.
    EXPECT_EQ(Count(text, "×"), std::string_view(c.rings) == "1" ? 0 : 1 + pages);
  }
  // The starting design of one ring; squeezed, each label runs straight into its value, as in the
  // lines below.
  const std::string text = Squeezed(PdfText(ReportPdf(DesignRun(testing::kT106).Report())));
  for (const std::string_view line :
       {"Число витков дросселя17", "Провод медный эмалированный: жил х диаметр2 х 1.32мм",
        "Диаметр жилы в изоляции1.423мм", "Жилы витка2 провода вместе, рядом",
        "Витков по слоям, от стенки окнаслой 1: 12, слой 2: 5",
        "Шаг витков по кругу, равномернослой 1: 30°, слой 2: 72°",
        "Зазор между началом и концом, по стенке окнанет: витки вплотную", "Запас на выводы, на каждую жилу2 х 50мм",
        "Всего провода с выводами1.633м", "Наружный диаметр с обмоткой29.0мм", "Высота с обмоткой13.3мм",
        "Проверка: сопротивление обмотки при 20 °C4.581мОм", "Сопротивление обмотки в работе, при 58 °C5.320мОм",
        "Проверка: индуктивность без токаL0 = 28.9 мкГн", "Проверка: индуктивность при токе 12.39 АL = 16.5 мкГн",
        "Эскиз намотки"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(text.find(Squeezed(line)), std::string::npos);
  }
}

}  // namespace
}  // namespace velmora
