#include "ParetoFront.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace velmora {

std::vector<std::size_t> ParetoFront(std::span<const SearchRow> rows) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (std::isfinite(rows[i].Ptot) && std::isfinite(rows[i].volume)) order.push_back(i);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::tie(rows[a].volume, rows[a].Ptot, a) < std::tie(rows[b].volume, rows[b].Ptot, b);
  });
  // Every row before one in this order has a smaller volume, or the same
  // volume and no more loss. So a row is beaten when the least loss before it
  // is smaller, or equal but reached at a smaller volume.
  std::vector<std::size_t> front;
  double least = std::numeric_limits<double>::infinity();
  double leastAt = 0;  // the smallest volume that reaches `least`
  for (const std::size_t i : order) {
    const SearchRow& r = rows[i];
    if (least < r.Ptot || (least == r.Ptot && leastAt < r.volume)) continue;
    if (r.Ptot < least) {
      least = r.Ptot;
      leastAt = r.volume;
    }
    front.push_back(i);
  }
  return front;
}

}  // namespace velmora
