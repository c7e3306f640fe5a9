#pragma once
// The JSON of a sweep, as velmora-calc --sweep --json writes it.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>

#include "Search.h"

namespace velmora::api {

// A finished sweep and what of it is printed.
struct SweepShown {
  const SearchPlan& plan;
  const SearchOutcome& outcome;
  std::span<const SearchRow> rows;  // ranked, the head of the ranking
  RankBy sort;
  std::optional<double> band;                // %: near-equal losses ranked by wound volume
  std::optional<std::size_t> paretoOptimal;  // with --pareto: the designs on the front, which rows are from
};

// The least loss of a ranking by a loss, which a row's Δ compares with;
// none for another ranking, whose head need not hold it.
std::optional<double> LeastOfRanking(const SweepShown& sweep);

// sort, designs, cores, materials, max_rings, frequency, ripple, limits,
// completed, beyond_limits, pareto_optimal, stopped (by kind), rows (each
// with its F and ripple).
nlohmann::ordered_json SweepJson(const SweepShown& sweep);

const char* SortName(RankBy sort);

}  // namespace velmora::api
