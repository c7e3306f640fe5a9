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

#include "NumberText.h"
#include "ParetoFront.h"

namespace velmora {

namespace {

const QColor kFront(215, 95, 0), kMark(200, 0, 0), kGrid(225, 225, 225);
// The cloud from a lone design to the densest spot.
const QColor kSparse(120, 160, 215), kDense(10, 30, 90);
constexpr double kRing = 7;        // px, the radius of the ring, whose pen is 2 px
constexpr double kMargin = 4;      // px left between the ring and the frame
constexpr double kPickRadius = 8;  // px: how near a click must come to a point
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Ticks run 1, 2, 5, 10, 20, ...: tick n is {1, 2, 5}[n mod 3] × 10^(n div 3),
// computed so that 0.2 is the double nearest 0.2.
double Tick(int n) {
  const int decade = n >= 0 ? n / 3 : -((-n + 2) / 3);
  const double mantissa = std::array{1.0, 2.0, 5.0}[static_cast<std::size_t>(n - 3 * decade)];
  return decade >= 0 ? mantissa * std::pow(10.0, decade) : mantissa / std::pow(10.0, -decade);
}

int TickAtOrBelow(double v) {
  int n = 3 * static_cast<int>(std::floor(std::log10(v)));
  while (Tick(n) > v) --n;
  while (Tick(n + 1) <= v) ++n;
  return n;
}

int TickAtOrAbove(double v) {
  const int n = TickAtOrBelow(v);
  return Tick(n) < v ? n + 1 : n;
}

// The logarithm of a value a logarithmic axis can show; else NaN.
double LnShown(double v) {
  return std::isfinite(v) && v > 0 ? std::log(v) : kNaN;
}

QString TickText(double t) {
  return QString::fromStdString(FormatRoundTrip(t));
}

}  // namespace

LossVolumePlot::LossVolumePlot(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetRows({});
}

LossVolumePlot::Axis LossVolumePlot::FitAxis(double least, double most, int length) {
  static_assert(kRingReach == kRing + 1, "the ring's pen reaches 1 px past its radius");
  constexpr double pad = kRingReach + kMargin;
  int low = TickAtOrBelow(least), high = TickAtOrAbove(most);
  if (low == high) {
    --low;
    ++high;
  }
  // Step the ends out a tick at a time until the outermost points, ringed,
  // keep clear of the frame. Each step gains more room on its side than it
  // takes from the other, so this ends whenever the length has room at all.
  const double lnLeast = std::log(least), lnMost = std::log(most);
  for (int step = 0; step < 64 && length > 2 * pad; ++step) {
    const double perLn = length / std::log(Tick(high) / Tick(low));
    if ((lnLeast - std::log(Tick(low))) * perLn < pad)
      --low;
    else if ((std::log(Tick(high)) - lnMost) * perLn < pad)
      ++high;
    else
      break;
  }
  Axis axis;
  axis.low = Tick(low);
  axis.high = Tick(high);
  axis.lnLow = std::log(axis.low);
  axis.perLn = std::max(length, 1) / std::log(axis.high / axis.low);
  // Past seven ticks only the decades carry labels.
  const bool decades = high - low > 6;
  for (int n = low; n <= high; ++n)
    if (!decades || n % 3 == 0) axis.ticks.push_back(Tick(n));
  return axis;
}

void LossVolumePlot::SetRows(std::span<const SearchRow> rows) {
  lnVolume_.resize(rows.size());
  lnPtot_.resize(rows.size());
  lnPconv_.resize(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    lnVolume_[i] = LnShown(rows[i].volume);
    const bool shown = !std::isnan(lnVolume_[i]);
    lnPtot_[i] = shown ? LnShown(rows[i].Ptot) : kNaN;
    lnPconv_[i] = shown ? LnShown(rows[i].Pconv) : kNaN;
  }
  marked_.reset();
  Plot();
}

void LossVolumePlot::SetLoss(SearchValue loss) {
  loss = loss == SearchValue::Pconv ? SearchValue::Pconv : SearchValue::Ptot;
  if (loss == lossShown_) return;
  lossShown_ = loss;
  Plot();
}

void LossVolumePlot::Plot() {
  lnLoss_ = lossShown_ == SearchValue::Pconv ? &lnPconv_ : &lnPtot_;
  const std::vector<double>& lnLoss = *lnLoss_;
  double vLow = std::numeric_limits<double>::infinity(), vHigh = -vLow, lLow = vLow, lHigh = -vLow;
  for (std::size_t i = 0; i < lnVolume_.size(); ++i) {
    if (std::isnan(lnLoss[i])) continue;
    vLow = std::min(vLow, lnVolume_[i]);
    vHigh = std::max(vHigh, lnVolume_[i]);
    lLow = std::min(lLow, lnLoss[i]);
    lHigh = std::max(lHigh, lnLoss[i]);
  }
  if (vHigh < vLow) vLow = vHigh = lLow = lHigh = 0;  // no point: the scale around 1
  vMin_ = std::exp(vLow);
  vMax_ = std::exp(vHigh);
  lMin_ = std::exp(lLow);
  lMax_ = std::exp(lHigh);
  front_ = ParetoFront(lnVolume_, lnLoss);  // the logarithms order the points as the values do
  layout_.reset();
  update();
}

void LossVolumePlot::Mark(std::optional<std::size_t> row) {
  marked_ = row && *row < lnVolume_.size() ? row : std::nullopt;
  update();
}

const LossVolumePlot::Layout& LossVolumePlot::Laid() const {
  if (layout_ && layout_->size == size()) return *layout_;
  Layout laid;
  laid.size = size();
  const QFontMetrics fm = fontMetrics();
  const int top = fm.height() + 8;  // the legend
  const int bottom = 2 * fm.height() + 10;
  laid.y = FitAxis(lMin_, lMax_, height() - top - bottom);
  int labels = 0;
  for (const double t : laid.y.ticks) labels = std::max(labels, fm.horizontalAdvance(TickText(t)));
  const int left = fm.height() + labels + 12;  // the turned title, the tick labels
  // Room on the right for half the last label, which needs the axis first.
  int right = 8;
  for (int pass = 0; pass < 8; ++pass) {
    laid.x = FitAxis(vMin_, vMax_, width() - left - right);
    const int wanted = fm.horizontalAdvance(TickText(laid.x.high)) / 2 + 8;
    if (wanted <= right) break;
    right = wanted;
  }
  laid.area = rect().adjusted(left, top, -right, -bottom);
  if (front_.empty()) {  // a bare frame: no scale without a point on it
    laid.x.ticks.clear();
    laid.y.ticks.clear();
  }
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
  const Layout& laid = Laid();
  return {laid.area.left() + (lnVolume_[row] - laid.x.lnLow) * laid.x.perLn,
          laid.area.top() + laid.area.height() - ((*lnLoss_)[row] - laid.y.lnLow) * laid.y.perLn};
}

// The points as dots of 3 × 3 px, each pixel shaded by how many dots cover
// it on a logarithmic scale: a lone design stays visible and a dense region
// shows where it is densest. The image's corner is one pixel above and left
// of the area's. Its buffers stay from one paint to the next: fresh ones
// cost more in page faults than the counting itself.
const QImage& LossVolumePlot::Cloud(const Layout& laid) {
  const int w = laid.area.width() + 3, h = laid.area.height() + 3;
  const auto width = static_cast<std::size_t>(w), cells = width * static_cast<std::size_t>(h);
  count_.assign(cells, 0);
  spread_.resize(cells);
  const std::vector<double>& lnLoss = *lnLoss_;
  const double x0 = laid.x.lnLow, y0 = laid.y.lnLow, px = laid.x.perLn, py = laid.y.perLn;
  const double bottom = laid.area.height() + 1;
  for (std::size_t i = 0; i < lnVolume_.size(); ++i) {
    if (std::isnan(lnLoss[i])) continue;
    const double x = std::floor((lnVolume_[i] - x0) * px) + 1, y = std::floor(bottom - (lnLoss[i] - y0) * py);
    if (!(x >= 1 && y >= 1 && x < w - 1 && y < h - 1)) continue;  // no room to fit, in a tiny widget
    ++count_[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
  }
  // Spread each count over its 3 × 3 neighbourhood: along the rows, then
  // down. The border stays empty, so nothing wraps from one row to the next.
  for (std::size_t at = 1; at + 1 < cells; ++at) spread_[at] = count_[at - 1] + count_[at] + count_[at + 1];
  std::uint32_t densest = 0;
  for (std::size_t at = width; at + width < cells; ++at) {
    count_[at] = spread_[at - width] + spread_[at] + spread_[at + width];
    densest = std::max(densest, count_[at]);
  }
  // Up to 8 designs on a pixel the shades stay apart as if the densest had 8.
  const double scale = 1 / std::log(std::max<double>(densest, 8));
  auto shadeOf = [&](std::uint32_t n) {
    const double t = std::log(static_cast<double>(n)) * scale;
    auto mix = [t](int sparse, int dense) { return static_cast<int>(std::lround(sparse + t * (dense - sparse))); };
    return qRgb(mix(kSparse.red(), kDense.red()), mix(kSparse.green(), kDense.green()),
                mix(kSparse.blue(), kDense.blue()));
  };
  std::array<QRgb, 1024> shade;
  for (std::size_t n = 1; n < shade.size(); ++n) shade[n] = shadeOf(static_cast<std::uint32_t>(n));
  if (cloud_.width() != w || cloud_.height() != h) cloud_ = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  cloud_.fill(Qt::transparent);
  for (int y = 1; y + 1 < h; ++y) {
    auto* pixels = reinterpret_cast<QRgb*>(cloud_.scanLine(y));
    const std::uint32_t* n = &count_[static_cast<std::size_t>(y) * width];
    for (int x = 1; x + 1 < w; ++x)
      if (n[x] != 0) pixels[x] = n[x] < shade.size() ? shade[n[x]] : shadeOf(n[x]);
  }
  return cloud_;
}

void LossVolumePlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  const Layout& laid = Laid();
  const QRect& area = laid.area;
  const QFontMetrics fm = fontMetrics();
  const double left = area.left(), right = area.left() + area.width();
  const double top = area.top(), bottom = area.top() + area.height();
  auto atX = [&](double v) { return left + (std::log(v) - laid.x.lnLow) * laid.x.perLn; };
  auto atY = [&](double v) { return bottom - (std::log(v) - laid.y.lnLow) * laid.y.perLn; };

  // Grid, tick labels and the axis titles.
  p.setPen(kGrid);
  for (const double t : laid.x.ticks) p.drawLine(QPointF(atX(t), top), QPointF(atX(t), bottom));
  for (const double t : laid.y.ticks) p.drawLine(QPointF(left, atY(t)), QPointF(right, atY(t)));
  p.setPen(palette().color(QPalette::WindowText));
  p.drawRect(area);
  for (const double t : laid.x.ticks) {
    const QString label = TickText(t);
    p.drawText(QPointF(atX(t) - fm.horizontalAdvance(label) / 2.0, bottom + 4 + fm.ascent()), label);
  }
  for (const double t : laid.y.ticks) {
    const QString label = TickText(t);
    p.drawText(QPointF(left - 5 - fm.horizontalAdvance(label), atY(t) + fm.ascent() / 2.0 - 1), label);
  }
  const QString xTitle = QString::fromUtf8("Объем кольца с обмоткой, см3");
  p.drawText(QRect(area.left(), area.bottom() + 4 + fm.height(), area.width(), fm.height()), Qt::AlignHCenter, xTitle);
  const bool Pconv = lossShown_ == SearchValue::Pconv;
  p.save();
  p.translate(2, area.center().y());
  p.rotate(-90);
  p.drawText(QRect(-area.height() / 2, 0, area.height(), fm.height()), Qt::AlignHCenter,
             QString::fromUtf8(Pconv ? "Потери преобразователя, Вт" : "Полная мощность потерь, Вт"));
  p.restore();

  if (front_.empty()) {
    p.drawText(area, Qt::AlignCenter,
               QString::fromUtf8(!lnVolume_.empty() && Pconv ? "Потери преобразователя не посчитаны: tsw = 0"
                                                             : "Нет завершенных вариантов"));
    return;
  }
  if (area.width() < 1 || area.height() < 1) return;  // squeezed to nothing

  p.drawImage(area.topLeft() - QPoint(1, 1), Cloud(laid));

  // The front, joined from the smallest volume up, over the cloud. Points
  // less than a pixel from the last one drawn would add nothing but time.
  std::vector<QPointF> front;
  for (const std::size_t i : front_) {
    const QPointF at = PointOf(i);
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

  if (marked_ && !std::isnan((*lnLoss_)[*marked_])) {
    p.setPen(QPen(kMark, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(PointOf(*marked_), kRing, kRing);
  }

  // The legend, in one line above the frame's right end.
  const QString cloud = QString::fromUtf8("варианты, темнее где гуще"),
                best = QString::fromUtf8("лучшие по потерям и объему");
  const int baseline = area.top() - 5 - fm.descent();
  const double middle = baseline - fm.ascent() / 2.0 + 1;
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
  p.fillRect(QRectF(x - 13, middle - 1.5, 3, 3), kSparse);
  p.fillRect(QRectF(x - 9, middle - 1.5, 3, 3), kDense);
}

void LossVolumePlot::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  std::optional<std::size_t> nearest;
  double best = kPickRadius * kPickRadius;
  for (std::size_t i = 0; i < lnVolume_.size(); ++i) {
    if (std::isnan((*lnLoss_)[i])) continue;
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
  if (event->type() == QEvent::FontChange) layout_.reset();
  QWidget::changeEvent(event);
}

}  // namespace velmora
