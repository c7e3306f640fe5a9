#pragma once
// Where everything of a figure goes in a rectangle of a given size: the one
// layout behind the SVG and the painted figure. Texts are measured through an
// interface, so the painter lays out with its real fonts and the SVG with an
// estimate; every length is proportional to the text size, so the same
// layout serves a window, an image and a printed page.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Figure.h"

namespace velmora {

enum class TextRole { FigureTitle, PanelTitle, AxisTitle, Tick, Legend, MarkLabel };

// The size of each role's font relative to the legend's, and its weight.
double RoleScale(TextRole role);
bool RoleBold(TextRole role);

class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // In layout units; texts are Windows-1251.
  virtual double Width(TextRole role, std::string_view text) const = 0;
  virtual double Ascent(TextRole role) const = 0;
  virtual double Descent(TextRole role) const = 0;
};

// Average glyph widths of a wide sans-serif font (DejaVu Sans), for writers
// that cannot measure: a little generous for narrower fonts. bodySize is the
// legend's font size.
class EstimatedMeasure : public TextMeasure {
 public:
  explicit EstimatedMeasure(double bodySize) : body_(bodySize) {}
  double FontSize(TextRole role) const { return body_ * RoleScale(role); }
  double Width(TextRole role, std::string_view text) const override;
  double Ascent(TextRole role) const override { return 0.93 * FontSize(role); }
  double Descent(TextRole role) const override { return 0.24 * FontSize(role); }

 private:
  double body_;
};

enum class Anchor { Start, Middle, End };

// A text line positioned by the middle of its line box: x is its start,
// middle or end, y the middle between ascent and descent. An upright text
// (reading upwards) turns about (x, y).
struct SceneText {
  std::string text;
  TextRole role = TextRole::Legend;
  double x = 0, y = 0;
  Anchor anchor = Anchor::Start;
  bool upright = false;
  Rgb colour;
  std::string cls;  // "xtick" or "ytick" for tick labels

  struct Box {
    double left, top, right, bottom;
  };
  // The line box as laid out (turned for an upright text).
  Box Bounds(const TextMeasure& measure) const;
};

struct SceneLine {
  std::string id;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Rgb colour;
  double width = 1;
  std::vector<double> dashes;  // lengths of dash and gap, empty for a solid line
};

struct ScenePolyline {
  std::vector<DataPoint> points;
  Rgb colour;
  double width = 1;
  std::optional<Rgb> fill;  // a closed area of that colour, without a line
};

// A filled dot with a white rim.
struct SceneDot {
  std::string id;
  double x = 0, y = 0, radius = 1;
  Rgb colour;
};

struct SceneRect {
  double x = 0, y = 0, width = 0, height = 0;
  Rgb stroke;
  std::optional<Rgb> fill;
  double strokeWidth = 1;
};

using SceneItem = std::variant<SceneRect, SceneLine, ScenePolyline, SceneDot, SceneText>;

// Items in painting order; a group with an id is a panel.
struct SceneGroup {
  std::string id;
  std::vector<SceneItem> items;
};

struct Scene {
  double width = 0, height = 0;
  double textScale = 1;  // of the fonts the measure was asked for (FitFigure)
  bool cramped = false;  // a frame too small, or a legend that hides a mark
  std::vector<SceneGroup> groups;
};

// Lays the figure out in a width × height rectangle from (0, 0): the title on
// top, the panels side by side when the rectangle is wide enough, else one
// above the other. Long titles wrap, crowded tick labels thin out, and each
// legend takes the corner of its frame that the curves and marks leave free.
Scene LayOutFigure(const Figure& figure, double width, double height, const TextMeasure& measure);

// The measure of the fonts scaled by a factor.
using MeasureAt = std::function<std::unique_ptr<TextMeasure>(double scale)>;

// The layout at the largest text scale, from 1 down to 0.6, at which the
// figure is not cramped (else at 0.6): a small window or a large system font
// still shows whole curves and labels.
Scene FitFigure(const Figure& figure, double width, double height, const MeasureAt& measureAt);

}  // namespace velmora
