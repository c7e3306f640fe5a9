#include "WindingDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>
#include <vector>

#include "Cp1251.h"
#include "FigureSvg.h"
#include "Labels.h"
#include "NumberText.h"

namespace velmora {

namespace {

using std::numbers::pi;

constexpr Rgb kInk{0x30, 0x30, 0x30};
constexpr Rgb kCore{0xc8, 0xc8, 0xc8};
constexpr Rgb kWhite{0xff, 0xff, 0xff};
constexpr Rgb kWound{0xf0, 0xdc, 0xc4};
// One colour a layer, in the order they are wound; more layers take them again.
constexpr Rgb kLayerColours[] = {
    {0xb8, 0x5c, 0x1a}, {0x1f, 0x6f, 0xb4}, {0x2e, 0x8b, 0x3e}, {0x8e, 0x44, 0xad}, {0xc0, 0x39, 0x2b}};
// The leads as drawn, in parts of the ring's OD: cut as the table says.
constexpr double kDrawnLead = 0.22;
constexpr int kCircleSegments = 144;
constexpr std::string_view kStart = "начало"_w, kEnd = "конец"_w;

Rgb LayerColour(std::size_t layer) {
  return kLayerColours[layer % std::size(kLayerColours)];
}

std::string Mm(double v) {
  return FormatFixed(v, 1) + " " + std::string(label::kWireDiameterUnit);
}

class Drawer {
 public:
  Drawer(const WindingInstructions& w, std::string_view title, double width, double height, const TextMeasure& m)
      : w_(w), title_(title), m_(m), scene_{width, height, 1, false, {}} {
    scene_.groups.push_back({"winding", {}});
    line_ = m_.Ascent(TextRole::Tick) + m_.Descent(TextRole::Tick);
    pad_ = 0.6 * line_;
  }

  Scene Draw() {
    Fit();
    if (!title_.empty())
      Text(std::string(title_), TextRole::PanelTitle, pad_, pad_ + TitleHeight() / 2, Anchor::Start, kInk);
    TopView();
    SideView();
    return std::move(scene_);
  }

 private:
  double TitleHeight() const {
    return title_.empty() ? 0 : m_.Ascent(TextRole::PanelTitle) + m_.Descent(TextRole::PanelTitle) + pad_;
  }
  double OuterRadius() const { return w_.woundDiameter / 2 + kDrawnLead * w_.OD; }  // mm, to the leads' ends

  std::string StackText() const {
    const std::string h = Mm(w_.H);
    return "H = " + (w_.rings > 1 ? FormatInt(w_.rings) + std::string(report_label::kTimes) + h : h);
  }
  std::string WoundText() const {
    return std::string("с обмоткой "_w) + FormatFixed(w_.woundDiameter, 1) + std::string(report_label::kTimes) +
           Mm(w_.woundHeight);
  }
  std::string LayerText(std::size_t s) const {
    return std::string("слой "_w) + FormatInt(static_cast<long long>(s + 1)) + ": " +
           Counted(w_.turnsPerLayer[s], "виток"_w, "витка"_w, "витков"_w);
  }
  double Width(std::string_view text) const { return m_.Width(TextRole::Tick, text); }

  // The scale, px per mm, at which the top view and the side view with their
  // texts fill the rectangle; where they go.
  void Fit() {
    const double swatch = 1.6 * line_;
    double legend = Width(WoundText());
    for (std::size_t s = 0; s < w_.turnsPerLayer.size(); ++s) legend = std::max(legend, swatch + Width(LayerText(s)));
    const double heightText = Width(StackText()) + pad_;
    // The leads' names stand beside their ends.
    const double names = 2 * (std::max(Width(kStart), Width(kEnd)) + 0.3 * line_);
    const double across = 2 * OuterRadius();
    const double free = scene_.width - 5 * pad_ - names;
    // The side view with its height beside it, or the texts under it, sets the
    // width of the right-hand column.
    double k = (free - heightText) / (across + w_.woundDiameter);
    if (w_.woundDiameter * k + heightText < legend) k = (free - legend) / across;
    const double top = pad_ + TitleHeight();
    k = std::min(k, (scene_.height - top - 4 * line_ - pad_) / across);
    const double rows = static_cast<double>(w_.turnsPerLayer.size()) + 3;
    k = std::min(k, (scene_.height - top - rows * line_ - 2 * pad_) / w_.woundHeight);
    k_ = std::max(k, 1e-3);
    const double right = std::max(w_.woundDiameter * k_ + heightText, legend);
    const double used = names + across * k_ + 2 * pad_ + right;
    cx_ = std::max(pad_, (scene_.width - used) / 2) + (names + across * k_) / 2;
    cy_ = top + line_ + across * k_ / 2;
    side_ = cx_ + (names + across * k_) / 2 + 2 * pad_;
    top_ = top;
  }

  // On the top view: r mm from the centre at φ (°, counterclockwise from the
  // right).
  DataPoint At(double r, double degrees) const {
    const double a = degrees * pi / 180;
    return {cx_ + r * k_ * std::cos(a), cy_ - r * k_ * std::sin(a)};
  }

  void Add(SceneItem item) { scene_.groups.back().items.push_back(std::move(item)); }

  void Text(std::string text, TextRole role, double x, double y, Anchor anchor, Rgb colour) {
    SceneText t;
    t.text = std::move(text);
    t.role = role;
    t.x = x;
    t.y = y;
    t.anchor = anchor;
    t.colour = colour;
    Add(std::move(t));
  }

  void Line(std::string id, DataPoint a, DataPoint b, Rgb colour, double width) {
    Add(SceneLine{std::move(id), a.x, a.y, b.x, b.y, colour, width, {}});
  }

  void Disc(double r, Rgb fill) {
    ScenePolyline p;
    for (int i = 0; i < kCircleSegments; ++i) p.points.push_back(At(r, 360.0 * i / kCircleSegments));
    p.fill = fill;
    Add(std::move(p));
  }
  void Circle(double r, Rgb colour, double width) {
    ScenePolyline p;
    for (int i = 0; i <= kCircleSegments; ++i) p.points.push_back(At(r, 360.0 * i / kCircleSegments));
    p.colour = colour;
    p.width = width;
    Add(std::move(p));
  }

  // A measure from x1 to x2 at y: the line with its arrowheads.
  void Dimension(double x1, double x2, double y) {
    const double head = 0.45 * line_;
    Line({}, {x1, y}, {x2, y}, kInk, 1);
    for (const auto& [x, dir] : {std::pair{x1, 1.0}, std::pair{x2, -1.0}}) {
      ScenePolyline arrow;
      arrow.points = {{x, y}, {x + dir * head, y - head / 3}, {x + dir * head, y + head / 3}};
      arrow.fill = kInk;
      Add(std::move(arrow));
    }
  }

  // mm: how far from the centre the wires of layer s (from 0) lie, inside
  // the hole and outside the ring.
  double InnerRadius(std::size_t s) const { return (w_.ID - w_.pitch) / 2 - static_cast<double>(s) * w_.pitch; }
  double OuterRadiusOf(std::size_t s) const { return w_.OD / 2 + (static_cast<double>(s) + 0.5) * w_.pitch; }
  // °: where turn t (from 0) of layer s lies. Every layer starts half a step
  // right of the top and goes round clockwise, so that the gap between the
  // start and the end is at the top, where the leads leave.
  double TurnAngle(std::size_t s, int t) const { return 90 - (t + 0.5) * w_.turnStep[s]; }

  void TopView() {
    Circle(w_.woundDiameter / 2, kWound, 1);
    Disc(w_.OD / 2, kCore);
    Disc(w_.ID / 2, kWhite);
    Circle(w_.OD / 2, kInk, 1);
    Circle(w_.ID / 2, kInk, 1);
    const double wire = w_.insulatedDiameter * k_;  // px
    const double band = std::max(0.8, 0.6 * wire);  // thinner than the wire, to see the layers
    for (std::size_t s = 0; s < w_.turnsPerLayer.size(); ++s) {
      const double rIn = InnerRadius(s), rOut = OuterRadiusOf(s);
      const double wireAngle = WireAngle(w_.pitch, w_.ID - 2 * static_cast<double>(s) * w_.pitch);
      for (int t = 0; t < w_.turnsPerLayer[s]; ++t) {
        const double a = TurnAngle(s, t);
        Line("turn-" + FormatInt(static_cast<long long>(s + 1)) + "-" + FormatInt(t + 1), At(rIn, a), At(rOut, a),
             LayerColour(s), band);
        if (wire < 1.5) continue;
        // The strands of the turn, side by side at the hole's wall.
        for (int j = 0; j < w_.strands; ++j) {
          const DataPoint p = At(rIn, a + (j - (w_.strands - 1) / 2.0) * wireAngle);
          Add(SceneDot{{}, p.x, p.y, wire / 2, LayerColour(s)});
        }
      }
    }
    Leads(band);
    // The hole's diameter across it, the ring's under it.
    const double id = w_.ID / 2 * k_;
    const std::string idText = "d = " + Mm(w_.ID);
    if (Width(idText) < 2 * InnerRadius(w_.turnsPerLayer.size()) * k_) {
      Dimension(cx_ - id, cx_ + id, cy_);
      Text(idText, TextRole::Tick, cx_, cy_ - 0.6 * line_, Anchor::Middle, kInk);
    }
    const double od = w_.OD / 2 * k_;
    const double y = cy_ + OuterRadius() * k_ + 0.8 * line_;
    for (const double x : {cx_ - od, cx_ + od}) Line({}, {x, cy_}, {x, y + 0.3 * line_}, kInk, 0.5);
    Dimension(cx_ - od, cx_ + od, y);
    std::string odText = "D = " + Mm(w_.OD);
    if (Width(idText) >= 2 * InnerRadius(w_.turnsPerLayer.size()) * k_) odText += ", " + idText;
    Text(odText, TextRole::Tick, cx_, y + 0.9 * line_, Anchor::Middle, kInk);
  }

  // The start leaves from the first turn of the wall layer, the end from the
  // last turn of the last layer, on either side of the gap.
  void Leads(double band) {
    if (w_.turnsPerLayer.empty()) return;
    const std::size_t last = w_.turnsPerLayer.size() - 1;
    const struct {
      const char* id;
      std::size_t layer;
      int turn;
      std::string_view text;
    } leads[] = {{"start", 0, 0, kStart}, {"end", last, w_.turnsPerLayer[last] - 1, kEnd}};
    for (const auto& lead : leads) {
      const double a = TurnAngle(lead.layer, lead.turn);
      const DataPoint from = At(OuterRadiusOf(lead.layer), a), to = At(OuterRadius(), a);
      Line(lead.id, from, to, LayerColour(lead.layer), band);
      const bool left = std::cos(a * pi / 180) < 0;
      Text(std::string(lead.text), TextRole::Tick, to.x + (left ? -0.3 : 0.3) * line_, to.y - 0.6 * line_,
           left ? Anchor::End : Anchor::Start, kInk);
    }
  }

  // The stack from the side in its winding, the height beside it, the
  // wound size and the layers' colours under it.
  void SideView() {
    double y = top_ + line_ / 2;
    Text(std::string("вид сбоку"_w), TextRole::Tick, side_, y, Anchor::Start, kInk);
    y += line_ / 2 + pad_ / 2;
    const double wide = w_.woundDiameter * k_, high = w_.woundHeight * k_;
    const double core = w_.OD * k_, stack = w_.rings * w_.H * k_;
    const double x0 = side_, middle = y + high / 2;
    Add(SceneRect{x0, y, wide, high, LayerColour(0), kWound, 1});
    const double cx = x0 + (wide - core) / 2, cy = middle - stack / 2;
    Add(SceneRect{cx, cy, core, stack, kInk, kCore, 1});
    for (int i = 1; i < w_.rings; ++i) Line({}, {cx, cy + i * w_.H * k_}, {cx + core, cy + i * w_.H * k_}, kInk, 0.5);
    const double hx = x0 + wide + 0.5 * pad_;
    Line({}, {hx, cy}, {hx, cy + stack}, kInk, 1);
    for (const double yy : {cy, cy + stack}) Line({}, {hx - 0.3 * line_, yy}, {hx + 0.3 * line_, yy}, kInk, 1);
    Text(StackText(), TextRole::Tick, hx + 0.4 * pad_, middle, Anchor::Start, kInk);
    y += high + pad_ + line_ / 2;
    Text(WoundText(), TextRole::Tick, x0, y, Anchor::Start, kInk);
    for (std::size_t s = 0; s < w_.turnsPerLayer.size(); ++s) {
      y += line_;
      Line({}, {x0, y}, {x0 + 1.1 * line_, y}, LayerColour(s), std::max(2.0, 0.3 * line_));
      Text(LayerText(s), TextRole::Tick, x0 + 1.6 * line_, y, Anchor::Start, kInk);
    }
  }

  const WindingInstructions& w_;
  std::string_view title_;
  const TextMeasure& m_;
  Scene scene_;
  double line_ = 0, pad_ = 0;
  double k_ = 1;            // px per mm
  double cx_ = 0, cy_ = 0;  // px, the top view's centre
  double side_ = 0;         // px, the side view's left
  double top_ = 0;          // px, under the title
};

}  // namespace

Scene LayOutWinding(const WindingInstructions& winding, std::string_view title, double width, double height,
                    const TextMeasure& measure) {
  return Drawer(winding, title, width, height, measure).Draw();
}

std::string WindingSvg(const WindingInstructions& winding, std::string_view title, double width, double height,
                       double fontSize) {
  const EstimatedMeasure measure(fontSize);
  return SceneSvg(LayOutWinding(winding, title, width, height, measure), title, measure);
}

}  // namespace velmora
