#pragma once
// A sweep as velmora-calc asks for it: every core × material × stack of the
// database (× frequency × ripple) calculated for one design and ranked, with
// the checks and messages of the command line, on the design and database
// read through storage as a RunRequest names them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "CoreDatabase.h"
#include "RunRequest.h"
#include "Search.h"
#include "SweepJson.h"

namespace velmora::api {

struct SweepOptions {
  std::vector<std::string> materials;  // parts of display names (UTF-8); empty: all
  int maxRings = 3;
  std::optional<SearchRange> frequency;  // kHz
  std::optional<SearchRange> ripple;     // %
  // The limits; none: off.
  std::optional<double> maxDT, maxOD, minMu = 50, maxFill = 0.40, minLpk, maxTw = 120;
  bool ironBelowAging = true;
  std::optional<double> band = kDefaultBand;  // %: near-equal losses ranked by wound volume
  bool pareto = false;
  RankBy sort = RankBy::Ptot;
  int top = 20;  // 0: every completed design
};

// A finished sweep: its plan, what it found and the head of the ranking.
struct Sweep {
  SearchPlan plan;
  SearchOutcome outcome;
  std::vector<SearchRow> ranked;
  RankBy sort = RankBy::Ptot;
  std::optional<double> band;
  std::optional<std::size_t> paretoOptimal;

  SweepShown Shown() const { return {plan, outcome, ranked, sort, band, paretoOptimal}; }
};

// SearchCsv of the shown rows, in UTF-8, as velmora-calc --sweep --csv
// prints it.
std::string SweepCsv(const SweepShown& sweep);

// Every database name once, in the window's list order, with its ring data
// read as the window reads them.
std::vector<SearchCore> SweepCores(const CoreDatabase& db);

// The sweep of `options` on the design and database `request` names (its
// core and rings are not taken: the sweep goes over them all) on `threads`.
// The database's warnings go to `warnings`. On failure: the reason (UTF-8).
std::variant<Sweep, std::string> RunSweep(const RunRequest& request, const SweepOptions& options,
                                          SearchThreads& threads, std::vector<std::string>& warnings);

// "a,,b," gives {"a", "b"}: the comma-separated parts of a list, without the
// empty ones, which would match every material.
std::vector<std::string> SplitList(const std::string& text);

// The whole text as a number with a decimal point, whatever the locale. A
// number too large for a double is an infinity, one too small 0 (the sign
// does not matter here).
std::optional<double> ParseNumber(std::string_view text);

// FROM:TO:STEP, or what is wrong with it.
std::variant<SearchRange, std::string> ParseRange(const std::string& text);

// A limit's text: a number above zero, or "off" (none). Else what is wrong
// with it.
std::variant<std::optional<double>, std::string> ParseLimit(const std::string& text);

}  // namespace velmora::api
