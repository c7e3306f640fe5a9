#include "CoreChoice.h"

#include <algorithm>

#include "NumberText.h"
#include "TextCompare.h"

namespace velmora::cli {

std::vector<std::string> SortedCoreNames(const CoreDatabase& db) {
  auto names = db.EntryNames();
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return CompareIgnoringCase(a, b) < 0; });
  return names;
}

std::optional<std::size_t> ChooseCore(const std::vector<std::string>& sorted, std::string_view wanted) {
  for (std::size_t i = 0; i < sorted.size(); ++i)
    if (StartsWithIgnoringCase(sorted[i], wanted)) return i;
  // The window falls back to index 6, not 0.
  constexpr std::size_t kFallback = 6;
  if (kFallback < sorted.size()) return kFallback;
  return std::nullopt;
}

CoreData ReadCoreData(const CoreDatabase& db, std::string_view name) {
  CoreData data;
  struct Field {
    const char* key;
    int control;
    double CoreGeometry::*value;
  };
  static constexpr Field kFields[] = {
      {"OD", ctl::kOD, &CoreGeometry::OD}, {"ID", ctl::kID, &CoreGeometry::ID}, {"H", ctl::kH, &CoreGeometry::H},
      {"Ae", ctl::kAe, &CoreGeometry::Ae}, {"le", ctl::kLe, &CoreGeometry::le},
  };
  for (const auto& f : kFields) {
    std::string text = db.Value(name, f.key);
    ReplaceCommas(text);
    data.geometry.*f.value = ParseLeadingDouble(text);
    data.fieldTexts[f.control] = std::move(text);
  }
  return data;
}

}  // namespace velmora::cli
