/*
 * The desktop build's PDF: a PrintingApplication exists while ReportPdf lays out the report.
 */
#include "PdfReport.h"
#include "ReportPdf.h"

namespace velmora::cli {

bool PrintsPdf() {
  return true;
}

std::string PdfReport(const DesignReport& report) {
  const PrintingApplication printing;
  return ReportPdf(report);
}

}  // namespace velmora::cli
