#pragma once
// The core search: one design calculated silently on every core × material ×
// stack of rings, each from fresh inputs, spread over the machine's cores.

#include <array>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CoreDatabase.h"
#include "DesignInputs.h"
#include "Materials.h"
#include "Options.h"
#include "Presentation.h"

namespace velmora::cli {

struct SweepCore {
  std::string name;  // Windows-1251
  CoreGeometry geometry;
};

struct SweepPlan {
  DesignInputs design;                         // every design starts from a copy of it
  std::vector<SweepCore> cores;                // in the window's list order
  std::vector<const CoreMaterial*> materials;  // in catalogue order
  int maxRings = 3;

  std::size_t Designs() const { return cores.size() * materials.size() * static_cast<std::size_t>(maxRings); }
};

// What a ranking shows of one completed design. Units as in DesignResults;
// volume in cm³.
struct SweepRow {
  std::size_t core = 0, material = 0;  // indices into the plan
  int rings = 0;
  int N = 0;
  double L = 0, L0 = 0, Bpk = 0, Bac = 0;
  int Ns = 0;
  double dw = 0, fill = 0, Jmax = 0, Pcore = 0, Pw = 0, Ptot = 0, dT = 0, ODw = 0, Hw = 0;
  double volume = 0;  // the wound ring's outer cylinder

  bool operator==(const SweepRow&) const = default;
};

inline constexpr std::size_t kStopKinds = 5;

struct SweepOutcome {
  std::vector<SweepRow> completed;                // in the plan's order
  std::array<std::size_t, kStopKinds> stopped{};  // indexed by StopKind
};

// Every database name once, in the window's list order, with its ring data
// read as the window reads them.
std::vector<SweepCore> SweepCores(const CoreDatabase& db);

// The catalogue rows whose display names contain one of `parts` (Windows-1251,
// ignoring case); every row when `parts` is empty.
std::vector<const CoreMaterial*> SweepMaterials(const std::vector<std::string>& parts);

// Threads for one sweep, started before its plan is known: a new thread can
// take milliseconds to get going, which reading the design and the database
// then hides.
class SweepThreads {
 public:
  // `threads` in all, the caller's included (0: one per hardware thread).
  explicit SweepThreads(unsigned threads = 0);
  ~SweepThreads();
  SweepThreads(const SweepThreads&) = delete;
  SweepThreads& operator=(const SweepThreads&) = delete;

  // Calculates every design of the plan; once per object. The outcome does
  // not depend on the number of threads.
  SweepOutcome Run(const SweepPlan& plan);

 private:
  struct Job;
  void Help();

  std::mutex mutex_;
  std::condition_variable wake_;
  Job* job_ = nullptr;
  bool closed_ = false;
  std::vector<std::jthread> helpers_;
};

// SweepThreads(threads).Run(plan).
SweepOutcome RunSweep(const SweepPlan& plan, unsigned threads = 0);

// Smallest key first, NaN last; equal keys in the plan's order (core, material,
// rings).
void RankRows(std::vector<SweepRow>& rows, SweepSort sort);

}  // namespace velmora::cli
