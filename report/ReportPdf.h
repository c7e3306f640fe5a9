#pragma once
// The design report as an A4 PDF: the report's HTML laid out by Qt's text
// document, its figures painted at print resolution, each table kept on one
// page where it fits, and a footer on every page. Qt GUI only: velmora-calc
// prints it as well as the window.

#include <QtGlobal>
#include <memory>
#include <string>

#include "DesignReport.h"

class QGuiApplication;
class QPagedPaintDevice;
class QPdfWriter;
class QTextDocument;

namespace velmora {

// The printed page: A4 with these margins (mm), this resolution (dots per
// inch) and the body text's size (pt).
inline constexpr qreal kPageMarginSide = 18, kPageMarginTop = 15, kPageMarginBottom = 12;
inline constexpr int kPrintResolution = 300;
inline constexpr qreal kBodyTextPoints = 10;
inline constexpr qreal kFooterPoints = 8;
// Parts of the page's height: a table up to kShortTable of it is never split
// over two pages; a longer one starts on a new page only when less than
// kLeastRoom is left on its own.
inline constexpr qreal kShortTable = 1.0 / 3, kLeastRoom = 1.0 / 6;

// A4 with the margins and the resolution above.
void SetUpReportPage(QPdfWriter& writer);

// The report laid out for `device`, page by page, without the footers.
// Needs a QGuiApplication.
std::unique_ptr<QTextDocument> ReportDocument(const DesignReport& report, QPagedPaintDevice& device);

// The PDF's bytes. Needs a QGuiApplication.
std::string ReportPdf(const DesignReport& report);

enum class ReportFormat { Pdf, Html };

// The report's file: the PDF (needs a QGuiApplication) or a browser's HTML
// page.
std::string ReportBytes(const DesignReport& report, ReportFormat format);

// For the time it lives, a QGuiApplication where the program has none, as in
// velmora-calc: on the offscreen platform unless QT_QPA_PLATFORM names
// another, with Qt's warnings kept off the program's standard error. Nothing
// where an application object exists.
class PrintingApplication {
 public:
  PrintingApplication();
  ~PrintingApplication();
  PrintingApplication(const PrintingApplication&) = delete;
  PrintingApplication& operator=(const PrintingApplication&) = delete;

 private:
  int argc_ = 0;
  char* argv_[4] = {};
  std::unique_ptr<QGuiApplication> app_;
};

}  // namespace velmora
