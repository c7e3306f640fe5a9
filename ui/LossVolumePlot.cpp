/*
 * Draws a loss against volume from the rows held in points_, and turns a left click into a row
 * index through onPointClicked. SetRows and SetLoss change points_, then Plot drops the cached
 * layout and asks for a repaint. Laid rebuilds that layout when the size or font has changed.
 * paintEvent draws in layers: grid and labels, the density cloud as one image, the front, the
 * ring, then the legend.
 */
#include "LossVolumePlot.h"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace velmora {

namespace {

QColor ColourOf(Rgb rgb) {
  return QColor(rgb.r, rgb.g, rgb.b);
}

// Converted once from Rgb, at namespace scope, for every paint.
const QColor kFront = ColourOf(kFrontColour), kMark = ColourOf(kMarkColour), kGrid = ColourOf(kGridColour);
const QColor kSparse = ColourOf(kCloudSparse), kDense = ColourOf(kCloudDense);
constexpr double kRing = 7;  // px, the radius of the ring, whose pen is 2 px
constexpr double kMargin = kLossVolumeMargin;
// Compared squared in mousePressEvent, so the pick covers a circle.
constexpr double kPickRadius = 8;  // px: how near a click must come to a point

QString TickLabel(double t) {
  return QString::fromStdString(TickText(t));
}

QString Words(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

LossVolumePlot::LossVolumePlot(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Starts on an empty result, so points_ and the plotted loss are set up before the first paint.
  SetRows({});
}

void LossVolumePlot::SetRows(std::span<const SearchRow> rows) {
  points_.SetRows(rows);
  // The old mark could name a row of the previous result, so it is dropped.
  marked_.reset();
  Plot();
}

void LossVolumePlot::SetLoss(SearchValue loss) {
  // Any value but Pconv becomes Ptot; an unchanged loss returns before any relayout or repaint.
  loss = loss == SearchValue::Pconv ? SearchValue::Pconv : SearchValue::Ptot;
  if (loss == lossShown_) return;
  lossShown_ = loss;
  Plot();
}

void LossVolumePlot::Plot() {
  // The frame is laid out from points_, so it is dropped here and rebuilt at the next Laid call.
  points_.ShowPconv(lossShown_ == SearchValue::Pconv);
  layout_.reset();
  update();
}

void LossVolumePlot::Mark(std::optional<std::size_t> row) {
  // A row past the points clears the mark: with 10 points, Mark(10) leaves none.
  marked_ = row && *row < points_.Size() ? row : std::nullopt;
  update();
}

const LossVolumePlot::Layout& LossVolumePlot::Laid() const {
  // layout_ is mutable so const callers can rebuild it; it is reused only while the size matches,
  // and changeEvent clears it when the font changes.
  if (layout_ && layout_->size == size()) return *layout_;
  static_assert(kRingReach == kRing + 1, "the ring's pen reaches 1 px past its radius");
  const QFontMetrics fm = fontMetrics();
  Layout laid;
  laid.size = size();
  // Text widths are measured in this widget's font, and the ring's reach plus the margin is passed
  // as the room kept around the points.
  laid.frame = LayOutLossVolume(
      points_, width(), height(), fm.height(), [&](std::string_view text) { return fm.horizontalAdvance(Words(text)); },
      kRingReach + kMargin);
  laid.area = QRect(laid.frame.left, laid.frame.top, laid.frame.width, laid.frame.height);
  layout_ = std::move(laid);
  return *layout_;
}

QRect LossVolumePlot::PlotRect() const {
  return Laid().area;
}

// The frame's lines run along the area's left and top and one past its width
// and height, as QPainter::drawRect draws them; the ends of the axes lie on
// them.
QPointF LossVolumePlot::PointOf(std::size_t row) const {
  const LossVolumeFrame& frame = Laid().frame;
  // Reads the natural logs of the row's volume and loss; the row must be below points_.Size(),
  // which is not checked here.
  return {frame.X(points_.LnVolume()[row]), frame.Y(points_.LnLoss()[row])};
}

// The cloud's image: its corner is one pixel above and left of the area's.
const QImage& LossVolumePlot::Cloud(const Layout& laid) {
  // Three wider and taller than the area: from one pixel before it to one past the frame line at
  // left + width. An area 100 px wide gives an image of 103.
  const int w = laid.area.width() + 3, h = laid.area.height() + 3;
  const auto width = static_cast<std::size_t>(w);
  // count_ is read row by row with a stride of w; densest sets the darkest shade.
  const std::uint32_t densest = CountCloud(points_, laid.frame, count_, spread_);
  auto shadeOf = [&](std::uint32_t n) {
    const Rgb rgb = CloudShade(n, densest);
    return qRgb(rgb.r, rgb.g, rgb.b);
  };
  std::array<QRgb, 1024> shade;
  // Shades for counts 1 to 1023 are made once per paint; higher counts are shaded one by one, and
  // a zero count stays transparent.
  for (std::size_t n = 1; n < shade.size(); ++n) shade[n] = shadeOf(static_cast<std::uint32_t>(n));
  // Reallocated only when the size changes; otherwise cleared and reused.
  if (cloud_.width() != w || cloud_.height() != h) cloud_ = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  cloud_.fill(Qt::transparent);
  for (int y = 1; y + 1 < h; ++y) {
    auto* pixels = reinterpret_cast<QRgb*>(cloud_.scanLine(y));
    const std::uint32_t* n = &count_[static_cast<std::size_t>(y) * width];
    // The outermost rows and columns of the image stay transparent.
    for (int x = 1; x + 1 < w; ++x)
      if (n[x] != 0) pixels[x] = n[x] < shade.size() ? shade[n[x]] : shadeOf(n[x]);
  }
  return cloud_;
}

void LossVolumePlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Needed because of WA_OpaquePaintEvent: nothing else clears the widget.
  p.fillRect(rect(), Qt::white);
  const Layout& laid = Laid();
  const QRect& area = laid.area;
  const QFontMetrics fm = fontMetrics();
  const double left = area.left(), right = area.left() + area.width();
  const double top = area.top(), bottom = area.top() + area.height();
  // Ticks are in data units and the frame maps their logarithms.
  auto atX = [&](double v) { return laid.frame.X(std::log(v)); };
  auto atY = [&](double v) { return laid.frame.Y(std::log(v)); };

  // Grid, tick labels and the axis titles.
  p.setPen(kGrid);
  for (const double t : laid.frame.x.ticks) p.drawLine(QPointF(atX(t), top), QPointF(atX(t), bottom));
  for (const double t : laid.frame.y.ticks) p.drawLine(QPointF(left, atY(t)), QPointF(right, atY(t)));
  p.setPen(palette().color(QPalette::WindowText));
  p.drawRect(area);
  for (const double t : laid.frame.x.ticks) {
    const QString label = TickLabel(t);
    p.drawText(QPointF(atX(t) - fm.horizontalAdvance(label) / 2.0, bottom + 4 + fm.ascent()), label);
  }
  for (const double t : laid.frame.y.ticks) {
    const QString label = TickLabel(t);
    p.drawText(QPointF(left - 5 - fm.horizontalAdvance(label), atY(t) + fm.ascent() / 2.0 - 1), label);
  }
  const QString xTitle = Words(kVolumeTitle);
  p.drawText(QRect(area.left(), area.bottom() + 4 + fm.height(), area.width(), fm.height()), Qt::AlignHCenter, xTitle);
  const bool Pconv = lossShown_ == SearchValue::Pconv;
  p.save();
  // Turned a quarter turn about a point 2 px from the left at the area's middle, so a rectangle
  // centred on the origin centres the title along the area.
  p.translate(2, area.center().y());
  p.rotate(-90);
  p.drawText(QRect(-area.height() / 2, 0, area.height(), fm.height()), Qt::AlignHCenter,
             Words(Pconv ? kPconvTitle : kPtotTitle));
  p.restore();

  if (points_.Front().empty()) {
    // With no front, the message replaces the cloud, the front, the ring and the legend.
    p.drawText(area, Qt::AlignCenter, Words(points_.EmptyText()));
    return;
  }
  if (area.width() < 1 || area.height() < 1) return;  // squeezed to nothing

  // The (1, 1) offset matches the cloud image's corner.
  p.drawImage(area.topLeft() - QPoint(1, 1), Cloud(laid));

  // The front, joined from the smallest volume up, over the cloud. Points
  // less than a pixel from the last one drawn would add nothing but time.
  std::vector<QPointF> front;
  for (const std::size_t i : points_.Front()) {
    const QPointF at = PointOf(i);
    // Compared with the last point kept, not the previous row: points at x 10.0 and 10.6 with y
    // under 1 px apart keep only the first.
    if (front.empty() || std::abs(at.x() - front.back().x()) >= 1 || std::abs(at.y() - front.back().y()) >= 1)
      front.push_back(at);
  }
  p.setRenderHint(QPainter::Antialiasing, true);
  // First a white rim around all of it, which parts it from a dark cloud
  // behind and never covers another point of the front.
  for (const auto& [colour, widen] : {std::pair(QColor(Qt::white), 1.5), std::pair(kFront, 0.0)}) {
    p.setPen(QPen(colour, 1.5 + 2 * widen));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(front.data(), static_cast<int>(front.size()));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (const QPointF& at : front) p.drawEllipse(at, 4 + widen, 4 + widen);
  }

  // A marked row whose loss is NaN has no point, so no ring.
  if (marked_ && !std::isnan(points_.LnLoss()[*marked_])) {
    p.setPen(QPen(kMark, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(PointOf(*marked_), kRing, kRing);
  }

  // The legend, in one line above the frame's right end.
  const QString cloud = Words(kCloudLegend), best = Words(kFrontLegend);
  // The baseline leaves 5 px below the text's descent; middle is about the text's vertical centre,
  // for the symbols.
  const int baseline = area.top() - 5 - fm.descent();
  const double middle = baseline - fm.ascent() / 2.0 + 1;
  // The legend is built right to left: the front's label ends at area.right(), its dot 12 px
  // before, then the cloud's label 16 px further and its two squares.
  int x = area.right() - fm.horizontalAdvance(best);
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(x, baseline, best);
  x -= 12;
  p.setPen(Qt::NoPen);
  p.setBrush(kFront);
  p.drawEllipse(QPointF(x + 4, middle), 4, 4);
  x -= 16 + fm.horizontalAdvance(cloud);
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(x, baseline, cloud);
  p.setRenderHint(QPainter::Antialiasing, false);
  // Without antialiasing the two 3 px squares keep sharp edges.
  p.fillRect(QRectF(x - 13, middle - 1.5, 3, 3), kSparse);
  p.fillRect(QRectF(x - 9, middle - 1.5, 3, 3), kDense);
}

void LossVolumePlot::mousePressEvent(QMouseEvent* event) {
  // Other buttons go to QWidget.
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  std::optional<std::size_t> nearest;
  // Squared pixels, 64 here; <= lets a later point at the same distance win.
  double best = kPickRadius * kPickRadius;
  for (std::size_t i = 0; i < points_.Size(); ++i) {
    // Rows the loss shown leaves out cannot be picked.
    if (std::isnan(points_.LnLoss()[i])) continue;
    const QPointF d = PointOf(i) - event->position();
    const double distance = d.x() * d.x() + d.y() * d.y();
    if (distance <= best) {
      best = distance;
      nearest = i;
    }
  }
  if (nearest && onPointClicked) onPointClicked(*nearest);
}

void LossVolumePlot::changeEvent(QEvent* event) {
  // New font metrics change the layout, so it is rebuilt at the next paint.
  if (event->type() == QEvent::FontChange) layout_.reset();
  QWidget::changeEvent(event);
}

}  // namespace velmora
