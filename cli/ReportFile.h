#pragma once
// The --report output: the calculated design as a report to print or send,
// a PDF, or an HTML page for a name ending in ".html".

#include <optional>
#include <string>

#include "DesignRun.h"
#include "ReportPdf.h"

namespace velmora::cli {

// By the file name's extension, in any case: ".pdf" or ".html".
std::optional<ReportFormat> ReportFormatOf(const std::string& file);

// The file's bytes, dated today. A PDF is laid out with Qt's fonts and
// painting, on the offscreen platform unless one is named.
std::string ReportFileBytes(const api::DesignRun& run, const RunEnd& end, ReportFormat format);

}  // namespace velmora::cli
