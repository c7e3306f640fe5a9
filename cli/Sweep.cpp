#include "Sweep.h"

#include <string>

#include "CoreRecords.h"

namespace velmora::cli {

std::vector<SearchCore> SweepCores(const CoreDatabase& db) {
  const CoreRecords records(db);
  std::vector<SearchCore> cores;
  // A repeated name loads its first entry, as in the window: one design is enough.
  const std::vector<std::size_t> order = records.ListOrder(true);
  cores.reserve(order.size());
  for (const std::size_t at : order) cores.push_back({std::string(records.All()[at].name), records.All()[at].Ring()});
  return cores;
}

}  // namespace velmora::cli
