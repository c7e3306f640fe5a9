#pragma once
// A design report as one HTML document (UTF-8), for a browser or for the
// printed report's text layout.

#include <cstddef>
#include <string>
#include <string_view>

#include "DesignReport.h"

namespace velmora {

enum class HtmlFor {
  Browser,  // self-contained: each figure an <svg> element
  Print,    // figures as <img src="figure-N"> that the layout supplies
};

// A figure's size on the page in CSS px (1/96 inch), and its text size; the
// figures stand side by side, this many to a row.
inline constexpr double kReportFigureWidth = 400;
inline constexpr double kReportFigureHeight = 320;
inline constexpr double kReportFigureFontSize = 13;
inline constexpr std::size_t kReportFiguresPerRow = 2;

// The drawing of the wound ring, across the page under its own title, in
// CSS px at the figures' text size; its src in the form for print.
inline constexpr double kReportDrawingWidth = 720;
inline constexpr double kReportDrawingHeight = 300;
inline constexpr std::string_view kReportDrawingName = "winding";

// The src of figure `index` (from 0) in the form for print.
std::string ReportFigureName(std::size_t index);

std::string ReportHtml(const DesignReport& report, HtmlFor form);

}  // namespace velmora
