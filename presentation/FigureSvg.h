#pragma once
// A figure as a self-contained SVG document.

#include <string>
#include <string_view>

#include "Figure.h"
#include "FigureLayout.h"

namespace velmora {

// UTF-8 SVG of the figure laid out for width × height px, with the estimated
// text widths of a `fontSize` px font (the legend's). Each panel is a group with the panel's id; the
// dots and lines of marks and levels carry theirs, and tick labels the class
// "xtick" or "ytick", their text being the tick's value and their x or y its
// position.
std::string FigureSvg(const Figure& figure, double width = 800, double height = 930, double fontSize = 13);

// A laid-out scene as an SVG document of the scene's size, its texts sized as
// `measure` estimated them; title is Windows-1251.
std::string SceneSvg(const Scene& scene, std::string_view title, const EstimatedMeasure& measure);

// Windows-1251 text as UTF-8 XML character data or attribute value, also
// HTML's. Control characters but TAB, LF and CR become U+FFFD.
std::string XmlEscaped(std::string_view cp1251);

}  // namespace velmora
