#pragma once
// The outputs of velmora-calc --sweep: the terminal table, CSV and JSON.

#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "Sweep.h"

namespace velmora::cli {

// UTF-8: the ranked rows as an aligned table with Russian headings and
// units, then the counts of the summary.
std::string SweepTable(const SweepPlan& plan, const SweepOutcome& outcome, std::span<const SweepRow> shown,
                       SweepSort sort);

// UTF-8: how many designs were calculated, completed and shown, and how many
// stopped, by kind.
std::string SweepSummary(const SweepPlan& plan, const SweepOutcome& outcome, std::size_t shown, SweepSort sort);

// UTF-8 CSV: a header row of the JSON member names, then one row per design,
// numbers written to read back exactly.
std::string SweepCsv(const SweepPlan& plan, std::span<const SweepRow> shown);

// sort, designs, completed, stopped (by kind), rows.
nlohmann::ordered_json SweepJson(const SweepPlan& plan, const SweepOutcome& outcome, std::span<const SweepRow> shown,
                                 SweepSort sort);

const char* SortName(SweepSort sort);

}  // namespace velmora::cli
