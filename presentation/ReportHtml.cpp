#include "ReportHtml.h"

#include <algorithm>
#include <string_view>

#include "FigureSvg.h"
#include "NumberText.h"

namespace velmora {

namespace {

// Both the browsers and the printed report's layout read this much CSS; the
// page rules are the browsers' alone.
constexpr std::string_view kStyle =
    R"(body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 10pt; color: #000000; max-width: 180mm; margin: 8mm auto; }
h1 { font-size: 16pt; margin: 0 0 2pt 0; }
p.design { font-size: 12pt; font-weight: bold; margin: 0 0 2pt 0; }
p.stamp { font-size: 9pt; color: #404040; margin: 0 0 10pt 0; }
table { border-collapse: collapse; width: 100%; margin: 0 0 10pt 0; page-break-inside: avoid; break-inside: avoid; }
th, td { border: 1px solid #a0a0a0; padding: 2pt 5pt; vertical-align: top; }
th { font-weight: bold; text-align: left; }
th.title { font-size: 11pt; background-color: #e8e8e8; }
th.head { text-align: right; }
td.value { text-align: right; white-space: nowrap; }
td.unit { white-space: nowrap; }
td.message { white-space: pre-wrap; }
table.figures th, table.figures td { border-style: none; padding: 2pt 0; }
td.figure { text-align: center; }
svg { max-width: 100%; height: auto; }
@page { size: A4; margin: 15mm 18mm; }
)";

void Table(std::string& out, const ReportTable& table) {
  std::size_t columns = 2;  // the label and the unit
  for (const ReportRow& row : table.rows) columns = std::max(columns, row.values.size() + 2);
  out += "<table>\n";
  if (!table.title.empty())
    out += "<tr><th class=\"title\" colspan=\"" + FormatInt(static_cast<long long>(columns)) + "\">" +
           XmlEscaped(table.title) + "</th></tr>\n";
  if (!table.heads.empty()) {
    out += "<tr><th>" + XmlEscaped(table.labelHead) + "</th>";
    for (const std::string& head : table.heads) out += "<th class=\"head\">" + XmlEscaped(head) + "</th>";
    out += "<th></th></tr>\n";
  }
  for (const ReportRow& row : table.rows) {
    out += "<tr><td>" + XmlEscaped(row.label) + "</td>";
    for (const std::string& value : row.values) out += "<td class=\"value\">" + XmlEscaped(value) + "</td>";
    out += "<td class=\"unit\">" + XmlEscaped(row.unit) + "</td></tr>\n";
  }
  out += "</table>\n";
}

void Messages(std::string& out, const DesignReport& report) {
  if (report.messages.empty()) return;
  out += "<table class=\"messages\">\n<tr><th class=\"title\">" + XmlEscaped(report_label::kMessages) + "</th></tr>\n";
  for (const Message& m : report.messages)
    out += "<tr><td class=\"message\"><b>" + XmlEscaped(m.caption) + "</b>\n" + XmlEscaped(m.text) + "</td></tr>\n";
  out += "</table>\n";
}

// An SVG document as an element of the page: no XML declaration.
std::string InlineSvg(const Figure& figure) {
  std::string svg = FigureSvg(figure, kReportFigureWidth, kReportFigureHeight, kReportFigureFontSize);
  if (svg.starts_with("<?xml")) svg.erase(0, svg.find('\n') + 1);
  return svg;
}

void Figures(std::string& out, const DesignReport& report, ReportFigures form) {
  if (report.figures.empty()) return;
  out += "<table class=\"figures\">\n<tr><th class=\"title\">" + XmlEscaped(report_label::kFigures) + "</th></tr>\n";
  for (std::size_t i = 0; i < report.figures.size(); ++i) {
    out += "<tr><td class=\"figure\">";
    if (form == ReportFigures::InlineSvg)
      out += InlineSvg(report.figures[i]);
    else
      out += "<img src=\"" + ReportFigureName(i) + "\" width=\"" + FormatFixed(kReportFigureWidth, 0) + "\" height=\"" +
             FormatFixed(kReportFigureHeight, 0) + "\" alt=\"\">";
    out += "</td></tr>\n";
  }
  out += "</table>\n";
}

}  // namespace

std::string ReportFigureName(std::size_t index) {
  return "figure-" + FormatInt(static_cast<long long>(index + 1));
}

std::string ReportHtml(const DesignReport& report, ReportFigures figures) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
  out += XmlEscaped(report.title) + " · ";
  out += XmlEscaped(report.design) + "</title>\n<style>\n";
  out += kStyle;
  out += "</style>\n</head>\n<body>\n";
  out += "<h1>" + XmlEscaped(report.title) + "</h1>\n";
  out += "<p class=\"design\">" + XmlEscaped(report.design) + "</p>\n";
  out += "<p class=\"stamp\">" + XmlEscaped(report_label::kDate) + ": " + XmlEscaped(report.date) + " · " +
         XmlEscaped(report.version) + "</p>\n";
  Messages(out, report);
  for (const ReportTable& table : report.tables) Table(out, table);
  Figures(out, report, figures);
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace velmora
