#pragma once
// The --report output: the calculated design as a report to print or send,
// a PDF, or an HTML page for a name ending in ".html".

#include <optional>
#include <string>

#include "DesignRun.h"
#include "OutputKind.h"

namespace velmora::cli {

// By the file name's extension, in any case: OutputKind::Pdf for ".pdf",
// OutputKind::Html for ".html".
std::optional<OutputKind> ReportFormatOf(const std::string& file);

// The file's bytes, dated today. A PDF (where PrintsPdf) is laid out with
// Qt's fonts and painting, on the offscreen platform unless one is named.
std::string ReportFileBytes(const api::DesignRun& run, const RunEnd& end, OutputKind format);

}  // namespace velmora::cli
