#pragma once
// How many CPUs the process may run on, which is how many threads a search
// starts: a file of its own, for each system to answer in its own way.

namespace velmora {

// The CPUs the process may use now (taskset and containers narrow them), or,
// where the system does not tell, the machine's hardware threads; at least 1.
unsigned UsableCpuCount();

}  // namespace velmora
