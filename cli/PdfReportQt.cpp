#include "PdfReport.h"
#include "ReportFile.h"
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
