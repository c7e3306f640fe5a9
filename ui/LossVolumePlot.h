#pragma once
// The adviser's scatter plot: a loss against wound volume on logarithmic
// axes, one point per design, shaded darker where more designs fall, the
// Pareto-optimal ones joined and highlighted on top, and the chosen design
// ringed above them.

#include <QImage>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "AdviserSearch.h"
#include "LossVolume.h"
#include "SearchValues.h"

namespace velmora {

class LossVolumePlot : public QWidget {
 public:
  // px from a point to the outer edge of the ring that marks it.
  static constexpr double kRingReach = kLossVolumeRingReach;

  explicit LossVolumePlot(QWidget* parent = nullptr);

  // The points of a result's rows, by their index; rows that a logarithmic
  // axis cannot show (not above zero) are left out.
  void SetRows(std::span<const SearchRow> rows);
  // The loss on the vertical axis: Ptot (the default) or Pconv. The front is
  // taken on it and the volume; the marked row stays marked. Any other value
  // shows Ptot.
  void SetLoss(SearchValue loss);
  SearchValue Loss() const { return lossShown_; }
  void Mark(std::optional<std::size_t> row);
  std::optional<std::size_t> Marked() const { return marked_; }
  const std::vector<std::size_t>& Front() const { return points_.Front(); }
  // The frame of the axes, and where a row's point is drawn (NaN for a row
  // the loss shown leaves out), in the widget's coordinates.
  QRect PlotRect() const;
  QPointF PointOf(std::size_t row) const;

  // A click near a point: its row.
  std::function<void(std::size_t row)> onPointClicked;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Layout {
    QSize size;
    LossVolumeFrame frame;
    QRect area;
  };
  const Layout& Laid() const;
  void Plot();  // the loss shown, its range and its front
  const QImage& Cloud(const Layout& layout);

  LossVolumePoints points_;
  SearchValue lossShown_ = SearchValue::Ptot;
  std::optional<std::size_t> marked_;
  mutable std::optional<Layout> layout_;       // for the widget's size and font
  std::vector<std::uint32_t> count_, spread_;  // by pixel, kept for the next paint
  QImage cloud_;
};

}  // namespace velmora
