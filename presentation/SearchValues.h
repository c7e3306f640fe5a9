#pragma once
// The numbers of a search row as the tables of results show them: the
// adviser's and velmora-calc's sweep. Texts are ASCII.

#include <string>
#include <string_view>

#include "Search.h"

namespace velmora {

// ripple: the ripple the row reaches (SearchRow::rippleReached).
enum class SearchValue {
  rings,
  F,
  ripple,
  N,
  L,
  L0,
  Lpk,
  LpkRatio,
  muRatio,
  Bpk,
  Bac,
  fill,
  layers,
  Jmax,
  Pcore,
  Pw,
  Ptot,
  dT,
  Tw,
  ODw,
  Hw,
  volume,
  Pac,
  Psw,
  Pconv
};

// Whether a search under `options` gives the value: Pac only with the AC
// loss, Psw and Pconv only with the switching loss (tsw > 0); every other
// value always. The tables leave out the values a search does not give.
bool ValueCounted(SearchValue value, const CalcOptions& options);

// The value itself, for sorting.
double ValueOf(const SearchRow& row, SearchValue value);

// Whole numbers as such, F as given, the rest with the decimals the window
// shows them with.
std::string ValueText(const SearchRow& row, SearchValue value);

// "2×1.32": strands and wire diameter, joined by `times`.
std::string WireText(const SearchRow& row, std::string_view times);

// Windows-1251: the line under a table whose first row lies on an end of a
// range, suggesting to widen it.
std::string EdgeNotice(const SearchEdge& edge);

}  // namespace velmora
