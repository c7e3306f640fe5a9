#pragma once
// A design's plots as data: panels with their axes, curves, marked points and
// legends, whatever draws them (the SVG of velmora-calc, the window and the
// report through QPainter). Values are in the calculation's units; texts are
// Windows-1251.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Calculation.h"
#include "CoreGeometry.h"
#include "DesignResults.h"
#include "Materials.h"
#include "Stops.h"

namespace velmora {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

enum class AxisScale { Linear, Log };

struct Tick {
  double value = 0;
  std::string label;
};

struct Axis {
  double lo = 0, hi = 1;
  AxisScale scale = AxisScale::Linear;
  std::vector<Tick> ticks;  // each draws a grid line and its label
  std::string title;

  // Where v lies between lo (0) and hi (1).
  double Fraction(double v) const;
};

struct DataPoint {
  double x = 0, y = 0;
};

struct Series {
  std::vector<DataPoint> points;
  Rgb colour;
};

// A horizontal dashed line across the panel, such as the required inductance.
struct Level {
  std::string id;
  double y = 0;
  Rgb colour;
};

enum class LabelSide { AboveLeft, BelowRight };

// A point of interest: a dot on the curve at (x, y) with a dashed drop to the
// x axis or, with no y, a dashed vertical line: where the curve does not
// reach x, or for a value of x alone.
struct Mark {
  std::string id;
  double x = 0;
  std::optional<double> y;
  Rgb colour;
  std::string label;
  LabelSide side = LabelSide::AboveLeft;  // preferred; the layout keeps it inside the frame
};

enum class LegendSymbol { Dot, Dash };

struct LegendEntry {
  std::string text;
  Rgb colour;
  LegendSymbol symbol = LegendSymbol::Dot;
};

// An area between two curves over the same x values, drawn behind them:
// the inductance over the AL tolerance.
struct Band {
  std::vector<DataPoint> lo, hi;
  Rgb colour;
};

struct Panel {
  std::string id;  // names the panel's group in an SVG
  std::string title;
  Axis x, y;
  std::vector<Band> bands;
  std::vector<Series> series;
  std::vector<Level> levels;
  std::vector<Mark> marks;
  std::vector<LegendEntry> legend;
};

struct Figure {
  std::string title;
  std::vector<Panel> panels;
};

// The panels need the turns: a run that stopped before it found them (any stop
// but the fit check) has nothing to draw.
bool CanDrawDesign(std::optional<StopKind> stop, const DesignResults& results, const CoreGeometry& core);

// The working range of the current: twice the peak current, but no further
// than where the inductance has fallen to a quarter of L0 or the material's
// curve ends, and always a little beyond the peak itself.
double WorkingCurrentEnd(const DesignResults& results, const CoreGeometry& core, const CoreMaterial& material);

// The end of the current axis: the working range, or a little past the
// current limit and ILreq when they lie beyond it. Before rounding to a whole
// tick.
double CurrentAxisEnd(const DesignResults& results, const CoreGeometry& core, const CoreMaterial& material);

// Two panels: the inductance against the DC current ("inductance": marks
// "Idc" and "Ipk", the latter at the inductance at the peak current, the
// lines "ILreq" unless that lies past the curve and "Ilimit" unless the limit
// is infinite; level "Lreq", and the band
// from Lmin to Lmax when the AL tolerance gives one) and the material's
// permeability against the field strength on a logarithmic axis ("rolloff":
// marks "Hdc" and "Hpk").
// coreName is Windows-1251.
Figure DesignFigure(const DesignResults& results, const CoreGeometry& core, const CoreMaterial& material,
                    std::string_view coreName);

}  // namespace velmora
