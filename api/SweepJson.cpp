/*
 * Builds the ordered JSON of a finished sweep. It writes the plan's sizes, materials, ranges,
 * limits and calculation options, then the outcome's counts of completed, beyond-limit and stopped
 * designs, and then one object per shown row. Keys come out in the order they are written here,
 * because ordered_json keeps insertion order. Names stay in Windows-1251 in the plan and become
 * UTF-8 only where they are written. The least loss is found once by LeastOfRanking and handed to
 * every row, so each row's loss_over_least compares with the same value.
 */
#include "SweepJson.h"

#include "CalcOptions.h"
#include "Encoding.h"
#include "Stops.h"

namespace velmora::api {

namespace {

using nlohmann::ordered_json;

// r.core and r.material index the plan's cores and materials, so the row must come from this same
// plan. loss_over_least is null when no least loss is given, that is, when the ranking is not by a
// loss.
ordered_json RowJson(const SweepShown& sweep, const SearchRow& r, std::optional<double> least) {
  const SearchPlan& plan = sweep.plan;
  const auto over = [&]() -> ordered_json {
    if (!least) return nullptr;
    return LossOverLeast(r, sweep.sort, *least);
  };
  return {{"core", Utf8FromCp1251(plan.cores[r.core].name)},
          {"material", Utf8FromCp1251(plan.materials[r.material]->displayName)},
          {"rings", r.rings},
          {"F", r.F},
          {"ripple", r.ripple},
          {"ripple_reached", r.rippleReached},
          {"N", r.N},
          {"L", r.L},
          {"L0", r.L0},
          {"Lpk", r.Lpk},
          {"Lpk_ratio", r.LpkRatio},
          {"mu_ratio", r.muRatio},
          {"Bpk", r.Bpk},
          {"Bac", r.Bac},
          {"Ns", r.Ns},
          {"dw", r.dw},
          {"fill", r.fill},
          {"layers", r.layers},
          {"Jmax", r.Jmax},
          {"Pcore", r.Pcore},
          {"Pw", r.Pw},
          {"Pac", r.Pac},
          {"Ptot", r.Ptot},
          {"Psw", r.Psw},
          {"Pconv", r.Pconv},
          {"dT", r.dT},
          {"Tw", r.Tw},
          {"ODw", r.ODw},
          {"Hw", r.Hw},
          {"volume", r.volume},
          {"loss_over_least", over()}};
}

// An absent range is written as null, not left out, so the key is always present; "values" is the
// range's own Count().
ordered_json RangeJson(const std::optional<SearchRange>& range) {
  if (!range) return nullptr;
  return {{"from", range->from}, {"to", range->to}, {"step", range->step}, {"values", range->Count()}};
}

ordered_json LimitJson(const std::optional<double>& limit) {
  return limit ? ordered_json(*limit) : ordered_json(nullptr);
}

}  // namespace

// The least is taken over outcome.rows, not over the shown span. For a sort that RanksByLoss
// rejects there is none, and every row's loss_over_least is then null.
std::optional<double> LeastOfRanking(const SweepShown& sweep) {
  return RanksByLoss(sweep.sort) ? LeastLoss(sweep.outcome.rows, sweep.sort) : std::nullopt;
}

const char* SortName(RankBy sort) {
  switch (sort) {
    case RankBy::Ptot:
      return "Ptot";
    case RankBy::dT:
      return "dT";
    case RankBy::volume:
      return "volume";
    case RankBy::N:
      return "N";
    case RankBy::Pconv:
      return "Pconv";
  }
  // Reached only by a RankBy value outside the five cases above.
  return "";
}

ordered_json SweepJson(const SweepShown& sweep) {
  const SearchPlan& plan = sweep.plan;
  const SearchOutcome& outcome = sweep.outcome;
  ordered_json out;
  out["sort"] = SortName(sweep.sort);
  out["designs"] = plan.Designs();
  out["cores"] = plan.cores.size();
  ordered_json materials = ordered_json::array();
  for (const auto* m : plan.materials) materials.push_back(Utf8FromCp1251(m->displayName));
  out["materials"] = materials;
  out["max_rings"] = plan.maxRings;
  out["frequency"] = RangeJson(plan.frequency);
  out["ripple"] = RangeJson(plan.ripple);
  // These keys match the ones under "beyond" below, so each limit can be paired with the count of
  // designs it turned away.
  out["limits"] = {{"max_dT", LimitJson(plan.maxDT)},        {"max_od", LimitJson(plan.maxOD)},
                   {"min_mu", LimitJson(plan.minMuRatio)},   {"max_fill", LimitJson(plan.maxFill)},
                   {"min_lpk", LimitJson(plan.minLpkRatio)}, {"max_tw", LimitJson(plan.maxTw)},
                   {"iron_below_aging", plan.ironBelowAging}};
  out["band"] = LimitJson(sweep.band);
  const CalcOptions& options = plan.design.options;
  using namespace option_key;
  // The two switches are written as 1 or 0 rather than JSON true or false.
  out["options"] = {{kALtol, options.ALtol},
                    {kTa, options.Ta},
                    {kAcloss, options.acloss ? 1 : 0},
                    {kLossfit, options.lossfit ? 1 : 0},
                    {kTsw, options.tsw}};
  out["completed"] = outcome.Completed();
  out["beyond_limits"] = outcome.beyondLimits;
  // outcome.beyond is indexed by the SearchLimit value cast to a size_t.
  const auto beyond = [&](SearchLimit limit) { return outcome.beyond[static_cast<std::size_t>(limit)]; };
  out["beyond"] = {{"max_dT", beyond(SearchLimit::dT)},
                   {"max_od", beyond(SearchLimit::OD)},
                   {"min_mu", beyond(SearchLimit::muRatio)},
                   {"max_fill", beyond(SearchLimit::fill)},
                   {"min_lpk", beyond(SearchLimit::Lpk)},
                   {"max_tw", beyond(SearchLimit::Tw)},
                   {"iron_below_aging", beyond(SearchLimit::ironAging)}};
  // With --pareto this is the number of designs on the front; otherwise it is null.
  out["pareto_optimal"] = sweep.paretoOptimal ? ordered_json(*sweep.paretoOptimal) : ordered_json(nullptr);
  ordered_json stopped = ordered_json::object();
  // One key per entry of kStopKinds, each holding the outcome's count at that kind's index.
  for (const StopKindInfo& kind : kStopKinds)
    stopped[std::string(kind.name)] = outcome.stopped[static_cast<std::size_t>(kind.kind)];
  out["stopped"] = stopped;
  const std::optional<double> least = LeastOfRanking(sweep);
  ordered_json rows = ordered_json::array();
  for (const auto& row : sweep.rows) rows.push_back(RowJson(sweep, row, least));
  ordered_json edges = ordered_json::array();
  // Only the first shown row is checked, for lying on an end of the frequency or ripple range.
  // With no rows the array stays empty.
  if (!sweep.rows.empty())
    for (const SearchEdge& edge : EdgesOf(plan, sweep.rows.front()))
      edges.push_back({{"range", edge.range == SearchEdge::Range::frequency ? "frequency" : "ripple"},
                       {"end", edge.end == SearchEdge::End::lower ? "lower" : "upper"},
                       {"value", edge.value}});
  out["first_row_on_edge"] = edges;
  out["rows"] = rows;
  return out;
}

}  // namespace velmora::api
