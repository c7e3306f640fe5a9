#pragma once
// The designs that no other design beats on both total loss and wound volume.

#include <cstddef>
#include <span>
#include <vector>

#include "Search.h"

namespace velmora {

// Indices of the points (volume[i], loss[i]) that no other point matches or
// beats on both while beating them on one, from the smallest volume up (equal
// volumes by loss, then by index). Identical points are all on the front;
// points with a NaN or infinite loss or volume are never on it and beat none.
// The spans are of one length.
std::vector<std::size_t> ParetoFront(std::span<const double> volume, std::span<const double> loss);

// The front of the rows' Ptot and volume.
std::vector<std::size_t> ParetoFront(std::span<const SearchRow> rows);

}  // namespace velmora
