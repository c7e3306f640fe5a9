#pragma once
// A generated ring-core database for the benchmarks: rings "R0", "R1", ... of
// assorted sizes from 10 to 60 mm across, in the order of their numbers or
// shuffled, as a database edited over the years would be.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "CoreDatabase.h"
#include "NumberText.h"

namespace velmora::bench {

inline std::string LargeDatabaseText(int cores, bool shuffled) {
  std::vector<int> order(static_cast<std::size_t>(cores));
  std::iota(order.begin(), order.end(), 0);
  if (shuffled) std::shuffle(order.begin(), order.end(), std::mt19937(20240611));
  std::string text;
  text.reserve(order.size() * 80);
  for (const int i : order) {
    const double od = 10 + i % 500 * 0.1, id = od * (0.5 + i % 7 * 0.03), h = 4 + i % 13;
    const double r1 = id / 2, r2 = od / 2, ln = std::log(r2 / r1);
    const auto number = [](double v) { return FormatFixed(v, 2); };
    text += CoreDatabase::ComposeEntry("R" + std::to_string(i), number(od), number(id), number(h),
                                       number(h * r1 * r2 * ln * ln / (r2 - r1)),
                                       number(2 * std::numbers::pi * r1 * r2 * ln / (r2 - r1)));
  }
  return text;
}

}  // namespace velmora::bench
