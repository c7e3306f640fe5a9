/*
 * Checks the design figure built from a calculated inductor design. Each case from FigureDesigns
 * is run through the engine by Calculate, and its Figure is drawn. The tests then check the
 * current axis's length, the titles, ticks, marks, lines, legend and tolerance band of the
 * inductance and roll-off panels, and when a design may be drawn at all. The last test lays the
 * figure out with FitFigure at several window sizes and checks the positions in the resulting
 * Scene. Marks are looked up by their id, and a curve's value between its points is found by
 * linear interpolation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Encoding.h"
#include "FigureDesigns.h"
#include "FigureLayout.h"
#include "FigureSvg.h"
#include "Formulas.h"
#include "Labels.h"
#include "MaterialCurve.h"
#include "NumberText.h"

namespace velmora::testing_figure {
namespace {

// from_chars must use up the whole text, so a tick label with units, spaces or a decimal comma
// fails the check; on failure 0 is returned.
double Number(const std::string& text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << text;
  return value;
}

// A missing id throws std::out_of_range, which the tests use to prove that a mark is absent.
const Mark& MarkById(const Panel& p, const std::string& id) {
  const auto it = std::find_if(p.marks.begin(), p.marks.end(), [&](const Mark& m) { return m.id == id; });
  if (it == p.marks.end()) throw std::out_of_range("no mark " + id);
  return *it;
}

// The curve's value at x, between its points.
double CurveAt(const Series& s, double x) {
  // Uses the first segment whose ends enclose x. For points (0, 10) and (2, 6), x = 0.5 gives 10 +
  // 0.25 * (6 - 10) = 9. A vertical segment gives its first y. An x outside the points fails the
  // test and yields NaN.
  for (std::size_t k = 1; k < s.points.size(); ++k)
    if (s.points[k - 1].x <= x && x <= s.points[k].x) {
      const DataPoint a = s.points[k - 1], b = s.points[k];
      return b.x == a.x ? a.y : a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
    }
  ADD_FAILURE() << "the curve does not reach x = " << x;
  return NAN;
}

// Runs once for each design in DesignCases.
class CurrentAxis : public ::testing::TestWithParam<DesignCase> {};

// The old axis ran to the end of the material's curve, about seven times the
// peak current, which left the operating point in the left fifth. The axis
// runs over the working range, and on past the current limit and ILreq.
TEST_P(CurrentAxis, ShowsTheWorkingRangeAndThePointsPastIt) {
  const DesignCase& c = GetParam();
  const Calculated d = Calculate(c);
  const DesignResults& r = d.results;
  ASSERT_TRUE(CanDrawDesign(d.stop, r, d.core));
  const double end = WorkingCurrentEnd(r, d.core, *d.material.row);
  const MaterialCurve& material = CatalogueCurve(*d.material.row);
  // The catalogue's roll-off factor at the field made by current I, divided by its factor at zero
  // field. This gives the inductance left as a share of L0.
  const auto fallen = [&](double I) {  // L(I) / L0
    return material.RolloffFactor(FieldStrength(r.N, I, d.core.le)) / material.RolloffFactor(0);
  };
  // Each case's AxisEnd picks the rule it expects. The working range ends at twice the peak if L
  // is still above a quarter there. Otherwise it ends where L falls to a quarter, between 1.15 and
  // 2 times the peak. Where even that would come too near, it ends at 1.15 times the peak.
  switch (c.end) {
    case AxisEnd::TwiceThePeak:
      EXPECT_DOUBLE_EQ(end, 2 * r.Ipk);
      EXPECT_GT(fallen(end), 0.25);
      break;
    case AxisEnd::QuarterOfL0:
      EXPECT_GT(end, 1.15 * r.Ipk);
      EXPECT_LT(end, 2 * r.Ipk);
      EXPECT_NEAR(fallen(end), 0.25, 1e-6);
      break;
    case AxisEnd::JustBeyondThePeak:
      EXPECT_DOUBLE_EQ(end, 1.15 * r.Ipk);
      break;
  }

  // The working end is widened to 8% past a finite current limit and past ILreq when that lies on
  // the curve. For example, a working end of 13.6 A and an Ilimit of 15 A give 16.2 A.
  double axisEnd = end;
  if (std::isfinite(r.Ilimit)) axisEnd = std::max(axisEnd, 1.08 * r.Ilimit);
  if (!r.ILreqPastCurve) axisEnd = std::max(axisEnd, 1.08 * r.ILreq);
  EXPECT_DOUBLE_EQ(CurrentAxisEnd(r, d.core, *d.material.row), axisEnd);

  const Figure f = d.Draw();
  const Panel& p = f.panels.at(0);
  // Drawing rounds the axis end up to a tick, so hi is at least the computed end and at most 30%
  // beyond it.
  EXPECT_GE(p.x.hi, axisEnd);
  EXPECT_LE(p.x.hi, 1.3 * axisEnd);  // rounded up to a tick, no further
  // Fraction gives the peak's place along the axis, 0 at lo and 1 at hi, so the peak must lie in
  // the first nine tenths.
  EXPECT_LE(p.x.Fraction(r.Ipk), 0.9);
  const Series& curve = p.series.at(0);
  EXPECT_EQ(curve.points.front().x, 0);
  EXPECT_NEAR(curve.points.front().y, r.L0, 1e-9 * r.L0);
  EXPECT_LE(curve.points.back().x, p.x.hi);
  // The peak mark carries no y exactly when the peak lies past the end of the material's curve.
  EXPECT_EQ(!MarkById(p, "Ipk").y, c.peakBeyondCurve);
  if (c.peakBeyondCurve) {
    EXPECT_LT(curve.points.back().x, r.Ipk);  // the curve ends before the peak
  }
}

// The tests are named design0 to design4 from the parameter's index, because the case names
// contain spaces.
INSTANTIATE_TEST_SUITE_P(Designs, CurrentAxis, ::testing::ValuesIn(DesignCases()),
                         [](const auto& row) { return "design" + std::to_string(row.index); });

TEST(DesignFigure, NamesTheDesignTitlesEveryAxisAndMarksTheOperatingPoints) {
  const Calculated d = Calculate(DesignCases().front());
  const DesignResults& r = d.results;
  const Figure f = d.Draw();
  // The title must name the core, the material's display name, the ring count and the number of
  // turns.
  for (const std::string& part : {std::string("T106"), std::string(d.material.row->displayName),
                                  std::string("колец: 1"_w), std::string("витков: "_w) + FormatInt(r.N)}) {
    SCOPED_TRACE(part);
    EXPECT_NE(f.title.find(part), std::string::npos);
  }
  ASSERT_EQ(f.panels.size(), 2u);
  // For both panels and both axes there are at least three ticks, the first sits at lo and the
  // last at or below hi, and values rise strictly. Each label must read back as its value within a
  // billionth of hi.
  for (const Panel& p : f.panels) {
    SCOPED_TRACE(p.id);
    EXPECT_FALSE(p.title.empty());
    for (const Axis* axis : {&p.x, &p.y}) {
      EXPECT_FALSE(axis->title.empty());
      ASSERT_GE(axis->ticks.size(), 3u);
      EXPECT_EQ(axis->ticks.front().value, axis->lo);
      EXPECT_LE(axis->ticks.back().value, axis->hi);
      for (std::size_t i = 0; i < axis->ticks.size(); ++i) {
        EXPECT_NEAR(Number(axis->ticks[i].label), axis->ticks[i].value, 1e-9 * axis->hi);
        if (i > 0) {
          EXPECT_GT(axis->ticks[i].value, axis->ticks[i - 1].value);
        }
      }
    }
  }

  // Each mark sits on its panel's curve; at the bias the curve gives the
  // calculated L and permeability.
  const Panel& inductance = f.panels[0];
  const Panel& rolloff = f.panels[1];
  EXPECT_EQ(inductance.id, "inductance");
  EXPECT_EQ(rolloff.id, "rolloff");
  // The roll-off panel plots its field on a log axis.
  EXPECT_EQ(rolloff.x.scale, AxisScale::Log);
  // The inductance panel has one horizontal level, at the required inductance.
  ASSERT_EQ(inductance.levels.size(), 1u);
  EXPECT_EQ(inductance.levels[0].id, "Lreq");
  EXPECT_EQ(inductance.levels[0].y, r.Lreq);
  // A NaN y means only that the mark lies on the curve is checked, not a calculated value.
  struct Expected {
    const Panel& panel;
    const char* id;
    double x, y;
  };
  for (const Expected& e :
       {Expected{inductance, "Idc", r.Idc, r.L}, Expected{inductance, "Ipk", r.Ipk, NAN},
        Expected{rolloff, "Hdc", r.Hdc, 100 * r.mu / d.material.row->mu_i}, Expected{rolloff, "Hpk", r.Hpk, NAN}}) {
    SCOPED_TRACE(e.id);
    const Mark& m = MarkById(e.panel, e.id);
    EXPECT_EQ(m.x, e.x);
    ASSERT_TRUE(m.y);
    if (!std::isnan(e.y)) {
      EXPECT_NEAR(*m.y, e.y, 1e-9 * e.y);
    }
    // Each mark must lie within 0.2% of the value read off its panel's curve between its points.
    EXPECT_NEAR(*m.y, CurveAt(e.panel.series.at(0), m.x), 2e-3 * *m.y);
    EXPECT_FALSE(m.label.empty());
  }
  // The inductance panel has five legend entries and the roll-off panel two. The tolerance test
  // below expects a sixth on the inductance panel.
  EXPECT_EQ(inductance.legend.size(), 5u);
  EXPECT_EQ(rolloff.legend.size(), 2u);
}

// The inductance runs past the current limit: the curve as far as the
// material's data go, a line where it crosses the required L (ILreq) and one
// at the limit, whose inductance the legend gives; the axis holds both.
TEST(DesignFigure, MarksWhereLFallsToTheRequiredAndTheCurrentLimit) {
  // Every design case must give a finite current limit and an ILreq inside the curve, and the axis
  // must reach past both.
  for (const DesignCase& c : DesignCases()) {
    SCOPED_TRACE(c.name);
    const Calculated d = Calculate(c);
    const DesignResults& r = d.results;
    const Panel p = d.Draw().panels.at(0);
    const Series& curve = p.series.at(0);
    // The current at which the catalogue curve's last field is reached, for this design's turns
    // and path length.
    const double curveEnd = CurrentForField(CatalogueCurve(*d.material.row).EndField(), r.N, d.core.le);  // A
    ASSERT_TRUE(std::isfinite(r.Ilimit));
    ASSERT_FALSE(r.ILreqPastCurve);
    EXPECT_GT(p.x.hi, r.Ilimit);
    EXPECT_GT(p.x.hi, r.ILreq);
    // The curve is drawn up to whichever comes first, the end of the data or the end of the axis.
    EXPECT_NEAR(curve.points.back().x, std::min(curveEnd, p.x.hi), 1e-9 * curveEnd);

    const Mark& required = MarkById(p, "ILreq");
    EXPECT_EQ(required.x, r.ILreq);
    EXPECT_NEAR(CurveAt(curve, r.ILreq), r.Lreq, 2e-3 * r.Lreq);
    const Mark& limit = MarkById(p, "Ilimit");
    EXPECT_EQ(limit.x, r.Ilimit);
    // Both are vertical lines, so they carry no y, but each has a label.
    for (const Mark* m : {&required, &limit}) {
      EXPECT_FALSE(m->y);
      EXPECT_FALSE(m->label.empty());
    }
    // The legend gives the limit and the inductance left there, when the
    // curve reaches it.
    const bool reached = r.Ilimit <= curveEnd;
    if (reached) {
      EXPECT_NEAR(CurveAt(curve, r.Ilimit), r.LIlimit, 2e-3 * r.Lreq);
    }
    // The limit is shown with two decimals, followed by " А: " and either "L = " with the
    // inductance or the past-curve label. The text is converted from Windows-1251 only for the
    // failure message.
    const std::string limitText = FormatFixed(r.Ilimit, 2) + std::string(" А: "_w) +
                                  (reached ? "L = " + FormatFixed(r.LIlimit, 2) : std::string(label::kPastCurve));
    EXPECT_TRUE(std::any_of(p.legend.begin(), p.legend.end(), [&](const LegendEntry& e) {
      return e.text.find(limitText) != std::string::npos;
    })) << Utf8FromCp1251(limitText);
  }
  // An infinite limit has no mark, an ILreq past the curve none either, and
  // the legend says where it lies.
  Calculated d = Calculate(DesignCases().front());
  d.results.Ilimit = std::numeric_limits<double>::infinity();
  d.results.ILreqPastCurve = true;
  const Panel p = d.Draw().panels.at(0);
  EXPECT_THROW(MarkById(p, "Ilimit"), std::out_of_range);
  EXPECT_THROW(MarkById(p, "ILreq"), std::out_of_range);
  EXPECT_TRUE(std::isfinite(p.x.hi));
  EXPECT_TRUE(std::any_of(p.legend.begin(), p.legend.end(),
                          [](const LegendEntry& e) { return e.text.find(label::kPastCurve) != std::string::npos; }));
}

// The AL tolerance widens the inductance curve to a band from Lmin to Lmax
// that the axis holds; without it there is none, and the SVG is as before.
TEST(DesignFigure, TheAlToleranceDrawsTheBandAndThePeakMarkSitsAtLpk) {
  // Runs the starting design and the heavily biased design, once with tolerance "0" and once with
  // "8".
  for (const DesignCase& c : {DesignCases()[0], DesignCases()[2]}) {
    SCOPED_TRACE(c.name);
    const Calculated plain = Calculate(c);
    EXPECT_TRUE(plain.Draw().panels[0].bands.empty());
    // With no tolerance there is no band, and the SVG contains no polygon element.
    EXPECT_EQ(FigureSvg(plain.Draw()).find("<polygon"), std::string::npos);

    const Calculated d = Calculate(c, "8");
    const DesignResults& r = d.results;
    // An 8% AL tolerance puts Lmin at 0.92 times L.
    ASSERT_NEAR(r.Lmin, 0.92 * r.L, 1e-9 * r.L);
    const Figure f = d.Draw();
    const Panel& p = f.panels[0];
    ASSERT_EQ(p.bands.size(), 1u);
    const Band& band = p.bands[0];
    const Series& curve = p.series.at(0);
    // The band has one lower and one upper point for each curve point, at 0.92 and 1.08 times its
    // inductance, and the y axis must reach the upper edge.
    ASSERT_EQ(band.lo.size(), curve.points.size());
    ASSERT_EQ(band.hi.size(), curve.points.size());
    for (std::size_t i = 0; i < curve.points.size(); ++i) {
      EXPECT_NEAR(band.lo[i].y, 0.92 * curve.points[i].y, 1e-9 * curve.points[i].y);
      EXPECT_NEAR(band.hi[i].y, 1.08 * curve.points[i].y, 1e-9 * curve.points[i].y);
      EXPECT_LE(band.hi[i].y, p.y.hi);
    }
    // Wrapping a band edge in a Series lets CurveAt read that edge at the bias current. The colour
    // is not used.
    EXPECT_NEAR(CurveAt(Series{band.lo, Rgb{}}, r.Idc), r.Lmin, 2e-3 * r.L);
    EXPECT_NEAR(CurveAt(Series{band.hi, Rgb{}}, r.Idc), r.Lmax, 2e-3 * r.L);
    // The tolerance adds a sixth legend entry, the last one, which shows Lmin to two decimals.
    EXPECT_EQ(p.legend.size(), 6u);
    EXPECT_NE(p.legend.back().text.find(FormatFixed(r.Lmin, 2)), std::string::npos);
    EXPECT_NE(FigureSvg(f).find("<polygon"), std::string::npos);
    // The peak's mark is the inductance at the peak current.
    EXPECT_NEAR(*MarkById(p, "Ipk").y, r.Lpk, 1e-6 * r.Lpk);
  }
}

// A design is drawable with no stop, or after a NoFit stop. It is not drawable after the four
// stops that end before the turns are found, or with results left at their defaults.
TEST(DesignFigure, NeedsTheTurns) {
  const Calculated d = Calculate(DesignCases().front());
  EXPECT_TRUE(CanDrawDesign(std::nullopt, d.results, d.core));
  EXPECT_TRUE(CanDrawDesign(StopKind::NoFit, d.results, d.core));
  for (const StopKind before :
       {StopKind::Validation, StopKind::OutputTooLow, StopKind::OutputTooHigh, StopKind::FieldTooHigh})
    EXPECT_FALSE(CanDrawDesign(before, d.results, d.core));
  EXPECT_FALSE(CanDrawDesign(std::nullopt, DesignResults{}, d.core));
}

// A window size to lay the figure out in, the body text size in pixels, and whether the panels are
// expected side by side.
struct Size {
  double width, height, body;  // px
  bool sideBySide;
};

void PrintTo(const Size& s, std::ostream* out) {
  *out << s.width << "x" << s.height << " at " << s.body << " px";
}

// The two wide, short windows expect side-by-side panels and the three taller ones stacked panels.
// The last of these uses 20-pixel text.
const Size kSizes[] = {
    {800, 930, 13, false}, {1100, 520, 13, true}, {900, 460, 13, true}, {620, 760, 13, false}, {700, 640, 20, false},
};

// Runs every design at every size, giving 5 by 5 cases.
class Layout : public ::testing::TestWithParam<std::tuple<DesignCase, Size>> {};

TEST_P(Layout, KeepsEveryTextInsideAndApartAndTheMarksClearOfTheLegend) {
  const auto& [design, size] = GetParam();
  // FitFigure is given a factory that builds a text measure for each scale it tries. The figure
  // must fit without being marked cramped.
  const Scene scene = FitFigure(Calculate(design).Draw(), size.width, size.height,
                                [&](double scale) { return std::make_unique<EstimatedMeasure>(size.body * scale); });
  EXPECT_FALSE(scene.cramped);
  // Bounds are measured at the scale FitFigure settled on, so they match the laid-out text.
  const EstimatedMeasure measure(size.body * scene.textScale);

  std::vector<std::pair<SceneText::Box, std::string>> boxes;
  for (const SceneGroup& g : scene.groups) {
    int xTicks = 0, yTicks = 0, upright = 0;
    std::vector<SceneRect> legends;
    std::vector<SceneDot> points;
    // Each text's bounds are collected for the whole scene. Per group, xtick, ytick and upright
    // texts are counted, filled rectangles are taken as the legend, and dots with an id as marks.
    for (const SceneItem& item : g.items) {
      if (const auto* t = std::get_if<SceneText>(&item)) {
        boxes.emplace_back(t->Bounds(measure), Utf8FromCp1251(t->text));
        xTicks += t->cls == "xtick";
        yTicks += t->cls == "ytick";
        upright += t->upright;
      } else if (const auto* r = std::get_if<SceneRect>(&item); r != nullptr && r->fill) {
        legends.push_back(*r);
      } else if (const auto* dot = std::get_if<SceneDot>(&item); dot != nullptr && !dot->id.empty()) {
        points.push_back(*dot);
      }
    }
    // Groups without an id still add their texts to the overlap check below, but get no panel
    // checks.
    if (g.id.empty()) continue;
    SCOPED_TRACE(g.id);
    EXPECT_GE(xTicks, 3);
    EXPECT_GE(yTicks, 3);
    EXPECT_GE(upright, 1);  // the y axis' title
    ASSERT_EQ(legends.size(), 1u);
    const SceneRect& legend = legends.front();
    for (const SceneDot& dot : points) {
      SCOPED_TRACE(dot.id);
      // A mark's dot, taken as a square of its radius, must not reach into the legend's box.
      EXPECT_FALSE(dot.x + dot.radius > legend.x && dot.x - dot.radius < legend.x + legend.width &&
                   dot.y + dot.radius > legend.y && dot.y - dot.radius < legend.y + legend.height);
    }
  }
  // Every text must lie within the window, and no two texts may overlap. Edges meeting within
  // kTouch count as touching, not overlapping.
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const auto& [a, text] = boxes[i];
    SCOPED_TRACE(text);
    EXPECT_GE(a.left, 0);
    EXPECT_GE(a.top, 0);
    EXPECT_LE(a.right, size.width);
    EXPECT_LE(a.bottom, size.height);
    for (std::size_t k = i + 1; k < boxes.size(); ++k) {
      const auto& b = boxes[k].first;
      constexpr double kTouch = 1e-9;  // lines of a title touch
      EXPECT_FALSE(a.left + kTouch < b.right && b.left + kTouch < a.right && a.top + kTouch < b.bottom &&
                   b.top + kTouch < a.bottom)
          << "overlaps " << boxes[k].second;
    }
  }

  // Side by side the second panel lies right of the middle, else below it.
  ASSERT_EQ(scene.groups.size(), 3u);
  // Finds a group's first x tick label, or returns an empty text if there is none.
  const auto firstTick = [&](const SceneGroup& g) {
    for (const SceneItem& item : g.items)
      if (const auto* t = std::get_if<SceneText>(&item); t != nullptr && t->cls == "xtick") return *t;
    return SceneText{};
  };
  // Groups 1 and 2 are the two panels. Their first x tick shows where each panel lies.
  const SceneText left = firstTick(scene.groups[1]), right = firstTick(scene.groups[2]);
  // Side by side, the second panel's tick lies in the right half. Stacked, the first panel's tick
  // lies in the top half.
  EXPECT_EQ(right.x > size.width / 2, size.sideBySide);
  EXPECT_EQ(left.y < size.height / 2, !size.sideBySide);
}

// The tests are named case0 to case24 from the index of each design and size pair.
INSTANTIATE_TEST_SUITE_P(DesignsAndSizes, Layout,
                         ::testing::Combine(::testing::ValuesIn(DesignCases()), ::testing::ValuesIn(kSizes)),
                         [](const auto& row) { return "case" + std::to_string(row.index); });

}  // namespace
}  // namespace velmora::testing_figure
