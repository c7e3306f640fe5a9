#include "UsableCpus.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <cerrno>
#include <thread>

namespace velmora {

unsigned UsableCpuCount() {
#ifdef __linux__
  // The mask must hold every CPU the system has: sched_getaffinity refuses a
  // smaller one, so it grows until it is taken.
  for (int cpus = CPU_SETSIZE; cpus <= (1 << 20); cpus *= 2) {
    cpu_set_t* set = CPU_ALLOC(static_cast<unsigned>(cpus));
    if (set == nullptr) break;
    const std::size_t size = CPU_ALLOC_SIZE(static_cast<unsigned>(cpus));
    CPU_ZERO_S(size, set);
    const bool told = ::sched_getaffinity(0, size, set) == 0;
    const int failure = errno;
    const int count = told ? CPU_COUNT_S(size, set) : 0;
    CPU_FREE(set);
    if (count > 0) return static_cast<unsigned>(count);
    if (told || failure != EINVAL) break;
  }
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace velmora
