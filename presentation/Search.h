#pragma once
// The core search: one design calculated silently on every core × material ×
// stack of rings, on numbers, spread over the machine's cores, and the
// ranking of the designs that complete.

#include <array>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Calculation.h"
#include "Materials.h"
#include "Stops.h"

namespace velmora {

struct SearchCore {
  std::string name;  // Windows-1251
  CoreGeometry geometry;
};

struct SearchPlan {
  Design design;                               // its rings are replaced by each stack
  std::vector<SearchCore> cores;               // in the window's list order
  std::vector<const CoreMaterial*> materials;  // rows of the catalogue, in its order
  int maxRings = 3;

  std::size_t Designs() const { return cores.size() * materials.size() * static_cast<std::size_t>(maxRings); }
};

// What a ranking shows of one completed design. Units as in DesignResults;
// volume in cm³.
struct SearchRow {
  std::size_t core = 0, material = 0;  // indices into the plan
  int rings = 0;
  int N = 0;
  double L = 0, L0 = 0, Bpk = 0, Bac = 0;
  int Ns = 0;
  double dw = 0, fill = 0, Jmax = 0, Pcore = 0, Pw = 0, Ptot = 0, dT = 0, ODw = 0, Hw = 0;
  double volume = 0;  // the wound ring's outer cylinder

  bool operator==(const SearchRow&) const = default;
};

struct SearchOutcome {
  std::vector<SearchRow> completed;                   // in the plan's order
  std::array<std::size_t, kStopKindCount> stopped{};  // by StopKind
};

// The catalogue rows whose display names contain one of `parts` (Windows-1251,
// ignoring case); every row when `parts` is empty.
std::vector<const CoreMaterial*> MaterialsMatching(const std::vector<std::string>& parts);

// Threads for one search, started before its plan is known: a new thread can
// take milliseconds to get going, which reading the design and the database
// then hides.
class SearchThreads {
 public:
  // `threads` in all, the caller's included (0: one per hardware thread).
  explicit SearchThreads(unsigned threads = 0);
  ~SearchThreads();
  SearchThreads(const SearchThreads&) = delete;
  SearchThreads& operator=(const SearchThreads&) = delete;

  // Calculates every design of the plan; once per object. The outcome does
  // not depend on the number of threads.
  SearchOutcome Run(const SearchPlan& plan);

 private:
  struct Job;
  void Help();

  std::mutex mutex_;
  std::condition_variable wake_;
  Job* job_ = nullptr;
  bool closed_ = false;
  std::vector<std::jthread> helpers_;
};

// SearchThreads(threads).Run(plan).
SearchOutcome RunSearch(const SearchPlan& plan, unsigned threads = 0);

// The order of a ranking: every key ranks the smallest first.
enum class RankBy { Ptot, dT, volume, N };

// Smallest key first, NaN last; equal keys in the plan's order (core, material,
// rings).
void RankRows(std::vector<SearchRow>& rows, RankBy key);

}  // namespace velmora
