#pragma once
// The adviser's scatter plot: total loss against wound volume on logarithmic
// axes, one point per design, the Pareto-optimal ones joined and highlighted,
// and the chosen design marked.

#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "AdviserSearch.h"

namespace velmora {

class LossVolumePlot : public QWidget {
 public:
  explicit LossVolumePlot(QWidget* parent = nullptr);

  // The points of a result's rows, by their index; rows that a logarithmic
  // axis cannot show (not above zero) are left out.
  void SetRows(std::span<const SearchRow> rows);
  void Mark(std::optional<std::size_t> row);
  std::optional<std::size_t> Marked() const { return marked_; }
  const std::vector<std::size_t>& Front() const { return front_; }
  // Where a row's point is drawn, in the widget's coordinates.
  QPointF PointOf(std::size_t row) const;

  // A click near a point: its row.
  std::function<void(std::size_t row)> onPointClicked;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  struct Axis {
    double low = 1, high = 10;  // the ends, at ticks
    std::vector<double> ticks;
  };
  static Axis FitAxis(double least, double most);
  QRect PlotArea() const;
  QPointF Map(const QRect& area, double volume, double loss) const;

  std::vector<double> volume_, loss_;  // by row; NaN for a row not shown
  std::vector<std::size_t> front_;
  std::optional<std::size_t> marked_;
  Axis x_, y_;
};

}  // namespace velmora
