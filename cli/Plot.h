#pragma once
// The --plot output: one calculated design as a self-contained SVG, the
// inductance against DC current and the material's permeability roll-off,
// the same figure the window shows.

#include <string>

#include "DesignRun.h"

namespace velmora::cli {

// True when the run found its turns: it completed, or it stopped only at the
// fit check.
bool CanPlot(const api::DesignRun& run);

// The SVG document (UTF-8). Marked points carry ids: "Idc" and "Ipk" on the
// inductance curve, "Hdc" and "Hpk" on the roll-off curve (a vertical line
// instead of a point when the current or field lies beyond the curve), and
// the line "Lreq".
std::string DesignPlot(const api::DesignRun& run);

}  // namespace velmora::cli
