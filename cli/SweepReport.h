#pragma once
// The outputs of velmora-calc --sweep for the terminal: the table and CSV
// (its JSON is api's SweepJson).

#include <string>

#include "SweepJson.h"

namespace velmora::cli {

using api::SweepShown;

// UTF-8: the ranked rows as an aligned table with Russian headings and
// units, then the counts of the summary. F and the ripple have columns when
// the plan ranges them.
std::string SweepTable(const SweepShown& sweep);

// UTF-8: how many designs were calculated, completed and shown, how many
// completed beyond the limits or are Pareto-optimal when asked, and how many
// stopped, by kind.
std::string SweepSummary(const SweepShown& sweep);

}  // namespace velmora::cli
