#pragma once
// The search the core adviser runs, replaceable in tests: presentation's
// search of the window's design, off the window's thread.

#include <atomic>
#include <cstddef>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "CoreDatabase.h"
#include "Search.h"

namespace velmora {

// Counts every design it has run in `progress` and returns what it has when
// `stop` is requested.
using AdviserSearch =
    std::function<SearchOutcome(const SearchPlan&, std::atomic<std::size_t>& progress, std::stop_token stop)>;

// The cores the adviser searches: each of `names` (the main window's list, in
// its order) once, its first entry's ring read as selecting it reads it.
std::vector<SearchCore> AdviserCores(std::span<const std::string> names, const CoreDatabase& db);

// The search on the machine's threads.
inline SearchOutcome RunAdviserSearch(const SearchPlan& plan, std::atomic<std::size_t>& progress,
                                      std::stop_token stop) {
  return RunSearch(plan, 0, std::move(stop), &progress);
}

}  // namespace velmora
