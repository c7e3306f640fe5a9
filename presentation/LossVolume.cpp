#include "LossVolume.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "NumberText.h"
#include "ParetoFront.h"

namespace velmora {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Ticks run 1, 2, 5, 10, 20, ...: tick n is {1, 2, 5}[n mod 3] × 10^(n div 3),
// computed so that 0.2 is the double nearest 0.2.
double LogTick(int n) {
  const int decade = n >= 0 ? n / 3 : -((-n + 2) / 3);
  const double mantissa = std::array{1.0, 2.0, 5.0}[static_cast<std::size_t>(n - 3 * decade)];
  return decade >= 0 ? mantissa * std::pow(10.0, decade) : mantissa / std::pow(10.0, -decade);
}

int TickAtOrBelow(double v) {
  int n = 3 * static_cast<int>(std::floor(std::log10(v)));
  while (LogTick(n) > v) --n;
  while (LogTick(n + 1) <= v) ++n;
  return n;
}

int TickAtOrAbove(double v) {
  const int n = TickAtOrBelow(v);
  return LogTick(n) < v ? n + 1 : n;
}

// The logarithm of a value a logarithmic axis can show; else NaN.
double LnShown(double v) {
  return std::isfinite(v) && v > 0 ? std::log(v) : kNaN;
}

}  // namespace

LogAxis FitLogAxis(double least, double most, int length, double pad) {
  int low = TickAtOrBelow(least), high = TickAtOrAbove(most);
  if (low == high) {
    --low;
    ++high;
  }
  // Step the ends out a tick at a time until the outermost points keep `pad`
  // clear of the ends. Each step gains more room on its side than it takes
  // from the other, so this ends whenever the length has room at all.
  const double lnLeast = std::log(least), lnMost = std::log(most);
  for (int step = 0; step < 64 && length > 2 * pad; ++step) {
    const double perLn = length / std::log(LogTick(high) / LogTick(low));
    if ((lnLeast - std::log(LogTick(low))) * perLn < pad)
      --low;
    else if ((std::log(LogTick(high)) - lnMost) * perLn < pad)
      ++high;
    else
      break;
  }
  LogAxis axis;
  axis.low = LogTick(low);
  axis.high = LogTick(high);
  axis.lnLow = std::log(axis.low);
  axis.perLn = std::max(length, 1) / std::log(axis.high / axis.low);
  const bool decades = high - low > 6;
  for (int n = low; n <= high; ++n)
    if (!decades || n % 3 == 0) axis.ticks.push_back(LogTick(n));
  return axis;
}

std::string TickText(double tick) {
  return FormatRoundTrip(tick);
}

void LossVolumePoints::SetRows(std::span<const SearchRow> rows) {
  lnVolume_.resize(rows.size());
  lnPtot_.resize(rows.size());
  lnPconv_.resize(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    lnVolume_[i] = LnShown(rows[i].volume);
    const bool shown = !std::isnan(lnVolume_[i]);
    lnPtot_[i] = shown ? LnShown(rows[i].Ptot) : kNaN;
    lnPconv_[i] = shown ? LnShown(rows[i].Pconv) : kNaN;
  }
  Range();
}

void LossVolumePoints::ShowPconv(bool pconv) {
  if (pconv == pconv_) return;
  pconv_ = pconv;
  Range();
}

std::string_view LossVolumePoints::EmptyText() const {
  return !lnVolume_.empty() && pconv_ ? kNoPconv : kNoPoints;
}

void LossVolumePoints::Range() {
  const std::vector<double>& lnLoss = LnLoss();
  double vLow = std::numeric_limits<double>::infinity(), vHigh = -vLow, lLow = vLow, lHigh = -vLow;
  for (std::size_t i = 0; i < lnVolume_.size(); ++i) {
    if (std::isnan(lnLoss[i])) continue;
    vLow = std::min(vLow, lnVolume_[i]);
    vHigh = std::max(vHigh, lnVolume_[i]);
    lLow = std::min(lLow, lnLoss[i]);
    lHigh = std::max(lHigh, lnLoss[i]);
  }
  if (vHigh < vLow) vLow = vHigh = lLow = lHigh = 0;  // no point: the scale around 1
  vMin = std::exp(vLow);
  vMax = std::exp(vHigh);
  lMin = std::exp(lLow);
  lMax = std::exp(lHigh);
  front_ = ParetoFront(lnVolume_, lnLoss);  // the logarithms order the points as the values do
}

LossVolumeFrame LayOutLossVolume(const LossVolumePoints& points, int width, int height, int lineHeight,
                                 const std::function<int(std::string_view utf8)>& textWidth, double pad) {
  LossVolumeFrame laid;
  const int top = lineHeight + 8;  // the legend
  const int bottom = 2 * lineHeight + 10;
  laid.y = FitLogAxis(points.lMin, points.lMax, height - top - bottom, pad);
  int labels = 0;
  for (const double t : laid.y.ticks) labels = std::max(labels, textWidth(TickText(t)));
  const int left = lineHeight + labels + 12;  // the turned title, the tick labels
  // Room on the right for half the last label, which needs the axis first.
  int right = 8;
  for (int pass = 0; pass < 8; ++pass) {
    laid.x = FitLogAxis(points.vMin, points.vMax, width - left - right, pad);
    const int wanted = textWidth(TickText(laid.x.high)) / 2 + 8;
    if (wanted <= right) break;
    right = wanted;
  }
  laid.left = left;
  laid.top = top;
  laid.width = width - left - right;
  laid.height = height - top - bottom;
  if (points.Front().empty()) {  // a bare frame: no scale without a point on it
    laid.x.ticks.clear();
    laid.y.ticks.clear();
  }
  return laid;
}

std::uint32_t CountCloud(const LossVolumePoints& points, const LossVolumeFrame& frame,
                         std::vector<std::uint32_t>& count, std::vector<std::uint32_t>& scratch) {
  const int w = frame.width + 3, h = frame.height + 3;
  const auto width = static_cast<std::size_t>(std::max(w, 0)), cells = width * static_cast<std::size_t>(std::max(h, 0));
  count.assign(cells, 0);
  scratch.resize(cells);
  const std::vector<double>& lnVolume = points.LnVolume();
  const std::vector<double>& lnLoss = points.LnLoss();
  const double x0 = frame.x.lnLow, y0 = frame.y.lnLow, px = frame.x.perLn, py = frame.y.perLn;
  const double bottom = frame.height + 1;
  for (std::size_t i = 0; i < lnVolume.size(); ++i) {
    if (std::isnan(lnLoss[i])) continue;
    const double x = std::floor((lnVolume[i] - x0) * px) + 1, y = std::floor(bottom - (lnLoss[i] - y0) * py);
    if (!(x >= 1 && y >= 1 && x < w - 1 && y < h - 1)) continue;  // no room to fit, in a tiny plot
    ++count[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
  }
  // Spread each count over its 3 × 3 neighbourhood: along the rows, then
  // down. The border stays empty, so nothing wraps from one row to the next.
  for (std::size_t at = 1; at + 1 < cells; ++at) scratch[at] = count[at - 1] + count[at] + count[at + 1];
  std::uint32_t densest = 0;
  for (std::size_t at = width; at + width < cells; ++at) {
    count[at] = scratch[at - width] + scratch[at] + scratch[at + width];
    densest = std::max(densest, count[at]);
  }
  return densest;
}

Rgb CloudShade(std::uint32_t n, std::uint32_t densest) {
  const double t = std::log(static_cast<double>(n)) / std::log(std::max<double>(densest, 8));
  auto mix = [t](std::uint8_t sparse, std::uint8_t dense) {
    return static_cast<std::uint8_t>(std::lround(sparse + t * (dense - sparse)));
  };
  return {mix(kCloudSparse.r, kCloudDense.r), mix(kCloudSparse.g, kCloudDense.g), mix(kCloudSparse.b, kCloudDense.b)};
}

}  // namespace velmora
