/*
 * Writes a laid-out scene as SVG text. FigureSvg fits the figure using estimated text widths.
 * SceneSvg then writes the document header and visits each item of each group with a Writer, which
 * appends one element per item to a single string. Numbers are written with two decimals and
 * colours as lowercase hex. Every text passes through XmlEscaped, which turns Windows-1251 into
 * escaped UTF-8. The measure given to SceneSvg must be the one the layout used, because font sizes
 * and baseline offsets are recomputed from it.
 */
#include "FigureSvg.h"

#include <memory>

#include "Encoding.h"
#include "FigureLayout.h"
#include "NumberText.h"

namespace velmora {

namespace {

std::string Px(double v) {
  return FormatFixed(v, 2);
}

// Two lowercase hex digits per channel, high nibble first: {255, 128, 0} gives "#ff8000", since
// 128 >> 4 is 8 and 128 & 15 is 0.
std::string Colour(const Rgb& c) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "#";
  for (const std::uint8_t v : {c.r, c.g, c.b}) {
    out += kHex[v >> 4];
    out += kHex[v & 15];
  }
  return out;
}

// An empty id writes no attribute at all, so unnamed items carry no id in the document.
std::string IdAttribute(const std::string& id) {
  return id.empty() ? std::string() : " id=\"" + XmlEscaped(id) + "\"";
}

// Visitor for SceneItem: each overload appends one element to out_. It holds a reference to the
// measure, which must outlive the Writer.
class Writer {
 public:
  explicit Writer(const EstimatedMeasure& measure) : measure_(measure) {}

  void operator()(const SceneRect& r) {
    out_ += "<rect x=\"" + Px(r.x) + "\" y=\"" + Px(r.y) + "\" width=\"" + Px(r.width) + "\" height=\"" + Px(r.height) +
            "\" fill=\"" + (r.fill ? Colour(*r.fill) : std::string("none")) + "\" stroke=\"" + Colour(r.stroke) +
            "\" stroke-width=\"" + Px(r.strokeWidth) + "\"/>\n";
  }
  void operator()(const SceneLine& l) {
    out_ += "<line" + IdAttribute(l.id) + " x1=\"" + Px(l.x1) + "\" y1=\"" + Px(l.y1) + "\" x2=\"" + Px(l.x2) +
            "\" y2=\"" + Px(l.y2) + "\" stroke=\"" + Colour(l.colour) + "\" stroke-width=\"" + Px(l.width) + "\"" +
            Dashes(l.dashes) + "/>\n";
  }
  void operator()(const ScenePolyline& p) {
    // A filled polyline becomes a closed polygon with no outline, and its line colour and width
    // are not written.
    if (p.fill) {
      out_ += "<polygon points=\"";
      for (std::size_t i = 0; i < p.points.size(); ++i) {
        if (i > 0) out_ += ' ';
        out_ += Px(p.points[i].x) + "," + Px(p.points[i].y);
      }
      out_ += "\" fill=\"" + Colour(*p.fill) + "\" stroke=\"none\"/>\n";
      return;
    }
    out_ += "<polyline points=\"";
    for (std::size_t i = 0; i < p.points.size(); ++i) {
      if (i > 0) out_ += ' ';
      out_ += Px(p.points[i].x) + "," + Px(p.points[i].y);
    }
    out_ += "\" fill=\"none\" stroke=\"" + Colour(p.colour) + "\" stroke-width=\"" + Px(p.width) +
            "\" stroke-linejoin=\"round\"/>\n";
  }
  void operator()(const SceneDot& d) {
    // Only dots with an id get the "marker" class. The white rim is 0.3 of the radius wide.
    out_ += "<circle" + IdAttribute(d.id) + (d.id.empty() ? "" : " class=\"marker\"") + " cx=\"" + Px(d.x) +
            "\" cy=\"" + Px(d.y) + "\" r=\"" + Px(d.radius) + "\" fill=\"" + Colour(d.colour) +
            "\" stroke=\"#ffffff\" stroke-width=\"" + Px(d.radius * 0.3) + "\"/>\n";
  }
  void operator()(const SceneText& t) {
    // The Anchor value indexes kAnchors, so this array must keep the enum's order: Start, Middle,
    // End.
    static constexpr const char* kAnchors[] = {"start", "middle", "end"};
    // y is the middle of the line box; dy moves the baseline down to it.
    const double dy = (measure_.Ascent(t.role) - measure_.Descent(t.role)) / 2;
    // With the estimated measure, dy is (0.93 − 0.24) / 2 = 0.345 of the font size, which is 4.485
    // for a 13 px legend.
    out_ += "<text x=\"" + Px(t.x) + "\" y=\"" + Px(t.y) + "\" dy=\"" + Px(dy) + "\"";
    if (!t.cls.empty()) out_ += " class=\"" + t.cls + "\"";
    out_ += std::string(" text-anchor=\"") + kAnchors[static_cast<int>(t.anchor)] + "\" font-size=\"" +
            Px(measure_.FontSize(t.role)) + "\"";
    if (RoleBold(t.role)) out_ += " font-weight=\"bold\"";
    // A colour equal to Rgb{} writes no fill attribute, which leaves the text to the SVG default
    // fill.
    if (!(t.colour == Rgb{})) out_ += " fill=\"" + Colour(t.colour) + "\"";
    // rotate(-90) about the anchor point turns the text counter-clockwise, so it reads upwards
    // about (x, y) as SceneText lays it out.
    if (t.upright) out_ += " transform=\"rotate(-90 " + Px(t.x) + " " + Px(t.y) + ")\"";
    out_ += ">" + XmlEscaped(t.text) + "</text>\n";
  }

  std::string& Out() { return out_; }

 private:
  // Returns nothing for a solid line. Otherwise it joins the lengths with spaces, so {4, 2} gives
  // stroke-dasharray with two two-decimal values.
  static std::string Dashes(const std::vector<double>& dashes) {
    if (dashes.empty()) return {};
    std::string out = " stroke-dasharray=\"";
    for (std::size_t i = 0; i < dashes.size(); ++i) out += (i > 0 ? " " : "") + Px(dashes[i]);
    return out + "\"";
  }

  const EstimatedMeasure& measure_;
  std::string out_;
};

}  // namespace

// Converts to UTF-8 first, then scans the bytes. Bytes of multi-byte characters fall to the
// default case and pass through unchanged.
std::string XmlEscaped(std::string_view cp1251) {
  const std::string utf8 = Utf8FromCp1251(cp1251);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    const auto byte = static_cast<unsigned char>(c);
    // XML forbids the C0 controls but TAB, LF and CR, and HTML the C1
    // controls and DEL as well (from Windows-1251 only its unassigned 0x98
    // gives one): each shows as U+FFFD, which parsers take.
    const bool c1 = byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0;
    if ((byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7F || c1) {
      out += "\xEF\xBF\xBD";
      // A C1 control is the two-byte UTF-8 sequence C2 80 to C2 9F. The whole pair becomes one
      // U+FFFD, so i skips its second byte.
      if (c1) ++i;
      continue;
    }
    // Attribute values here are double-quoted, so the double quote is escaped and the apostrophe
    // is left as is.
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

// Writes straight into the Writer's buffer. Groups without an id add their items with no enclosing
// <g>.
std::string SceneSvg(const Scene& scene, std::string_view title, const EstimatedMeasure& measure) {
  Writer w(measure);
  std::string& out = w.Out();
  const std::string width = Px(scene.width), height = Px(scene.height);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height + "\" viewBox=\"0 0 " +
         width + " " + height + "\" font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\">\n";
  out += "<title>" + XmlEscaped(title) + "</title>\n";
  // A white background over the whole canvas, written before any group, so every item paints on
  // top of it.
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  for (const SceneGroup& group : scene.groups) {
    if (!group.id.empty()) out += "<g" + IdAttribute(group.id) + ">\n";
    for (const SceneItem& item : group.items) std::visit(w, item);
    if (!group.id.empty()) out += "</g>\n";
  }
  out += "</svg>\n";
  // out is a reference to the Writer's member, so without the move the return would copy the whole
  // document.
  return std::move(out);
}

// The final measure uses the scale FitFigure settled on, so font sizes and dy match what the
// layout measured: fontSize 13 at textScale 0.8 writes 10.4 px legend text.
std::string FigureSvg(const Figure& figure, double width, double height, double fontSize) {
  const Scene scene = FitFigure(figure, width, height,
                                [&](double scale) { return std::make_unique<EstimatedMeasure>(fontSize * scale); });
  return SceneSvg(scene, figure.title, EstimatedMeasure(fontSize * scene.textScale));
}

}  // namespace velmora
