#pragma once
// The search the core adviser runs, replaceable in tests: presentation's
// search of the window's design, off the window's thread.

#include <atomic>
#include <cstddef>
#include <functional>
#include <stop_token>
#include <utility>

#include "Search.h"

namespace velmora {

// Counts every design it has run in `progress` and returns what it has when
// `stop` is requested.
using AdviserSearch =
    std::function<SearchOutcome(const SearchPlan&, std::atomic<std::size_t>& progress, std::stop_token stop)>;

// The search on the machine's threads.
inline SearchOutcome RunAdviserSearch(const SearchPlan& plan, std::atomic<std::size_t>& progress,
                                      std::stop_token stop) {
  return RunSearch(plan, 0, std::move(stop), &progress);
}

}  // namespace velmora
