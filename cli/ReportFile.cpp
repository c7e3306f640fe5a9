/*
 * Picks the report's format from the file's extension and builds its bytes from the run's report,
 * dated with today's text.
 */
#include "ReportFile.h"

#include <filesystem>

#include "DesignReport.h"
#include "FileStore.h"
#include "PdfReport.h"
#include "ReportHtml.h"
#include "TextCompare.h"

namespace velmora::cli {

std::optional<OutputKind> ReportFormatOf(const std::string& file) {
  std::string extension = Utf8OfPath(PathFromUtf8(file).extension());
  // Each byte goes through FoldCase before the comparison, which is how any case matches; a name
  // without an extension gives an empty text and nullopt.
  for (char& c : extension) c = FoldCase(c);
  if (extension == ".pdf") return OutputKind::Pdf;
  if (extension == ".html") return OutputKind::Html;
  return std::nullopt;
}

std::string ReportFileBytes(const api::DesignRun& run, const RunEnd& end, OutputKind format) {
  const DesignReport report = api::RunReport(run, end, TodayText());
  return format == OutputKind::Pdf ? PdfReport(report) : ReportHtml(report, HtmlFor::Browser);
}

}  // namespace velmora::cli
