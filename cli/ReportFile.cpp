#include "ReportFile.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "DesignReport.h"
#include "TextCompare.h"

namespace velmora::cli {

std::optional<ReportFormat> ReportFormatOf(const std::string& file) {
  std::string extension = std::filesystem::path(file).extension().string();
  for (char& c : extension) c = FoldCase(c);
  if (extension == ".pdf") return ReportFormat::Pdf;
  if (extension == ".html") return ReportFormat::Html;
  return std::nullopt;
}

std::string ReportFileBytes(const api::DesignRun& run, const RunEnd& end, ReportFormat format) {
  const DesignReport report = api::RunReport(run, end, TodayText());
  const std::optional<PrintingApplication> printing =
      format == ReportFormat::Pdf ? std::optional<PrintingApplication>(std::in_place) : std::nullopt;
  return ReportBytes(report, format);
}

}  // namespace velmora::cli
