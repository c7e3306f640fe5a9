#pragma once
// The report's PDF: printed with Qt GUI in the desktop build
// (PdfReportQt.cpp), absent from a build without Qt (PdfReportNone.cpp),
// where PrintsPdf says so before anything is calculated.

#include <string>

#include "DesignReport.h"

namespace velmora::cli {

// Whether this build prints the report as a PDF: the desktop build does,
// with Qt; a build without Qt (velmora-calc.exe) writes the HTML page alone.
bool PrintsPdf();

// The PDF's bytes; only where PrintsPdf().
std::string PdfReport(const DesignReport& report);

}  // namespace velmora::cli
