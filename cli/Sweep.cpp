#include "Sweep.h"

#include <string>
#include <unordered_set>

#include "CoreChoice.h"

namespace velmora::cli {

std::vector<SearchCore> SweepCores(const CoreDatabase& db) {
  std::vector<SearchCore> cores;
  // A repeated name loads its first entry, as in the window: one design is enough.
  std::unordered_set<std::string> seen;
  const CoreDatabase::Index index(db);  // a lookup on the whole text per core is quadratic
  auto names = SortedCoreNames(db);
  seen.reserve(names.size());
  for (auto& name : names) {
    if (!seen.insert(name).second) continue;
    CoreGeometry geometry;
    ControlTexts texts;
    index.ReadRing(name, texts, geometry);
    cores.push_back({std::move(name), geometry});
  }
  return cores;
}

}  // namespace velmora::cli
