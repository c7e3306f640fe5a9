#pragma once
// The outputs of velmora-calc --sweep: the terminal table, CSV and JSON.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>

#include "Search.h"

namespace velmora::cli {

// A finished sweep and what of it is printed.
struct SweepShown {
  const SearchPlan& plan;
  const SearchOutcome& outcome;
  std::span<const SearchRow> rows;  // ranked, the head of the ranking
  RankBy sort;
  std::optional<double> band;                // %: near-equal losses ranked by wound volume
  std::optional<std::size_t> paretoOptimal;  // with --pareto: the designs on the front, which rows are from
};

// UTF-8: the ranked rows as an aligned table with Russian headings and
// units, then the counts of the summary. F and the ripple have columns when
// the plan ranges them.
std::string SweepTable(const SweepShown& sweep);

// UTF-8: how many designs were calculated, completed and shown, how many
// completed beyond the limits or are Pareto-optimal when asked, and how many
// stopped, by kind.
std::string SweepSummary(const SweepShown& sweep);

// SearchCsv of the shown rows, in UTF-8.
std::string SweepCsv(const SweepShown& sweep);

// sort, designs, cores, materials, max_rings, frequency, ripple, limits,
// completed, beyond_limits, pareto_optimal, stopped (by kind), rows (each
// with its F and ripple).
nlohmann::ordered_json SweepJson(const SweepShown& sweep);

const char* SortName(RankBy sort);

}  // namespace velmora::cli
