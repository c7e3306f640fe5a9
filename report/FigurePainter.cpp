/*
 * Paints a figure or the winding drawing with QPainter. FitFigure or LayOutWinding first lays out
 * a Scene, measuring text with a DeviceMeasure built on the target paint device. PaintScene then
 * visits every item of every group with Painter, which draws it and records each text's box in
 * painter coordinates. Image wraps either painting in a white image with a device pixel ratio.
 * Texts arrive in Windows-1251 and are converted to UTF-8 before Qt sees them.
 */
#include "FigurePainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <memory>
#include <variant>

#include "Encoding.h"
#include "FigureLayout.h"
#include "WindingDrawing.h"

namespace velmora {

namespace {

// DeviceMeasure appends metrics_ in this order but reads fonts_ and metrics_ alike by the role's
// numeric value, so this list must follow TextRole's own order.
constexpr std::array kRoles = {TextRole::FigureTitle, TextRole::PanelTitle, TextRole::AxisTitle,
                               TextRole::Tick,        TextRole::Legend,     TextRole::MarkLabel};

QString ToText(std::string_view cp1251) {
  const std::string utf8 = Utf8FromCp1251(cp1251);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QColor ToColour(const Rgb& c) {
  return {c.r, c.g, c.b};
}

// The fonts of the roles, measured on the device painted on.
class DeviceMeasure : public TextMeasure {
 public:
  DeviceMeasure(const QFont& body, double scale, QPaintDevice* device) {
    for (const TextRole role : kRoles) {
      QFont font = body;
      const double factor = scale * RoleScale(role);
      // A pixel-sized font stays pixel-sized, rounded half up and never below 1: 13 px at factor
      // 0.75 gives 9.75 + 0.5, so 10 px. Any other font scales its point size.
      if (body.pixelSize() > 0)
        font.setPixelSize(std::max(1, static_cast<int>(body.pixelSize() * factor + 0.5)));
      else
        font.setPointSizeF(body.pointSizeF() * factor);
      font.setBold(RoleBold(role));
      fonts_[Index(role)] = font;
      // Metrics taken on the device itself give widths in that device's units, matching what is
      // painted there.
      metrics_.emplace_back(font, device);
    }
  }

  const QFont& Font(TextRole role) const { return fonts_[Index(role)]; }
  double Width(TextRole role, std::string_view text) const override {
    return metrics_[Index(role)].horizontalAdvance(ToText(text));
  }
  double Ascent(TextRole role) const override { return metrics_[Index(role)].ascent(); }
  double Descent(TextRole role) const override { return metrics_[Index(role)].descent(); }

 private:
  static std::size_t Index(TextRole role) { return static_cast<std::size_t>(role); }

  std::array<QFont, kRoles.size()> fonts_;
  std::vector<QFontMetricsF> metrics_;
};

QPen Pen(const Rgb& colour, double width, const std::vector<double>& dashes = {}) {
  QPen pen(ToColour(colour), width);
  if (!dashes.empty()) {
    // Qt counts dash lengths in pen widths.
    QList<qreal> pattern;
    // A 6-unit dash with a pen 2 units wide becomes 3; flat caps keep the line ends from
    // lengthening each dash.
    for (const double d : dashes) pattern.push_back(d / width);
    pen.setDashPattern(pattern);
    pen.setCapStyle(Qt::FlatCap);
  }
  return pen;
}

class Painter {
 public:
  Painter(QPainter& painter, const DeviceMeasure& measure, std::vector<QRectF>& texts, QPointF origin)
      : p_(painter), m_(measure), texts_(texts), origin_(origin) {}

  void operator()(const SceneRect& r) {
    p_.setPen(Pen(r.stroke, r.strokeWidth));
    p_.setBrush(r.fill ? QBrush(ToColour(*r.fill)) : QBrush(Qt::NoBrush));
    p_.drawRect(QRectF(r.x, r.y, r.width, r.height));
  }
  void operator()(const SceneLine& l) {
    p_.setPen(Pen(l.colour, l.width, l.dashes));
    p_.drawLine(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2));
  }
  void operator()(const ScenePolyline& line) {
    QPolygonF points;
    for (const DataPoint& d : line.points) points << QPointF(d.x, d.y);
    // A filled polyline is drawn as a polygon with no outline, so its colour and width are not
    // used.
    if (line.fill) {
      p_.setPen(Qt::NoPen);
      p_.setBrush(QColor(line.fill->r, line.fill->g, line.fill->b));
      p_.drawPolygon(points);
      return;
    }
    QPen pen = Pen(line.colour, line.width);
    pen.setJoinStyle(Qt::RoundJoin);
    p_.setPen(pen);
    p_.setBrush(Qt::NoBrush);
    p_.drawPolyline(points);
  }
  void operator()(const SceneDot& d) {
    // The white ring, 0.3 of the radius wide, sets the dot apart from the lines under it.
    p_.setPen(Pen({0xff, 0xff, 0xff}, d.radius * 0.3));
    p_.setBrush(ToColour(d.colour));
    p_.drawEllipse(QPointF(d.x, d.y), d.radius, d.radius);
  }
  void operator()(const SceneText& t) {
    const double width = m_.Width(t.role, t.text);
    // For a text 40 wide, Middle starts it at -20 and End at -40 from the anchor.
    const double start = t.anchor == Anchor::Start ? 0 : t.anchor == Anchor::Middle ? -width / 2 : -width;
    // (x, y) is the middle of the line box: the baseline lies below it.
    const double baseline = (m_.Ascent(t.role) - m_.Descent(t.role)) / 2;
    // With an ascent of 10 and a descent of 3, the baseline lies 3.5 below y.
    p_.setFont(m_.Font(t.role));
    p_.setPen(ToColour(t.colour));
    // save and restore keep the translation and the quarter turn to this text; an upright text
    // reads bottom to top.
    p_.save();
    p_.translate(t.x, t.y);
    if (t.upright) p_.rotate(-90);
    p_.drawText(QPointF(start, baseline), ToText(t.text));
    p_.restore();
    // Bounds come from the same measure as the layout and are shifted by origin_, because
    // PaintScene translated the painter to the rect's corner.
    const SceneText::Box b = t.Bounds(m_);
    texts_.push_back(QRectF(QPointF(b.left, b.top), QPointF(b.right, b.bottom)).translated(origin_));
  }

 private:
  QPainter& p_;
  const DeviceMeasure& m_;
  std::vector<QRectF>& texts_;
  QPointF origin_;
};

// The scene laid out for `rect` on a white ground; the box of every text.
std::vector<QRectF> PaintScene(QPainter& painter, const QRectF& rect, const Scene& scene,
                               const DeviceMeasure& measure) {
  std::vector<QRectF> texts;
  painter.save();
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  painter.translate(rect.topLeft());
  // The ground is filled after the translation, so (0, 0) here is the rect's top left.
  painter.fillRect(QRectF(0, 0, rect.width(), rect.height()), Qt::white);
  Painter paint(painter, measure, texts, rect.topLeft());
  for (const SceneGroup& group : scene.groups)
    for (const SceneItem& item : group.items) std::visit(paint, item);
  painter.restore();
  return texts;
}

// A white image of `size` logical pixels at `scale` device pixels each, with
// what `paint` paints on it.
template <typename Paint>
QImage Image(const QSize& size, qreal scale, Paint paint) {
  // The buffer holds device pixels: 400×300 logical at scale 2 is 800×600. The ratio lets the
  // painter keep working in logical pixels.
  QImage image(size * scale, QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::white);
  QPainter painter(&image);
  paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

}  // namespace

std::vector<QRectF> PaintFigure(QPainter& painter, const QRectF& rect, const Figure& figure, const QFont& font) {
  QPaintDevice* device = painter.device();
  // The layout may ask for measures at several text scales. The painting then uses a fresh measure
  // at the scale the scene settled on, scene.textScale.
  const Scene scene = FitFigure(figure, rect.width(), rect.height(),
                                [&](double scale) { return std::make_unique<DeviceMeasure>(font, scale, device); });
  return PaintScene(painter, rect, scene, DeviceMeasure(font, scene.textScale, device));
}

QImage FigureImage(const Figure& figure, const QSize& size, qreal scale, const QFont& font) {
  return Image(size, scale, [&](QPainter& painter, const QRectF& rect) { PaintFigure(painter, rect, figure, font); });
}

std::vector<QRectF> PaintWinding(QPainter& painter, const QRectF& rect, const WindingInstructions& winding,
                                 std::string_view title, const QFont& font) {
  // The drawing is laid out at text scale 1, with no fitting.
  const DeviceMeasure measure(font, 1, painter.device());
  return PaintScene(painter, rect, LayOutWinding(winding, title, rect.width(), rect.height(), measure), measure);
}

QImage WindingImage(const WindingInstructions& winding, std::string_view title, const QSize& size, qreal scale,
                    const QFont& font) {
  return Image(size, scale,
               [&](QPainter& painter, const QRectF& rect) { PaintWinding(painter, rect, winding, title, font); });
}

}  // namespace velmora
