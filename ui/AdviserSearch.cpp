// The adviser's search on today's calculation path: each design silently
// from a fresh copy of the window's inputs, as velmora-calc's sweep does.

#include "AdviserSearch.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "Formulas.h"
#include "NumberText.h"
#include "Presentation.h"

namespace velmora {

namespace {

// A row passes unless a limit the request sets is exceeded, so an unset limit never rejects;
// because comparisons with NaN are false, a NaN temperature rise, diameter or ratio also passes.
// Example: maxDT 40 and dT 45 rejects the row.
bool WithinLimits(const AdviserRequest& request, const AdviserRow& row) {
  return !(request.maxDT && row.dT > *request.maxDT) && !(request.maxOD && row.ODw > *request.maxOD) &&
         !(request.minMuRatio && row.muRatio < *request.minMuRatio);
}

// One design: the window's inputs with this core, material, stack, frequency
// and ripple. The row when it completes, else how it stopped.
std::variant<AdviserRow, StopKind> CalculateDesign(const AdviserRequest& request, std::size_t core,
                                                   std::size_t material, int rings, const std::string& F,
                                                   const std::string& ripple) {
  // Each design starts from its own copy of the request's inputs, with only the frequency and
  // ripple texts replaced before conversion; the ring count is set afterwards, so it overrides
  // whatever the inputs' text gave.
  DesignInputs inputs = request.design;
  inputs.F = F;
  inputs.Irip = ripple;
  Design design = ConvertInputs(inputs);
  design.rings = rings;
  const MaterialCurve& curve = CatalogueCurve(*request.materials[material]);
  const Calculation calc = Calculate(design, request.cores[core].geometry, curve);
  // A calculation that does not complete yields only its stop kind, which the caller counts.
  if (!calc.Completed()) return KindOf(calc.stop);
  const DesignResults& r = calc.results;
  // muRatio is the working permeability as a percentage of the curve's initial permeability.
  return AdviserRow{.core = core,
                    .material = material,
                    .rings = rings,
                    .F = design.F,
                    .ripple = LimitedRipple(design.Irip),
                    .N = r.N,
                    .L = r.L,
                    .L0 = r.L0,
                    .Bpk = r.Bpk,
                    .Bac = r.Bac,
                    .Ns = r.Ns,
                    .dw = r.dw,
                    .fill = r.fill,
                    .Jmax = r.Jmax,
                    .Pcore = r.Pcore,
                    .Pw = r.Pw,
                    .Ptot = r.Ptot,
                    .dT = r.dT,
                    .ODw = r.ODw,
                    .Hw = r.Hw,
                    .volume = WoundVolume(r.ODw, r.Hw),
                    .muRatio = r.mu / curve.Row().mu_i * 100};
}

// The texts a ranged input takes, or the window's own text.
std::vector<std::string> InputTexts(const std::optional<SearchRange>& range, const std::string& own) {
  // Without a range the input keeps the window's own text, so the loops run it exactly once.
  if (!range) return {own};
  std::vector<std::string> texts;
  // Values go back as round-trip text because each design converts its inputs from text, as the
  // window does.
  for (const double v : range->Values()) texts.push_back(FormatRoundTrip(v));
  return texts;
}

}  // namespace

std::vector<double> SearchRange::Values() const {
  std::vector<double> values;
  // A non-positive or NaN step, a reversed range or a non-finite end gives no values, and so no
  // designs.
  if (!(step > 0) || !(to >= from) || !std::isfinite(from) || !std::isfinite(to)) return values;
  // The 1e-6 lets a quotient just under a whole number count as that number. Example: from 10 to
  // 20 by 2.5 gives floor(4) + 1 = 5 values.
  const double count = std::floor((to - from) / step + 1e-6) + 1;
  // Each value is computed from i rather than accumulated, then rounded to 1e-9, so 10, 12.5, 15,
  // 17.5, 20 carry no drift from repeated addition.
  for (double i = 0; i < count; ++i) values.push_back(std::round((from + i * step) * 1e9) / 1e9);
  return values;
}

// The product of the loop sizes RunAdviserSearch runs; a negative maxRings counts as zero, and an
// empty range makes the total zero, as it makes the loops run nothing.
std::size_t AdviserRequest::Designs() const {
  const std::size_t frequencies = frequency ? frequency->Values().size() : 1;
  const std::size_t ripples = ripple ? ripple->Values().size() : 1;
  return cores.size() * materials.size() * static_cast<std::size_t>(std::max(maxRings, 0)) * frequencies * ripples;
}

AdviserResult RunAdviserSearch(const AdviserRequest& request, std::atomic<std::size_t>& progress,
                               std::stop_token stop) {
  const std::vector<std::string> frequencies = InputTexts(request.frequency, request.design.F);
  const std::vector<std::string> ripples = InputTexts(request.ripple, request.design.Irip);
  AdviserResult result;
  // Every design is counted in calculated and in progress; a relaxed increment is used because the
  // counter is only read for display. Each design then lands in exactly one of stopped (by kind),
  // rows or beyondLimits.
  auto run = [&](std::size_t core, std::size_t material, int rings, const std::string& F, const std::string& ripple) {
    const auto design = CalculateDesign(request, core, material, rings, F, ripple);
    ++result.calculated;
    progress.fetch_add(1, std::memory_order_relaxed);
    if (const auto* stopped = std::get_if<StopKind>(&design))
      ++result.stopped[static_cast<std::size_t>(*stopped)];
    else if (const auto& row = std::get<AdviserRow>(design); WithinLimits(request, row))
      result.rows.push_back(row);
    else
      ++result.beyondLimits;
  };
  // Cores outermost, ripples innermost; a stop keeps what has been found.
  [&] {
    // The loops sit in a lambda so that one return leaves all five at once when a stop is
    // requested; the check comes before each design, and the sort below still runs on the rows
    // found.
    for (std::size_t core = 0; core < request.cores.size(); ++core)
      for (std::size_t material = 0; material < request.materials.size(); ++material)
        for (int rings = 1; rings <= request.maxRings; ++rings)
          for (const std::string& F : frequencies)
            for (const std::string& ripple : ripples) {
              if (stop.stop_requested()) return;
              run(core, material, rings, F, ripple);
            }
  }();
  // Least total loss first, NaN last; ties keep the order of calculation.
  std::stable_sort(result.rows.begin(), result.rows.end(), [](const AdviserRow& a, const AdviserRow& b) {
    // When exactly one Ptot is NaN, the other row comes first; otherwise the plain less-than keeps
    // the order stable_sort needs.
    if (std::isnan(a.Ptot) != std::isnan(b.Ptot)) return std::isnan(b.Ptot);
    return a.Ptot < b.Ptot;
  });
  return result;
}

}  // namespace velmora
