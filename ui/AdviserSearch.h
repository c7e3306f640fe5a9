#pragma once
// The search the core adviser runs, replaceable in tests: presentation's
// search of the window's design, off the window's thread.

#include <atomic>
#include <cstddef>
#include <functional>
#include <stop_token>
#include <utility>
#include <vector>

#include "CoreDatabase.h"
#include "Search.h"

namespace velmora {

// Counts every design it has run in `progress` and returns what it has when
// `stop` is requested.
using AdviserSearch =
    std::function<SearchOutcome(const SearchPlan&, std::atomic<std::size_t>& progress, std::stop_token stop)>;

// The cores the adviser searches, read on its own thread, off the window's:
// `size` is what there is to read, which `read` counts as it goes; a stop
// request ends the reading soon, with the cores read so far.
struct AdviserCoreSource {
  std::size_t size = 0;
  std::function<std::vector<SearchCore>(std::atomic<std::size_t>& read, std::stop_token stop)> read;
};

// Each name of the main window's core list (the database's names, sorted)
// once, in its order, its first entry's ring read as selecting it reads it.
// `read` counts the bytes of the database's text read.
std::vector<SearchCore> AdviserCores(const CoreDatabase& db, std::atomic<std::size_t>* read = nullptr,
                                     std::stop_token stop = {});

// The search on the CPUs the process may use.
inline SearchOutcome RunAdviserSearch(const SearchPlan& plan, std::atomic<std::size_t>& progress,
                                      std::stop_token stop) {
  return RunSearch(plan, 0, std::move(stop), &progress);
}

}  // namespace velmora
