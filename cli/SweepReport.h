#pragma once
// The outputs of velmora-calc --sweep: the terminal table, CSV and JSON.

#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "Search.h"

namespace velmora::cli {

// UTF-8: the ranked rows as an aligned table with Russian headings and
// units, then the counts of the summary.
std::string SweepTable(const SearchPlan& plan, const SearchOutcome& outcome, std::span<const SearchRow> shown,
                       RankBy sort);

// UTF-8: how many designs were calculated, completed and shown, and how many
// stopped, by kind.
std::string SweepSummary(const SearchPlan& plan, const SearchOutcome& outcome, std::size_t shown, RankBy sort);

// UTF-8 CSV: a header row of the JSON member names, then one row per design,
// numbers written to read back exactly.
std::string SweepCsv(const SearchPlan& plan, std::span<const SearchRow> shown);

// sort, designs, completed, stopped (by kind), rows.
nlohmann::ordered_json SweepJson(const SearchPlan& plan, const SearchOutcome& outcome, std::span<const SearchRow> shown,
                                 RankBy sort);

const char* SortName(RankBy sort);

}  // namespace velmora::cli
