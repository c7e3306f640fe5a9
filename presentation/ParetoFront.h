#pragma once
// The designs that no other design beats on both total loss and wound volume.

#include <cstddef>
#include <span>
#include <vector>

#include "Search.h"

namespace velmora {

// Indices of the rows that no other row matches or beats on both Ptot and
// volume while beating them on one, from the smallest volume up (equal
// volumes by Ptot, then by index). Identical designs are all on the front;
// rows with a NaN or infinite Ptot or volume are never on it and beat none.
std::vector<std::size_t> ParetoFront(std::span<const SearchRow> rows);

}  // namespace velmora
