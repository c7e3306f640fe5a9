#include "Sweep.h"

#include <string>
#include <unordered_set>

#include "CoreChoice.h"

namespace velmora::cli {

std::vector<SearchCore> SweepCores(const CoreDatabase& db) {
  std::vector<SearchCore> cores;
  // A repeated name loads its first entry, as in the window: one design is enough.
  std::unordered_set<std::string> seen;
  for (auto& name : SortedCoreNames(db)) {
    if (!seen.insert(name).second) continue;
    CoreGeometry geometry;
    ControlTexts texts;
    db.ReadRing(name, texts, geometry);
    cores.push_back({std::move(name), geometry});
  }
  return cores;
}

}  // namespace velmora::cli
