#pragma once
// What the core adviser asks of a search and what it gets back, without Qt:
// the main window's design calculated on every core × material × stack (×
// frequency × ripple when those are ranged), the designs that complete kept
// within the limits, the others counted by why they stopped.

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "Calculation.h"
#include "CoreGeometry.h"
#include "DesignInputs.h"
#include "Materials.h"
#include "Stops.h"

namespace velmora {

struct AdviserCore {
  std::string name;  // Windows-1251
  CoreGeometry geometry;
};

// from, from + step, ... up to `to` (a value within a millionth of a step of
// `to` still counts), each rounded to 9 decimals so that the texts written
// back into the window stay short.
struct SearchRange {
  double from = 0, to = 0, step = 0;

  std::vector<double> Values() const;
};

struct AdviserRequest {
  DesignInputs design;                         // texts as "Рассчитать!" reads them
  std::vector<AdviserCore> cores;              // in the window's list order
  std::vector<const CoreMaterial*> materials;  // in catalogue order
  int maxRings = 3;
  std::optional<SearchRange> frequency;  // kHz; else the design's F
  std::optional<SearchRange> ripple;     // %; else the design's Irip
  std::optional<double> maxDT;           // °C
  std::optional<double> maxOD;           // mm, of the wound ring
  std::optional<double> minMuRatio;      // %, µ/µi at the bias

  std::size_t Designs() const;
};

// One completed design. Units as in DesignResults; volume in cm³ (the wound
// ring's outer cylinder), muRatio in %.
struct AdviserRow {
  std::size_t core = 0, material = 0;  // indices into the request
  int rings = 0;
  double F = 0, ripple = 0;  // as the calculation used them
  int N = 0;
  double L = 0, L0 = 0, Bpk = 0, Bac = 0;
  int Ns = 0;
  double dw = 0, fill = 0, Jmax = 0, Pcore = 0, Pw = 0, Ptot = 0, dT = 0, ODw = 0, Hw = 0;
  double volume = 0;
  double muRatio = 0;
};

struct AdviserResult {
  std::vector<AdviserRow> rows;                       // within the limits, least total loss first
  std::size_t calculated = 0;                         // designs run, fewer than asked when cancelled
  std::array<std::size_t, kStopKindCount> stopped{};  // indexed by StopKind
  std::size_t beyondLimits = 0;                       // completed, but outside a limit

  std::size_t Completed() const { return rows.size() + beyondLimits; }
};

// A search: counts every design it has run in `progress` and returns what it
// has when `stop` is requested. The window runs it on a thread of its own.
using AdviserSearch =
    std::function<AdviserResult(const AdviserRequest&, std::atomic<std::size_t>& progress, std::stop_token stop)>;

// The search on today's calculation, one design after another.
AdviserResult RunAdviserSearch(const AdviserRequest& request, std::atomic<std::size_t>& progress, std::stop_token stop);

}  // namespace velmora
