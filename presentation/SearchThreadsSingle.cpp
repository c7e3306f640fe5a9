// The search without threads, for a platform that has none: the calling
// thread calculates every design, as one thread of the threaded form would.

#include "Search.h"

namespace velmora {

class SearchThreads::Pool {};

SearchThreads::SearchThreads(unsigned /*threads*/) {}

SearchThreads::~SearchThreads() = default;

unsigned SearchThreads::Count() const {
  return 1;
}

void SearchThreads::Together(void (*work)(Job&, unsigned), Job& job) {
  work(job, 0);
}

}  // namespace velmora
