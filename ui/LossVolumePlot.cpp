#include "LossVolumePlot.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "NumberText.h"
#include "ParetoFront.h"

namespace velmora {

namespace {

const QColor kCloud(70, 110, 170), kFront(215, 95, 0), kMark(200, 0, 0), kGrid(225, 225, 225);
constexpr double kPickRadius = 8;  // px: how near a click must come to a point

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

bool Shown(double v) {
  return std::isfinite(v) && v > 0;
}

}  // namespace

LossVolumePlot::LossVolumePlot(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetRows({});
}

LossVolumePlot::Axis LossVolumePlot::FitAxis(double least, double most) {
  Axis axis;
  int low = TickAtOrBelow(least), high = TickAtOrAbove(most);
  if (low == high) {
    --low;
    ++high;
  }
  axis.low = Tick(low);
  axis.high = Tick(high);
  // Past seven ticks only the decades carry labels.
  const bool decades = high - low > 6;
  for (int n = low; n <= high; ++n)
    if (!decades || n % 3 == 0) axis.ticks.push_back(Tick(n));
  return axis;
}

void LossVolumePlot::SetRows(std::span<const SearchRow> rows) {
  volume_.assign(rows.size(), std::numeric_limits<double>::quiet_NaN());
  loss_.assign(rows.size(), std::numeric_limits<double>::quiet_NaN());
  double vMin = std::numeric_limits<double>::infinity(), vMax = 0, pMin = vMin, pMax = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!Shown(rows[i].volume) || !Shown(rows[i].Ptot)) continue;
    volume_[i] = rows[i].volume;
    loss_[i] = rows[i].Ptot;
    vMin = std::min(vMin, volume_[i]);
    vMax = std::max(vMax, volume_[i]);
    pMin = std::min(pMin, loss_[i]);
    pMax = std::max(pMax, loss_[i]);
  }
  const bool empty = vMax == 0;
  if (empty) vMin = vMax = pMin = pMax = 1;
  x_ = FitAxis(vMin, vMax);
  y_ = FitAxis(pMin, pMax);
  if (empty) {  // a bare frame: no scale without a point on it
    x_.ticks.clear();
    y_.ticks.clear();
  }
  front_.clear();
  for (const std::size_t i : ParetoFront(rows))
    if (!std::isnan(volume_[i])) front_.push_back(i);
  marked_.reset();
  update();
}

void LossVolumePlot::Mark(std::optional<std::size_t> row) {
  marked_ = row && *row < volume_.size() ? row : std::nullopt;
  update();
}

QRect LossVolumePlot::PlotArea() const {
  const QFontMetrics fm = fontMetrics();
  int labels = 0;
  for (const double t : y_.ticks)
    labels = std::max(labels, fm.horizontalAdvance(QString::fromStdString(FormatRoundTrip(t))));
  const int left = fm.height() + labels + 12;  // the turned title, the tick labels
  const int right = fm.horizontalAdvance(QString::fromStdString(FormatRoundTrip(x_.high))) / 2 + 8;
  const int top = fm.height() + 8;  // the legend
  const int bottom = 2 * fm.height() + 10;
  return rect().adjusted(left, top, -right, -bottom);
}

QPointF LossVolumePlot::Map(const QRect& area, double volume, double loss) const {
  auto fraction = [](const Axis& a, double v) { return std::log(v / a.low) / std::log(a.high / a.low); };
  return {area.left() + fraction(x_, volume) * area.width(), area.bottom() - fraction(y_, loss) * area.height()};
}

QPointF LossVolumePlot::PointOf(std::size_t row) const {
  return Map(PlotArea(), volume_[row], loss_[row]);
}

void LossVolumePlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  const QRect area = PlotArea();
  const QFontMetrics fm = fontMetrics();

  // Grid, tick labels and the axis titles.
  p.setPen(kGrid);
  for (const double t : x_.ticks) p.drawLine(Map(area, t, y_.low), Map(area, t, y_.high));
  for (const double t : y_.ticks) p.drawLine(Map(area, x_.low, t), Map(area, x_.high, t));
  p.setPen(palette().color(QPalette::WindowText));
  p.drawRect(area);
  for (const double t : x_.ticks) {
    const QString label = QString::fromStdString(FormatRoundTrip(t));
    const QPointF at = Map(area, t, y_.low);
    p.drawText(QPointF(at.x() - fm.horizontalAdvance(label) / 2.0, area.bottom() + 4 + fm.ascent()), label);
  }
  for (const double t : y_.ticks) {
    const QString label = QString::fromStdString(FormatRoundTrip(t));
    const QPointF at = Map(area, x_.low, t);
    p.drawText(QPointF(area.left() - 5 - fm.horizontalAdvance(label), at.y() + fm.ascent() / 2.0 - 1), label);
  }
  const QString xTitle = QString::fromUtf8("Объем кольца с обмоткой, см3");
  p.drawText(QRect(area.left(), area.bottom() + 4 + fm.height(), area.width(), fm.height()), Qt::AlignHCenter, xTitle);
  p.save();
  p.translate(2, area.center().y());
  p.rotate(-90);
  p.drawText(QRect(-area.height() / 2, 0, area.height(), fm.height()), Qt::AlignHCenter,
             QString::fromUtf8("Полная мощность потерь, Вт"));
  p.restore();

  if (front_.empty()) {
    p.drawText(area, Qt::AlignCenter, QString::fromUtf8("Нет завершенных вариантов"));
    return;
  }

  // The cloud, one dot per pixel however many designs fall on it.
  p.setClipRect(area.adjusted(-4, -4, 4, 4));
  p.setRenderHint(QPainter::Antialiasing, false);
  std::vector<bool> drawn(static_cast<std::size_t>((area.width() + 9) * (area.height() + 9)));
  for (std::size_t i = 0; i < volume_.size(); ++i) {
    if (std::isnan(volume_[i])) continue;
    const QPointF at = Map(area, volume_[i], loss_[i]);
    const int x = static_cast<int>(std::lround(at.x())) - area.left() + 4;
    const int y = static_cast<int>(std::lround(at.y())) - area.top() + 4;
    if (x < 0 || y < 0 || x >= area.width() + 9 || y >= area.height() + 9) continue;
    const std::size_t cell = static_cast<std::size_t>(y) * static_cast<std::size_t>(area.width() + 9) + x;
    if (drawn[cell]) continue;
    drawn[cell] = true;
    p.fillRect(QRectF(at.x() - 1.5, at.y() - 1.5, 3, 3), kCloud);
  }

  // The front, joined from the smallest volume up.
  p.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath line;
  for (std::size_t k = 0; k < front_.size(); ++k) {
    const QPointF at = Map(area, volume_[front_[k]], loss_[front_[k]]);
    if (k == 0)
      line.moveTo(at);
    else
      line.lineTo(at);
  }
  p.setPen(QPen(kFront, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawPath(line);
  p.setBrush(kFront);
  for (const std::size_t i : front_) p.drawEllipse(Map(area, volume_[i], loss_[i]), 3.5, 3.5);

  if (marked_) {
    p.setPen(QPen(kMark, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(Map(area, volume_[*marked_], loss_[*marked_]), 7, 7);
  }

  // The legend, in one line above the frame's right end.
  p.setClipping(false);
  const QString cloud = QString::fromUtf8("варианты"), best = QString::fromUtf8("лучшие по потерям и объему");
  const int baseline = area.top() - 5 - fm.descent();
  const double middle = baseline - fm.ascent() / 2.0 + 1;
  int x = area.right() - fm.horizontalAdvance(best);
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(x, baseline, best);
  x -= 12;
  p.setPen(Qt::NoPen);
  p.setBrush(kFront);
  p.drawEllipse(QPointF(x + 4, middle), 3.5, 3.5);
  x -= 16 + fm.horizontalAdvance(cloud);
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(x, baseline, cloud);
  p.fillRect(QRectF(x - 9, middle - 1.5, 3, 3), kCloud);
}

void LossVolumePlot::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const QRect area = PlotArea();
  std::optional<std::size_t> nearest;
  double best = kPickRadius * kPickRadius;
  for (std::size_t i = 0; i < volume_.size(); ++i) {
    if (std::isnan(volume_[i])) continue;
    const QPointF d = Map(area, volume_[i], loss_[i]) - event->position();
    const double distance = d.x() * d.x() + d.y() * d.y();
    if (distance <= best) {
      best = distance;
      nearest = i;
    }
  }
  if (nearest && onPointClicked) onPointClicked(*nearest);
}

}  // namespace velmora
