/*
 * Turns a Figure into a Scene of placed texts, lines, dots, rectangles and polylines, measuring
 * text through a TextMeasure. LayOutFigure wraps the figure title at the top, gives each panel a
 * cell (side by side or stacked) and builds each panel with a PanelLayout. A panel's build runs in
 * a fixed order: title, frame, grid and tick labels, curves, marks with their labels, then legend,
 * because each later step weighs what the earlier ones placed. Side-by-side panels are built
 * twice, so that every frame takes the most title and x-title lines any panel needs. FitFigure
 * repeats the whole layout at smaller text scales while a panel stays cramped.
 */
#include "FigureLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace velmora {

namespace {

using Box = SceneText::Box;

constexpr Rgb kGridColour{0xdd, 0xdd, 0xdd};
constexpr Rgb kFrameColour{0x33, 0x33, 0x33};
constexpr Rgb kLegendFrameColour{0x99, 0x99, 0x99};
constexpr Rgb kTextColour{0x00, 0x00, 0x00};
constexpr Rgb kWhite{0xff, 0xff, 0xff};

double LineHeight(const TextMeasure& m, TextRole role) {
  return m.Ascent(role) + m.Descent(role);
}

// Strict comparisons: boxes that only touch along an edge do not overlap. The y coordinate grows
// downward, so top is less than bottom.
bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Box Grown(const Box& b, double by) {
  return {b.left - by, b.top - by, b.right + by, b.bottom + by};
}

// Edges count as inside.
bool Inside(const Box& b, double x, double y) {
  return b.left <= x && x <= b.right && b.top <= y && y <= b.bottom;
}

// Greedy word wrap to lines no wider than `width`; a word wider than that
// keeps a line of its own.
std::vector<std::string> Wrap(const TextMeasure& m, TextRole role, std::string_view text, double width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  // Running to at == size, not below it, lets the last word, or an empty text, pass once more
  // through the loop. find gives npos for the last word, which min turns into the end.
  while (at <= text.size()) {
    const std::size_t space = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, space - at);
    const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
    // A word always joins an empty line, however wide, which is how an over-wide word keeps a line
    // of its own. Leading spaces give empty words that leave the line empty.
    if (!line.empty() && m.Width(role, candidate) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
    at = space + 1;
  }
  // A line left empty after the last push (a trailing space that overflowed) is dropped, but an
  // empty text still gives one empty line, so callers always get at least one.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

// Maps axis values to scene coordinates inside the frame; Y flips the fraction because scene y
// grows downward, so an axis' lo sits at the frame's bottom.
struct Frame {
  double left, top, right, bottom;
  double X(const Axis& a, double v) const { return left + a.Fraction(v) * (right - left); }
  double Y(const Axis& a, double v) const { return bottom - a.Fraction(v) * (bottom - top); }
};

// The labels that stay when every k-th one is kept, for the smallest k at
// which the kept ones stand apart by `gap`: the grid keeps all its lines.
std::vector<SceneText> Thinned(const std::vector<SceneText>& labels, const TextMeasure& m, double gap) {
  // k = 1 tries all labels first. With 11 labels and k = 2, indices 0, 2, …, 10 are kept. Only
  // neighbours in the kept list are compared. With no k that works (or a single label) just the
  // first stays, and an empty list stays empty.
  for (std::size_t k = 1; k < labels.size(); ++k) {
    std::vector<SceneText> kept;
    bool apart = true;
    for (std::size_t i = 0; i < labels.size(); i += k) {
      if (!kept.empty() && Overlap(Grown(kept.back().Bounds(m), gap / 2), Grown(labels[i].Bounds(m), gap / 2)))
        apart = false;
      kept.push_back(labels[i]);
    }
    if (apart) return kept;
  }
  return labels.empty() ? labels : std::vector<SceneText>{labels.front()};
}

// Lines of a panel's title and of its x axis title. Panels side by side line
// their frames up: each takes at least the lines its neighbours take.
struct Lines {
  // Both start at one line. LayOutFigure raises them to the largest counts found in its trial
  // builds.
  std::size_t title = 1, xTitle = 1;
};

class PanelLayout {
 public:
  PanelLayout(const Panel& panel, const TextMeasure& measure, Box cell, Lines least = {})
      : p_(panel), m_(measure), cell_(cell), u_(LineHeight(measure, TextRole::Tick)), least_(least) {}

  // Build moves group_ out, so it is called once per object. TakenLines and Cramped stay valid
  // afterwards.
  SceneGroup Build() {
    group_.id = p_.id;
    const double pad = 0.5 * u_;
    double top = cell_.top;
    const double titleHeight = LineHeight(m_, TextRole::PanelTitle);
    const auto title = Wrap(m_, TextRole::PanelTitle, p_.title, cell_.right - cell_.left - 2 * pad);
    lines_.title = title.size();
    for (const std::string& line : title) {
      Add(SceneText{line,
                    TextRole::PanelTitle,
                    (cell_.left + cell_.right) / 2,
                    top + titleHeight / 2,
                    Anchor::Middle,
                    false,
                    kTextColour,
                    {}});
      top += titleHeight;
    }
    // Pads with empty title lines up to the least count so that frames of neighbouring panels
    // start at the same height.
    if (least_.title > title.size()) top += static_cast<double>(least_.title - title.size()) * titleHeight;
    top += 0.4 * u_;
    PlaceFrame(top);
    Grid();
    Curves();
    // The frame rectangle is added after the curves and before the marks and legend.
    Add(SceneRect{f_.left, f_.top, f_.right - f_.left, f_.bottom - f_.top, kFrameColour, std::nullopt, 0.07 * u_});
    Marks();
    Legend();
    return std::move(group_);
  }

  const Lines& TakenLines() const { return lines_; }
  // Too little room: a frame too small to read the curves in, or a legend
  // that cannot help hiding a mark.
  bool Cramped() const { return f_.bottom - f_.top < 8 * u_ || f_.right - f_.left < 12 * u_ || legendHides_; }

 private:
  void Add(SceneItem item) { group_.items.push_back(std::move(item)); }

  // The frame takes what the titles and tick labels leave; the axis titles
  // wrap to the frame's sides, which in turn depend on how many lines they
  // take, so the two settle in a few rounds.
  void PlaceFrame(double top) {
    const double pad = 0.5 * u_;
    const double axisLine = LineHeight(m_, TextRole::AxisTitle);
    double yLabels = 0;
    for (const Tick& t : p_.y.ticks) yLabels = std::max(yLabels, m_.Width(TextRole::Tick, t.label));
    const double lastX = p_.x.ticks.empty() ? 0 : m_.Width(TextRole::Tick, p_.x.ticks.back().label);
    const auto leastX = static_cast<double>(least_.xTitle);
    // The x title never takes fewer lines than least_ asks for; the y title starts from one line.
    double xLines = leastX, yLines = 1;
    // Each round places the frame from the current line counts, rewraps both axis titles to its
    // new sides, and stops once the counts repeat. Example: a y title that wraps to two lines
    // moves the left side right by one axis line, which narrows the x title's width and may wrap
    // it further. After four rounds the last frame stands as it is.
    for (int round = 0; round < 4; ++round) {
      // From the cell's left: padding, the y title lines, a gap, the widest y tick label, another
      // gap.
      f_.left = cell_.left + pad + yLines * axisLine + 0.5 * u_ + yLabels + 0.5 * u_;
      // The last x tick label is centred on the right side, so half its width plus a little must
      // fit inside the cell.
      f_.right = cell_.right - std::max(pad, lastX / 2 + 0.2 * u_);
      f_.top = top + 0.5 * u_;  // half a tick label above the top tick
      // From the cell's bottom: padding, the x title lines, 0.3 u, one tick-label line and 0.55 u.
      // These are the same offsets Grid uses to place the tick labels and x title below the frame.
      f_.bottom = cell_.bottom - pad - xLines * axisLine - 0.3 * u_ - u_ - 0.55 * u_;
      // A tiny cell still gets a frame at least one unit wide and tall, so the axis mapping keeps
      // its direction. Cramped then reports it.
      f_.right = std::max(f_.right, f_.left + u_);
      f_.bottom = std::max(f_.bottom, f_.top + u_);
      xTitle_ = Wrap(m_, TextRole::AxisTitle, p_.x.title, f_.right - f_.left);
      yTitle_ = Wrap(m_, TextRole::AxisTitle, p_.y.title, f_.bottom - f_.top);
      const double x = std::max(leastX, static_cast<double>(xTitle_.size()));
      const auto y = static_cast<double>(yTitle_.size());
      if (x == xLines && y == yLines) break;
      xLines = x;
      yLines = y;
    }
    // The lines the x title really takes, not the padded count, so a trial build reports its own
    // need.
    lines_.xTitle = xTitle_.size();
  }

  // Every tick draws its grid line, but only the labels that Thinned keeps are drawn. x labels
  // need 0.6 u between them and y labels 0.1 u.
  void Grid() {
    const double thin = 0.07 * u_;
    std::vector<SceneText> xLabels, yLabels;
    for (const Tick& t : p_.x.ticks) {
      const double x = f_.X(p_.x, t.value);
      Add(SceneLine{{}, x, f_.top, x, f_.bottom, kGridColour, thin, {}});
      xLabels.push_back(
          {t.label, TextRole::Tick, x, f_.bottom + 0.55 * u_ + u_ / 2, Anchor::Middle, false, kTextColour, "xtick"});
    }
    for (const Tick& t : p_.y.ticks) {
      const double y = f_.Y(p_.y, t.value);
      Add(SceneLine{{}, f_.left, y, f_.right, y, kGridColour, thin, {}});
      yLabels.push_back({t.label, TextRole::Tick, f_.left - 0.5 * u_, y, Anchor::End, false, kTextColour, "ytick"});
    }
    for (auto& label : Thinned(xLabels, m_, 0.6 * u_)) Add(std::move(label));
    for (auto& label : Thinned(yLabels, m_, 0.1 * u_)) Add(std::move(label));

    const double axisLine = LineHeight(m_, TextRole::AxisTitle);
    // The centre of the first x title line: below the tick labels by the same offsets PlaceFrame
    // left free.
    double y = f_.bottom + 0.55 * u_ + u_ + 0.3 * u_ + axisLine / 2;
    for (const std::string& line : xTitle_) {
      Add(SceneText{line, TextRole::AxisTitle, (f_.left + f_.right) / 2, y, Anchor::Middle, false, kTextColour, {}});
      y += axisLine;
    }
    // y title lines are upright and run from the cell's left edge toward the frame, one axis line
    // apart.
    double x = cell_.left + 0.5 * u_ + axisLine / 2;
    for (const std::string& line : yTitle_) {
      Add(SceneText{line, TextRole::AxisTitle, x, (f_.top + f_.bottom) / 2, Anchor::Middle, true, kTextColour, {}});
      x += axisLine;
    }
  }

  void Curves() {
    for (const Band& band : p_.bands) {
      // The outline runs along lo from left to right and back along hi, closing the area. Only hi
      // is clipped to the axis top, so the fill never rises above the frame.
      ScenePolyline area{{}, band.colour, 0, band.colour};
      for (const DataPoint& d : band.lo) area.points.push_back({f_.X(p_.x, d.x), f_.Y(p_.y, d.y)});
      for (auto d = band.hi.rbegin(); d != band.hi.rend(); ++d)
        area.points.push_back({f_.X(p_.x, d->x), f_.Y(p_.y, std::min(d->y, p_.y.hi))});
      Add(std::move(area));
    }
    for (const Series& s : p_.series) {
      ScenePolyline line{{}, s.colour, 0.15 * u_, {}};
      for (const DataPoint& d : s.points) line.points.push_back({f_.X(p_.x, d.x), f_.Y(p_.y, d.y)});
      // Curve points in scene coordinates, kept for MarkLabel and the legend's Cost to count what
      // a box would cover.
      curvePoints_.insert(curvePoints_.end(), line.points.begin(), line.points.end());
      Add(std::move(line));
    }
    for (const Level& level : p_.levels) {
      const double y = f_.Y(p_.y, level.y);
      levelYs_.push_back(y);
      Add(SceneLine{level.id, f_.left, y, f_.right, y, level.colour, 0.11 * u_, {0.6 * u_, 0.3 * u_}});
    }
  }

  // A mark's label beside its point (or, for a line, beside its foot or its
  // head): of the places inside the frame, the one that covers least, the
  // preferred side first among equals.
  SceneText MarkLabel(const Mark& mark, double x, double y, bool line) const {
    // A line's label sits beside its foot or head, 1.2 u inside the frame, with no vertical
    // offset. A point's label sits 0.8 u above or below the dot.
    const double across = 0.5 * u_, up = line ? 0 : 0.8 * u_, inset = 0.2 * u_;
    const double foot = f_.bottom - 1.2 * u_, head = f_.top + 1.2 * u_;
    const bool preferLeft = mark.side == LabelSide::AboveLeft;
    std::vector<SceneText> candidates;
    // A point gets four candidates and a line eight, in order: the preferred side, the opposite
    // diagonal, then the two mixed corners. For AboveLeft that is above-left, below-right,
    // above-right, below-left.
    for (const double at : line ? std::vector<double>{foot, head} : std::vector<double>{y})
      for (const auto& [left, above] : {std::pair{preferLeft, preferLeft}, std::pair{!preferLeft, !preferLeft},
                                        std::pair{!preferLeft, preferLeft}, std::pair{preferLeft, !preferLeft}})
        candidates.push_back(SceneText{mark.label,
                                       TextRole::MarkLabel,
                                       left ? x - across : x + across,
                                       above ? at - up : at + up,
                                       left ? Anchor::End : Anchor::Start,
                                       false,
                                       mark.colour,
                                       {}});
    const auto inside = [&](const Box& b) {
      return b.left >= f_.left + inset && b.right <= f_.right - inset && b.top >= f_.top + inset &&
             b.bottom <= f_.bottom - inset;
    };
    // What the label would cover: another label most (two labels on each
    // other read as neither), a point much, a curve less, a dashed line a
    // little.
    const auto covers = [&](const Box& b) {
      // Example: a box that touches one earlier label and holds three curve points costs 1000 + 3
      // × 10 = 1030.
      const Box near = Grown(b, 0.15 * u_);
      double cost = 0;
      for (const SceneText& other : markLabels_) cost += Overlap(near, other.Bounds(m_)) ? 1000 : 0;
      for (const DataPoint& d : markPoints_) {
        // A point is matched by exact coordinates. A line's label passes y as 0, which no dot in
        // the frame has.
        if (d.x == x && d.y == y) continue;  // its own
        cost += Inside(Grown(near, 0.36 * u_), d.x, d.y) ? 100 : 0;
        // The box reaches the dashed drop running down from the point to the frame bottom when its
        // x range holds the point and its bottom lies at or below the point.
        cost += near.left <= d.x && d.x <= near.right && near.bottom >= d.y ? 2 : 0;  // the point's drop
      }
      for (const double lineX : markLines_) cost += near.left <= lineX && lineX <= near.right ? 2 : 0;
      for (const DataPoint& d : curvePoints_) cost += Inside(near, d.x, d.y) ? 10 : 0;
      for (const double level : levelYs_) cost += near.top <= level && level <= near.bottom ? 3 : 0;
      return cost;
    };
    const SceneText* best = nullptr;
    double bestCost = std::numeric_limits<double>::infinity();
    // The strict comparison keeps the first of equal costs, so candidate order is the preference
    // among equals. best points into candidates, which does not change after this.
    for (const SceneText& c : candidates) {
      if (!inside(c.Bounds(m_))) continue;
      const double cost = covers(c.Bounds(m_));
      if (cost < bestCost) {
        best = &c;
        bestCost = cost;
      }
    }
    if (best != nullptr) return *best;
    // Too wide for either side: against the nearer edge.
    SceneText label = candidates.front();
    const Box b = label.Bounds(m_);
    if (b.left < f_.left + inset) label.x += f_.left + inset - b.left;
    if (b.right > f_.right - inset) label.x -= b.right - (f_.right - inset);
    return label;
  }

  // The first pass draws every dot or line: a mark with y gets a dashed drop from the point to the
  // frame bottom and a dot, a mark without y gets a dashed line across the full height.
  void Marks() {
    for (const Mark& mark : p_.marks) {
      const double x = f_.X(p_.x, mark.x);
      if (mark.y) {
        const double y = f_.Y(p_.y, *mark.y);
        Add(SceneLine{{}, x, y, x, f_.bottom, mark.colour, 0.07 * u_, {0.3 * u_, 0.2 * u_}});
        Add(SceneDot{mark.id, x, y, 0.36 * u_, mark.colour});
        markPoints_.push_back({x, y});
      } else {
        Add(SceneLine{mark.id, x, f_.bottom, x, f_.top, mark.colour, 0.11 * u_, {0.3 * u_, 0.2 * u_}});
        markLines_.push_back(x);
      }
    }
    // The labels once every point is known, so that none covers one.
    for (const Mark& mark : p_.marks) {
      const double x = f_.X(p_.x, mark.x);
      // Labels are placed in mark order, so each one avoids the labels placed before it in
      // markLabels_.
      markLabels_.push_back(MarkLabel(mark, x, mark.y ? f_.Y(p_.y, *mark.y) : 0, !mark.y));
      Add(markLabels_.back());
    }
  }

  // How much of the panel a legend box at `box` would hide: a mark or its
  // label (100 and more means the legend cannot help hiding one), a share of
  // the curves, or pieces of the dashed lines.
  double Cost(const Box& box) const {
    const Box near = Grown(box, 0.3 * u_);
    double hiddenCurve = 0;
    for (const DataPoint& d : curvePoints_) hiddenCurve += Inside(near, d.x, d.y) ? 1 : 0;
    // Hiding the whole curve costs 200; hiding a tenth of its points costs 20.
    double cost = curvePoints_.empty() ? 0 : 200 * hiddenCurve / static_cast<double>(curvePoints_.size());
    for (const DataPoint& d : markPoints_) {
      cost += Inside(near, d.x, d.y) ? 1000 : 0;
      // As in MarkLabel: the box crosses the dashed drop below the point.
      cost += near.left <= d.x && d.x <= near.right && d.y <= near.bottom ? 5 : 0;  // its drop to the axis
    }
    for (const SceneText& label : markLabels_) cost += Overlap(near, label.Bounds(m_)) ? 1000 : 0;
    for (const double x : markLines_) cost += near.left <= x && x <= near.right ? 10 : 0;
    for (const double y : levelYs_) cost += near.top <= y && y <= near.bottom ? 10 : 0;
    return cost;
  }

  void Legend() {
    if (p_.legend.empty()) return;
    const double row = 1.25 * LineHeight(m_, TextRole::Legend);
    const double symbol = 1.8 * u_;
    double textWidth = 0;
    for (const LegendEntry& e : p_.legend) textWidth = std::max(textWidth, m_.Width(TextRole::Legend, e.text));
    // Left padding, the symbol, a gap, the widest text and right padding.
    const double width = 0.5 * u_ + symbol + 0.4 * u_ + textWidth + 0.6 * u_;
    const double height = static_cast<double>(p_.legend.size()) * row + 0.4 * u_;
    const double inset = 0.5 * u_;
    // When the legend is wider or taller than the frame allows, max makes the opposite corners
    // coincide at the frame's inset.
    const double leftX = f_.left + inset, rightX = std::max(leftX, f_.right - inset - width);
    const double topY = f_.top + inset, bottomY = std::max(topY, f_.bottom - inset - height);
    // In order of preference: the falling curves usually leave the top right free.
    const std::array<std::pair<double, double>, 4> corners = {
        {{rightX, topY}, {rightX, bottomY}, {leftX, bottomY}, {leftX, topY}}};
    double bestCost = std::numeric_limits<double>::infinity();
    double x = leftX, y = topY;
    // The strict comparison keeps the earlier corner among equal costs.
    for (const auto& [cx, cy] : corners) {
      const double cost = Cost({cx, cy, cx + width, cy + height});
      if (cost < bestCost) {
        bestCost = cost;
        x = cx;
        y = cy;
      }
    }
    // A single hidden mark or label already reaches 100, but half the curve hidden or several
    // crossed lines can reach it too. A legend too big for the inset frame also counts.
    legendHides_ = bestCost >= 100 || width > f_.right - f_.left - 2 * inset || height > f_.bottom - f_.top - 2 * inset;
    Add(SceneRect{x, y, width, height, kLegendFrameColour, kWhite, 0.07 * u_});
    // The first row's centre: 0.2 u of padding, half of the 0.4 u added to the height, plus half a
    // row.
    double middle = y + 0.2 * u_ + row / 2;
    for (const LegendEntry& e : p_.legend) {
      const double symbolLeft = x + 0.5 * u_;
      if (e.symbol == LegendSymbol::Dash)
        Add(SceneLine{{}, symbolLeft, middle, symbolLeft + symbol, middle, e.colour, 0.11 * u_, {0.6 * u_, 0.3 * u_}});
      else
        Add(SceneDot{{}, symbolLeft + symbol / 2, middle, 0.36 * u_, e.colour});
      Add(SceneText{
          e.text, TextRole::Legend, symbolLeft + symbol + 0.4 * u_, middle, Anchor::Start, false, kTextColour, {}});
      middle += row;
    }
  }

  const Panel& p_;
  const TextMeasure& m_;
  Box cell_;
  double u_;  // the height of a tick label's line: the unit of every length
  Lines least_, lines_;
  bool legendHides_ = false;
  Frame f_{};
  std::vector<std::string> xTitle_, yTitle_;
  SceneGroup group_;
  std::vector<DataPoint> curvePoints_, markPoints_;
  std::vector<SceneText> markLabels_;
  std::vector<double> markLines_, levelYs_;
};

}  // namespace

double RoleScale(TextRole role) {
  switch (role) {
    case TextRole::FigureTitle:
      return 1.3;
    case TextRole::PanelTitle:
      return 1.1;
    case TextRole::AxisTitle:
      return 1.05;
    case TextRole::Tick:
      return 0.92;
    case TextRole::Legend:
    case TextRole::MarkLabel:
      return 1.0;
  }
  // Reached only for a value outside the listed roles.
  return 1.0;
}

bool RoleBold(TextRole role) {
  return role == TextRole::FigureTitle;
}

// Estimates the width from per-byte em widths for Windows-1251 text, times the role's font size
// and 1.1 for bold. Example: "12,5 %" is 2 × 0.64 + 0.32 + 0.64 + 0.32 + 0.95 = 3.51 ems.
double EstimatedMeasure::Width(TextRole role, std::string_view text) const {
  double ems = 0;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= '0' && b <= '9')
      ems += 0.64;
    else if (b == ' ' || b == '.' || b == ',' || b == ':' || b == 0xB7)  // 0xB7: the middle dot
      ems += 0.32;
    else if (b == '(' || b == ')' || b == '-' || b == '/')
      ems += 0.39;
    else if (b == '%')
      ems += 0.95;
    else if (b == '=')
      ems += 0.84;
    else if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF))  // Latin and Cyrillic capitals
      ems += 0.72;
    else if (b >= 0xE0)  // Cyrillic small letters
      ems += 0.64;
    else
      ems += 0.6;
  }
  return ems * FontSize(role) * (RoleBold(role) ? 1.1 : 1.0);
}

// start is where the text begins relative to its anchor. Upright text runs upward, so its width is
// laid along y. Example: width 40, Middle anchor, at (10, 100), half height 6: upright gives {4,
// 80, 16, 120}.
SceneText::Box SceneText::Bounds(const TextMeasure& measure) const {
  const double width = measure.Width(role, text);
  const double half = (measure.Ascent(role) + measure.Descent(role)) / 2;
  const double start = anchor == Anchor::Start ? 0 : anchor == Anchor::Middle ? -width / 2 : -width;
  if (upright) return {x - half, y - start - width, x + half, y - start};
  return {x + start, y - half, x + start + width, y + half};
}

Scene LayOutFigure(const Figure& figure, double width, double height, const TextMeasure& measure) {
  Scene scene{width, height, 1, false, {}};
  const double u = LineHeight(measure, TextRole::Tick);
  const double pad = 0.5 * u;

  SceneGroup head;
  double top = pad;
  const double titleHeight = LineHeight(measure, TextRole::FigureTitle);
  for (const std::string& line : Wrap(measure, TextRole::FigureTitle, figure.title, width - 2 * pad)) {
    head.items.push_back(SceneText{
        line, TextRole::FigureTitle, width / 2, top + titleHeight / 2, Anchor::Middle, false, kTextColour, {}});
    top += titleHeight;
  }
  top += 0.3 * u;
  scene.groups.push_back(std::move(head));

  // With no panels the scene holds only the title.
  if (figure.panels.empty()) return scene;
  const auto count = static_cast<double>(figure.panels.size());
  const double areaHeight = height - top;
  // Side by side needs more than one panel, a width of at least 1.3 times the area's height, and
  // at least 30 units per column. Example: 1200 × 560 with two panels qualifies when u is at most
  // 20.
  const bool sideBySide = count > 1 && width >= 1.3 * areaHeight && width / count >= 30 * u;
  const auto cell = [&](std::size_t i) {
    const double k = static_cast<double>(i);
    if (sideBySide) return Box{width * k / count, top, width * (k + 1) / count, height};
    Box stacked{0, top + areaHeight * k / count, width, top + areaHeight * (k + 1) / count};
    // Stacked cells after the first start 0.8 u lower, clear of the x axis title above.
    if (i > 0) stacked.top += 0.8 * u;  // apart from the axis title above
    return stacked;
  };
  Lines least;
  if (sideBySide) {
    // The trial builds are discarded; only their line counts are kept as the least each panel
    // takes.
    for (std::size_t i = 0; i < figure.panels.size(); ++i) {
      PanelLayout trial(figure.panels[i], measure, cell(i));
      trial.Build();
      least.title = std::max(least.title, trial.TakenLines().title);
      least.xTitle = std::max(least.xTitle, trial.TakenLines().xTitle);
    }
  }
  for (std::size_t i = 0; i < figure.panels.size(); ++i) {
    PanelLayout panel(figure.panels[i], measure, cell(i), least);
    scene.groups.push_back(panel.Build());
    // The scene is cramped when any panel is.
    scene.cramped = scene.cramped || panel.Cramped();
  }
  return scene;
}

Scene FitFigure(const Figure& figure, double width, double height, const MeasureAt& measureAt) {
  Scene scene;
  // Stops at the first scale whose layout is not cramped. When every scale is cramped, the 0.6
  // layout is returned still marked cramped.
  for (const double scale : {1.0, 0.9, 0.8, 0.7, 0.6}) {
    scene = LayOutFigure(figure, width, height, *measureAt(scale));
    scene.textScale = scale;
    if (!scene.cramped) break;
  }
  return scene;
}

}  // namespace velmora
