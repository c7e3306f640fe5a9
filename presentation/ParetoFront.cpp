#include "ParetoFront.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace velmora {

std::vector<std::size_t> ParetoFront(std::span<const double> volume, std::span<const double> loss) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < volume.size(); ++i)
    if (std::isfinite(loss[i]) && std::isfinite(volume[i])) order.push_back(i);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::tie(volume[a], loss[a], a) < std::tie(volume[b], loss[b], b);
  });
  // Every point before one in this order has a smaller volume, or the same
  // volume and no more loss. So a point is beaten when the least loss before
  // it is smaller, or equal but reached at a smaller volume.
  std::vector<std::size_t> front;
  double least = std::numeric_limits<double>::infinity();
  double leastAt = 0;  // the smallest volume that reaches `least`
  for (const std::size_t i : order) {
    if (least < loss[i] || (least == loss[i] && leastAt < volume[i])) continue;
    if (loss[i] < least) {
      least = loss[i];
      leastAt = volume[i];
    }
    front.push_back(i);
  }
  return front;
}

std::vector<std::size_t> ParetoFront(std::span<const SearchRow> rows) {
  std::vector<double> volume(rows.size()), loss(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    volume[i] = rows[i].volume;
    loss[i] = rows[i].Ptot;
  }
  return ParetoFront(volume, loss);
}

}  // namespace velmora
