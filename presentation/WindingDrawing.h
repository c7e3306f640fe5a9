#pragma once
// The wound toroid to scale, as a technician winds it: a top view with every
// turn of every layer, the start and the end with their leads, the ring's OD
// and ID, and a side view of the stack with its height. Laid out as a scene,
// so that the SVG and the painter draw the same.

#include <string>
#include <string_view>

#include "DesignReport.h"
#include "FigureLayout.h"

namespace velmora {

// The drawing in a width × height rectangle from (0, 0), with `title`
// (Windows-1251) on top unless it is empty. Each turn is one line, its id
// "turn-<layer>-<turn>" counted from 1; the leads are the lines "start" and
// "end". The leads are drawn shorter than they are cut.
Scene LayOutWinding(const WindingInstructions& winding, std::string_view title, double width, double height,
                    const TextMeasure& measure);

// The drawing as a self-contained SVG document (UTF-8), its texts estimated
// for a `fontSize` px font.
std::string WindingSvg(const WindingInstructions& winding, std::string_view title, double width, double height,
                       double fontSize = 13);

}  // namespace velmora
