/*
 * Builds one HTML page from a DesignReport: a head with the title and styles, then the design's
 * name and stamp, the messages, each table, the winding drawing and the figures, in that order.
 * Both forms share kStyle; the Browser form adds kBrowserStyle and puts each SVG into the page,
 * while the Print form writes <img> elements whose names (ReportFigureName, kReportDrawingName)
 * the layout supplies. Every text taken from the report is passed through XmlEscaped, except the
 * stack sign from StackSignUtf8, which goes in as given.
 */
#include "ReportHtml.h"

#include <algorithm>
#include <string_view>

#include "FigureSvg.h"
#include "NumberText.h"
#include "WindingDrawing.h"

namespace velmora {

namespace {

// The rules that both forms read; the figure tables turn off the borders that every other cell
// has.
constexpr std::string_view kStyle =
    R"(body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 10pt; color: #000000; }
h1 { font-size: 16pt; margin: 0 0 2pt 0; }
p.design { font-size: 12pt; font-weight: bold; margin: 0 0 2pt 0; }
p.stamp { font-size: 9pt; color: #404040; margin: 0 0 10pt 0; }
table { width: 100%; margin: 0 0 10pt 0; }
th, td { border: 1px solid #a0a0a0; vertical-align: top; }
th { font-weight: bold; text-align: left; }
th.title { font-size: 11pt; background-color: #e8e8e8; }
td.value, th.value { text-align: right; white-space: nowrap; }
td.unit { white-space: nowrap; }
td.message { white-space: pre-wrap; }
table.figures th, table.figures td { border-style: none; }
td.figure { text-align: center; }
)";

// What the printed layout must not read: it would indent the tables by the
// body's margin and shift collapsed borders.
constexpr std::string_view kBrowserStyle = R"(body { max-width: 180mm; margin: 8mm auto; }
table { border-collapse: collapse; page-break-inside: avoid; break-inside: avoid; }
svg { max-width: 100%; height: auto; }
@page { size: A4; margin: 15mm 18mm; }
)";

// The printed layout reads a table's width and padding only from its
// attributes (CSS padding there takes the padding away).
std::string OpenTable(std::string_view cls = {}) {
  // The callers pass only fixed class names, so `cls` is added without escaping.
  std::string out = "<table";
  if (!cls.empty()) out += " class=\"" + std::string(cls) + "\"";
  return out + " width=\"100%\" cellspacing=\"0\" cellpadding=\"2\">\n";
}

// Every table's unit column takes the same share of the width, so that the
// values of one table end under those of the one before.
constexpr std::string_view kUnitWidth = " width=\"15%\"";

// Splits at each '\n' and joins the escaped pieces with <br>. For example, "a\nb" gives "a<br>b",
// and an empty text gives "".
std::string WithLineBreaks(std::string_view text) {
  std::string out;
  for (std::size_t start = 0, end = 0; end != std::string_view::npos; start = end + 1) {
    end = text.find('\n', start);
    if (start > 0) out += "<br>";
    // On the last piece `end` is npos, so substr takes the rest of the text.
    out += XmlEscaped(text.substr(start, end == std::string_view::npos ? end : end - start));
  }
  return out;
}

void Table(std::string& out, const ReportTable& table) {
  // Starting at 1 keeps one value column even when no row has any values.
  std::size_t values = 1;
  for (const ReportRow& row : table.rows) values = std::max(values, row.values.size());
  out += OpenTable();
  // The title spans the label, every value column and the unit: with rows of 1 and 3 values,
  // colspan is 3 + 2 = 5.
  out += "<tr><th class=\"title\" colspan=\"" + FormatInt(static_cast<long long>(values + 2)) + "\">" +
         XmlEscaped(table.title) + "</th></tr>\n";
  for (const ReportRow& row : table.rows) {
    const std::string cell = row.head ? "th" : "td";
    out += "<tr><" + cell + ">" + XmlEscaped(row.label) + "</" + cell + ">";
    for (const std::string& value : row.values)
      out += "<" + cell + " class=\"value\">" + (row.lines ? WithLineBreaks(value) : XmlEscaped(value)) + "</" + cell +
             ">";
    // A row of fewer values has its unit next to the last of them.
    out += "<" + cell + " class=\"unit\"";
    // For example, with 3 value columns, a row of 1 value gives its unit colspan 3, so the row
    // still fills 1 + 1 + 3 = 5 cells. Only full rows set the unit width.
    if (row.values.size() < values)
      out += " colspan=\"" + FormatInt(static_cast<long long>(values - row.values.size() + 1)) + "\"";
    else
      out += kUnitWidth;
    out += ">" + XmlEscaped(row.unit) + "</" + cell + ">";
    out += "</tr>\n";
  }
  out += "</table>\n";
}

void Messages(std::string& out, const DesignReport& report) {
  if (report.messages.empty()) return;
  out += OpenTable("messages") + "<tr><th class=\"title\">" + XmlEscaped(report_label::kMessages) + "</th></tr>\n";
  for (const Message& m : report.messages)
    out += "<tr><td class=\"message\"><b>" + XmlEscaped(m.caption) + "</b>\n" + XmlEscaped(m.text) + "</td></tr>\n";
  out += "</table>\n";
}

// An SVG document as an element of the page: no XML declaration.
std::string InlineSvg(std::string svg) {
  // Drops the declaration's line, up to and including its first newline, because the SVG is placed
  // inside the HTML page.
  if (svg.starts_with("<?xml")) svg.erase(0, svg.find('\n') + 1);
  return svg;
}

std::string Image(std::string_view name, double width, double height) {
  // Sizes are written as whole px because FormatFixed is called with 0 decimals.
  return "<img src=\"" + std::string(name) + "\" width=\"" + FormatFixed(width, 0) + "\" height=\"" +
         FormatFixed(height, 0) + "\" alt=\"\">";
}

// The wound ring to scale, across the page.
void Drawing(std::string& out, const DesignReport& report, HtmlFor form) {
  // A report without a winding gets no drawing section at all.
  if (!report.winding) return;
  out += OpenTable("figures") + "<tr><th class=\"title\">" + XmlEscaped(report_label::kDrawing) +
         "</th></tr>\n<tr><td class=\"figure\">";
  if (form == HtmlFor::Browser)
    out += InlineSvg(WindingSvg(*report.winding, {}, kReportDrawingWidth, kReportDrawingHeight, kReportFigureFontSize));
  else
    out += Image(kReportDrawingName, kReportDrawingWidth, kReportDrawingHeight);
  out += "</td></tr>\n</table>\n";
}

// Side by side, as many to a row as kReportFiguresPerRow.
void Figures(std::string& out, const DesignReport& report, HtmlFor form) {
  if (report.figures.empty()) return;
  // For example, 3 figures with 2 to a row give 2 columns: figures 0 and 1 share the first row,
  // and figure 2 starts the second.
  const std::size_t columns = std::min(report.figures.size(), kReportFiguresPerRow);
  out += OpenTable("figures") + "<tr><th class=\"title\" colspan=\"" + FormatInt(static_cast<long long>(columns)) +
         "\">" + XmlEscaped(report_label::kFigures) + "</th></tr>\n";
  // Integer division, so each cell's share is "50%" for two columns.
  const std::string share = FormatInt(static_cast<long long>(100 / columns)) + "%";
  for (std::size_t i = 0; i < report.figures.size(); ++i) {
    if (i % columns == 0) out += "<tr>";
    out += "<td class=\"figure\" width=\"" + share + "\">";
    if (form == HtmlFor::Browser)
      out += InlineSvg(FigureSvg(report.figures[i], kReportFigureWidth, kReportFigureHeight, kReportFigureFontSize));
    else
      out += Image(ReportFigureName(i), kReportFigureWidth, kReportFigureHeight);
    out += "</td>";
    // A row closes after its last column or after the last figure, so a short final row is still
    // closed.
    if (i % columns == columns - 1 || i + 1 == report.figures.size()) out += "</tr>\n";
  }
  out += "</table>\n";
}

// The design's name: the stack's sign is UTF-8 of its own.
std::string DesignName(const DesignReport& report) {
  // Used both in the <title> and in the heading paragraph, so the two always match.
  return XmlEscaped(report.core) + StackSignUtf8(report.rings) + XmlEscaped(std::string(" · "_w) + report.material);
}

}  // namespace

std::string ReportFigureName(std::size_t index) {
  // Numbers from 1: index 0 gives "figure-1", the src that Figures writes in the Print form.
  return "figure-" + FormatInt(static_cast<long long>(index + 1));
}

std::string ReportHtml(const DesignReport& report, HtmlFor form) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
  out += XmlEscaped(report.title) + " · ";
  out += DesignName(report) + "</title>\n<style>\n";
  out += kStyle;
  // kBrowserStyle comes after kStyle, so its rules follow the shared ones in the same <style>
  // block.
  if (form == HtmlFor::Browser) out += kBrowserStyle;
  out += "</style>\n</head>\n<body>\n";
  out += "<h1>" + XmlEscaped(report.title) + "</h1>\n";
  out += "<p class=\"design\">" + DesignName(report) + "</p>\n";
  out += "<p class=\"stamp\">" + XmlEscaped(report_label::kDate) + ": " + XmlEscaped(report.date) + " · " +
         XmlEscaped(report.version) + "</p>\n";
  // Messages come first, before the tables, the drawing and the figures.
  Messages(out, report);
  for (const ReportTable& table : report.tables) Table(out, table);
  Drawing(out, report, form);
  Figures(out, report, form);
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace velmora
