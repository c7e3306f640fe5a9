#pragma once
// The adviser's scatter of a loss against wound volume without a painter:
// the points on logarithmic axes, the Pareto front among them, and the
// frame, axes and texts laid out for a size. The window paints it with Qt,
// the page draws it as SVG.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Figure.h"
#include "Search.h"

namespace velmora {

// A logarithmic axis: its ends at ticks, the ticks labelled, and px per
// unit of ln from the low end.
struct LogAxis {
  double low = 1, high = 10;
  std::vector<double> ticks;
  double lnLow = 0, perLn = 1;
};

// The axis of `length` px that holds least..most with at least `pad` px
// between each of them and its end, on ticks 1, 2, 5, 10, 20, ...; past
// seven ticks only the decades carry labels.
LogAxis FitLogAxis(double least, double most, int length, double pad);

// A tick's label.
std::string TickText(double tick);

// px from a point to the outer edge of the ring that marks it, and left
// between that ring and the frame: the axes keep every point this far inside.
inline constexpr double kLossVolumeRingReach = 8;
inline constexpr double kLossVolumeMargin = 4;

// The scatter's colours: the cloud from a lone design to the densest spot,
// the front, the ring of the marked design, the grid.
inline constexpr Rgb kCloudSparse{120, 160, 215}, kCloudDense{10, 30, 90};
inline constexpr Rgb kFrontColour{215, 95, 0}, kMarkColour{200, 0, 0}, kGridColour{225, 225, 225};

// The scatter's words (UTF-8).
inline constexpr std::string_view kVolumeTitle = "Объем кольца с обмоткой, см3";
inline constexpr std::string_view kPtotTitle = "Полная мощность потерь, Вт";
inline constexpr std::string_view kPconvTitle = "Потери преобразователя, Вт";
inline constexpr std::string_view kNoPoints = "Нет завершенных вариантов";
inline constexpr std::string_view kNoPconv = "Потери преобразователя не посчитаны: tsw = 0";
inline constexpr std::string_view kCloudLegend = "варианты, темнее где гуще";
inline constexpr std::string_view kFrontLegend = "лучшие по потерям и объему";

// The points of a result's rows, by their index: the logarithms of their
// wound volume and of the loss shown (Ptot or Pconv), NaN for a row a
// logarithmic axis cannot show (not above zero), their ranges, and the
// front on them.
class LossVolumePoints {
 public:
  LossVolumePoints() { SetRows({}); }
  void SetRows(std::span<const SearchRow> rows);
  // Pconv or Ptot on the vertical axis; the front is taken on it.
  void ShowPconv(bool pconv);
  bool PconvShown() const { return pconv_; }

  std::size_t Size() const { return lnVolume_.size(); }
  const std::vector<double>& LnVolume() const { return lnVolume_; }
  const std::vector<double>& LnLoss() const { return pconv_ ? lnPconv_ : lnPtot_; }
  const std::vector<std::size_t>& Front() const { return front_; }
  // The values' ranges among the points shown; 1 without any.
  double vMin = 1, vMax = 1, lMin = 1, lMax = 1;
  // What the frame shows without a point on it.
  std::string_view EmptyText() const;

 private:
  void Range();
  std::vector<double> lnVolume_, lnPtot_, lnPconv_;
  bool pconv_ = false;
  std::vector<std::size_t> front_;
};

// The frame of the axes in a plot of width × height px whose text lines are
// `lineHeight` px high and `textWidth` px wide: its left and top edge and
// its size, and the axes fitted to it, `pad` px inside. Without a point the
// axes have no ticks.
struct LossVolumeFrame {
  int left = 0, top = 0, width = 0, height = 0;
  LogAxis x, y;

  double X(double lnVolume) const { return left + (lnVolume - x.lnLow) * x.perLn; }
  double Y(double lnLoss) const { return top + height - (lnLoss - y.lnLow) * y.perLn; }
};
LossVolumeFrame LayOutLossVolume(const LossVolumePoints& points, int width, int height, int lineHeight,
                                 const std::function<int(std::string_view utf8)>& textWidth, double pad);

// The points as dots of 3 × 3 px, each pixel counted by how many dots cover
// it, over the frame and one pixel around it: `count` holds (frame.width +
// 3) × (frame.height + 3) counts by rows, its corner one pixel above and left
// of the frame's, the border empty; `scratch` is a buffer of the same size.
// Both are kept by the caller from one count to the next: fresh ones cost
// more in page faults than the counting itself. Returns the largest count.
std::uint32_t CountCloud(const LossVolumePoints& points, const LossVolumeFrame& frame,
                         std::vector<std::uint32_t>& count, std::vector<std::uint32_t>& scratch);

// A pixel's colour for `n` dots (n ≥ 1) of a cloud whose densest pixel has
// `densest`, on a logarithmic scale from kCloudSparse to kCloudDense: a lone
// design stays visible and a dense region shows where it is densest; up to 8
// designs on a pixel the shades stay apart as if the densest had 8.
Rgb CloudShade(std::uint32_t n, std::uint32_t densest);

}  // namespace velmora
