#include "Plot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "Encoding.h"
#include "Formulas.h"
#include "MaterialCurve.h"
#include "NumberText.h"

namespace velmora::cli {

namespace {

constexpr double kWidth = 800, kHeight = 930;
constexpr double kLeft = 80, kRight = 770;  // px, both plot frames
constexpr int kSamples = 240;               // points per curve

std::string Px(double v) {
  return FormatFixed(v, 2);
}

std::string Escape(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

struct Axis {
  double lo, hi;    // data
  double from, to;  // px
  bool log = false;
  double Map(double v) const {
    const double t = log ? std::log(v / lo) / std::log(hi / lo) : (v - lo) / (hi - lo);
    return from + t * (to - from);
  }
};

// 1, 2 or 5 times a power of ten, about a sixth of the range.
double NiceStep(double range) {
  const double raw = range / 6;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double f = raw / magnitude;
  return (f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10) * magnitude;
}

int StepDecimals(double step) {
  return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
}

// A linear axis from 0 to a whole number of steps at or above `top`.
struct LinearScale {
  Axis axis;
  double step;
};
LinearScale ZeroBased(double top, double from, double to) {
  if (!(top > 0) || !std::isfinite(top)) top = 1;
  const double step = NiceStep(top);
  return {{0, std::ceil(top / step - 1e-9) * step, from, to}, step};
}

class Svg {
 public:
  Svg& Line(double x1, double y1, double x2, double y2, std::string_view attributes) {
    out_ += "<line x1=\"" + Px(x1) + "\" y1=\"" + Px(y1) + "\" x2=\"" + Px(x2) + "\" y2=\"" + Px(y2) + "\" " +
            std::string(attributes) + "/>\n";
    return *this;
  }
  Svg& Text(double x, double y, std::string_view text, std::string_view attributes) {
    out_ +=
        "<text x=\"" + Px(x) + "\" y=\"" + Px(y) + "\" " + std::string(attributes) + ">" + Escape(text) + "</text>\n";
    return *this;
  }
  Svg& Polyline(const std::vector<std::pair<double, double>>& points, std::string_view attributes) {
    out_ += "<polyline points=\"";
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (i > 0) out_ += ' ';
      out_ += Px(points[i].first);
      out_ += ',';
      out_ += Px(points[i].second);
    }
    out_ += "\" fill=\"none\" " + std::string(attributes) + "/>\n";
    return *this;
  }
  Svg& Circle(std::string_view id, double x, double y, std::string_view colour) {
    out_ += "<circle id=\"" + std::string(id) + "\" class=\"marker\" cx=\"" + Px(x) + "\" cy=\"" + Px(y) +
            "\" r=\"5\" fill=\"" + std::string(colour) + "\" stroke=\"white\" stroke-width=\"1.5\"/>\n";
    return *this;
  }
  Svg& Raw(std::string_view text) {
    out_ += text;
    return *this;
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Frame, grid, tick labels (class "xtick"/"ytick", the text being the value
// at the tick's x or y) and the axis titles.
void Frame(Svg& svg, const Axis& x, const std::vector<double>& xTicks, int xDecimals, const Axis& y,
           const std::vector<double>& yTicks, int yDecimals, std::string_view xTitle, std::string_view yTitle) {
  const double top = y.to, bottom = y.from;
  for (const double t : xTicks) {
    svg.Line(x.Map(t), top, x.Map(t), bottom, "stroke=\"#dddddd\"");
    svg.Text(x.Map(t), bottom + 18, FormatFixed(t, xDecimals),
             "class=\"xtick\" text-anchor=\"middle\" font-size=\"12\"");
  }
  for (const double t : yTicks) {
    svg.Line(x.from, y.Map(t), x.to, y.Map(t), "stroke=\"#dddddd\"");
    svg.Text(x.from - 6, y.Map(t), FormatFixed(t, yDecimals),
             "class=\"ytick\" text-anchor=\"end\" dominant-baseline=\"middle\" font-size=\"12\"");
  }
  svg.Raw("<rect x=\"" + Px(x.from) + "\" y=\"" + Px(top) + "\" width=\"" + Px(x.to - x.from) + "\" height=\"" +
          Px(bottom - top) + "\" fill=\"none\" stroke=\"#333333\"/>\n");
  svg.Text((x.from + x.to) / 2, bottom + 42, xTitle, "text-anchor=\"middle\" font-size=\"14\"");
  const double yMid = (top + bottom) / 2;
  svg.Text(24, yMid, yTitle, "text-anchor=\"middle\" font-size=\"14\" transform=\"rotate(-90 24 " + Px(yMid) + ")\"");
}

std::vector<double> LinearTicks(const LinearScale& s) {
  std::vector<double> ticks;
  for (int i = 0; i * s.step <= s.axis.hi + s.step * 1e-9; ++i) ticks.push_back(i * s.step);
  return ticks;
}

// A marked point on a curve with a short label beside it, or a vertical line
// where the curve has ended.
void Mark(Svg& svg, std::string_view id, const Axis& x, const Axis& y, double at, std::optional<double> value,
          std::string_view label, bool labelLeft, std::string_view colour) {
  const double px = x.Map(at);
  const std::string stroke = "stroke=\"" + std::string(colour) + "\" stroke-dasharray=\"4 3\"";
  const std::string fill = " font-size=\"13\" fill=\"" + std::string(colour) + "\"";
  if (!value) {
    svg.Line(px, y.from, px, y.to, "id=\"" + std::string(id) + "\" " + stroke);
    svg.Text(px - 6, y.from - 8, label, "text-anchor=\"end\"" + fill);
    return;
  }
  const double py = y.Map(*value);
  svg.Line(px, py, px, y.from, stroke);
  svg.Circle(id, px, py, colour);
  if (labelLeft)
    svg.Text(px - 9, py - 9, label, "text-anchor=\"end\"" + fill);
  else
    svg.Text(px + 9, py + 20, label, "text-anchor=\"start\"" + fill);
}

struct LegendEntry {
  std::string text;
  std::string_view colour;
  bool dashed;  // a line rather than a point
};

// The values of the marks in a box with its top at `top`, its right edge at
// `x` (alignRight) or its left edge there: the corner the falling curve
// leaves free.
void Legend(Svg& svg, double x, bool alignRight, double top, const std::vector<LegendEntry>& entries) {
  constexpr double kRow = 20, kWidthPerChar = 8;  // px at font size 13, a little generous
  std::size_t longest = 0;
  for (const auto& e : entries)
    longest = std::max(longest, static_cast<std::size_t>(std::count_if(e.text.begin(), e.text.end(), [](char c) {
                         return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                       })));
  const double width = 40 + kWidthPerChar * static_cast<double>(longest);
  const double left = alignRight ? x - width : x;
  svg.Raw("<rect x=\"" + Px(left) + "\" y=\"" + Px(top) + "\" width=\"" + Px(width) + "\" height=\"" +
          Px(kRow * static_cast<double>(entries.size()) + 10) +
          "\" fill=\"white\" fill-opacity=\"0.9\" stroke=\"#999999\"/>\n");
  double y = top + 5 + kRow / 2;
  for (const auto& e : entries) {
    const std::string colour(e.colour);
    if (e.dashed)
      svg.Line(left + 8, y, left + 28, y, "stroke=\"" + colour + "\" stroke-width=\"1.5\" stroke-dasharray=\"8 4\"");
    else
      svg.Raw("<circle cx=\"" + Px(left + 18) + "\" cy=\"" + Px(y) + "\" r=\"5\" fill=\"" + colour + "\"/>\n");
    svg.Text(left + 36, y, e.text, "dominant-baseline=\"middle\" font-size=\"13\"");
    y += kRow;
  }
}

constexpr std::string_view kBiasColour = "#1f6fd1";
constexpr std::string_view kRequiredColour = "#2a9d3a";
constexpr std::string_view kPeakColour = "#d1531f";

}  // namespace

bool CanPlot(const DesignRun& run) {
  const bool turnsFound = !run.stop || run.stop->kind == StopKind::NoFit;
  return turnsFound && run.results.N > 0 && run.core.le > 0 && run.core.AeTotal > 0;
}

std::string DesignPlot(const DesignRun& run) {
  const auto& r = run.results;
  const auto& g = run.core;
  const MaterialCurve& material = CatalogueCurve(*run.material.row);
  const CoreMaterial& m = material.Row();
  const double N = r.N;
  const double Hend = material.EndField();             // A/m, the last point of the roll-off curve
  const double Iend = CurrentForField(Hend, N, g.le);  // A at which the turns reach Hend
  const auto inductance = [&](double I) {              // µH
    return InductanceFactor(material.Permeability(FieldStrength(N, I, g.le)), g.AeTotal, g.le) * N * N;
  };
  const auto percent = [&](double H) { return 100 * material.RolloffFactor(H); };  // of mu_i
  const std::string title = Utf8FromCp1251(run.inputs.core) + " · " + Utf8FromCp1251(m.displayName) +
                            " · колец: " + FormatInt(g.rings) + " · витков: " + FormatInt(r.N);

  Svg svg;
  svg.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  svg.Raw("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Px(kWidth) + "\" height=\"" + Px(kHeight) +
          "\" viewBox=\"0 0 " + Px(kWidth) + " " + Px(kHeight) +
          "\" font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\">\n");
  svg.Raw("<title>" + Escape("Дроссель: " + title) + "</title>\n");
  svg.Raw("<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n");
  svg.Text(kWidth / 2, 34, title, "text-anchor=\"middle\" font-size=\"17\" font-weight=\"bold\"");

  // Inductance against DC current, from zero to the end of the curve (and on
  // to the peak current, if that lies beyond).
  {
    svg.Raw("<g id=\"inductance\">\n");
    svg.Text(kWidth / 2, 70, "Индуктивность дросселя от постоянного тока", "text-anchor=\"middle\" font-size=\"14\"");
    const auto xs = ZeroBased(std::max(Iend, r.Ipk), kLeft, kRight);
    const auto ys = ZeroBased(std::max(r.L0, r.Lreq) * 1.05, 420, 90);
    Frame(svg, xs.axis, LinearTicks(xs), StepDecimals(xs.step), ys.axis, LinearTicks(ys), StepDecimals(ys.step),
          "Постоянный ток дросселя I, А", "Индуктивность L, мкГн");
    std::vector<std::pair<double, double>> curve;
    for (int i = 0; i <= kSamples; ++i) {
      const double I = Iend * i / kSamples;
      curve.emplace_back(xs.axis.Map(I), ys.axis.Map(inductance(I)));
    }
    svg.Polyline(curve, "stroke=\"#222222\" stroke-width=\"2\"");
    const double yReq = ys.axis.Map(r.Lreq);
    svg.Line(
        kLeft, yReq, kRight, yReq,
        "id=\"Lreq\" stroke=\"" + std::string(kRequiredColour) + "\" stroke-width=\"1.5\" stroke-dasharray=\"8 4\"");
    // At the bias current the curve gives the calculated L.
    Mark(svg, "Idc", xs.axis, ys.axis, r.Idc, r.L, "Iпост", true, kBiasColour);
    const auto Lpk = r.Ipk <= Iend ? std::optional(inductance(r.Ipk)) : std::nullopt;
    Mark(svg, "Ipk", xs.axis, ys.axis, r.Ipk, Lpk, "Iпик", false, kPeakColour);
    Legend(svg, kRight - 10, true, 100,
           {{"L не менее " + FormatFixed(r.Lreq, 2) + " мкГн", kRequiredColour, true},
            {"Iпост = " + FormatFixed(r.Idc, 2) + " А: L = " + FormatFixed(r.L, 2) + " мкГн", kBiasColour, false},
            {"Iпик = " + FormatFixed(r.Ipk, 2) +
                 " А: " + (Lpk ? "L = " + FormatFixed(*Lpk, 2) + " мкГн" : std::string("за пределами кривой")),
             kPeakColour, false}});
    svg.Raw("</g>\n");
  }

  // Permeability roll-off against field strength; the material's grid doubles
  // the field from point to point, hence the logarithmic axis.
  {
    svg.Raw("<g id=\"rolloff\">\n");
    svg.Text(kWidth / 2, 512,
             "Спад проницаемости материала от напряженности поля (μнач = " + FormatFixed(m.mu_i, 0) + ")",
             "text-anchor=\"middle\" font-size=\"14\"");
    const double lo = r.Hdc >= 50 ? 50 : 10;  // A/m; the grid starts at 100
    double hi = Hend;
    while (hi < r.Hpk && hi < 1e9) hi *= 2;
    const Axis x{lo, hi, kLeft, kRight, true};
    std::vector<double> xTicks = {lo};
    for (double H = 100; H <= hi; H *= 2) xTicks.push_back(H);
    const auto ys = ZeroBased(100, 860, 530);
    Frame(svg, x, xTicks, 0, ys.axis, LinearTicks(ys), 0, "Напряженность поля H, А/м (логарифмическая шкала)",
          "Проницаемость μ/μнач, %");
    std::vector<std::pair<double, double>> curve;
    for (int i = 0; i <= kSamples; ++i) {
      const double H = std::min(lo * std::pow(Hend / lo, static_cast<double>(i) / kSamples), Hend);
      curve.emplace_back(x.Map(H), ys.axis.Map(percent(H)));
    }
    svg.Polyline(curve, "stroke=\"#222222\" stroke-width=\"2\"");
    // A weaker field sits at the axis' left end.
    Mark(svg, "Hdc", x, ys.axis, std::max(r.Hdc, lo), percent(r.Hdc), "Hпост", true, kBiasColour);
    const auto muPk = r.Hpk <= Hend ? std::optional(percent(r.Hpk)) : std::nullopt;
    Mark(svg, "Hpk", x, ys.axis, std::max(r.Hpk, lo), muPk, "Hпик", false, kPeakColour);
    Legend(svg, kLeft + 10, false, 860 - 10 - 50,
           {{"Hпост = " + FormatFixed(r.Hdc, 0) + " А/м: μ = " + FormatFixed(percent(r.Hdc), 1) + " % (" +
                 FormatFixed(r.mu, 1) + ")",
             kBiasColour, false},
            {"Hпик = " + FormatFixed(r.Hpk, 0) + " А/м: " +
                 (muPk ? "μ = " + FormatFixed(*muPk, 1) + " % (" + FormatFixed(*muPk * m.mu_i / 100, 1) + ")"
                       : std::string("за пределами кривой")),
             kPeakColour, false}});
    svg.Raw("</g>\n");
  }
  svg.Raw("</svg>\n");
  return svg.Take();
}

}  // namespace velmora::cli
