/*
 * Holds the fixed table of fourteen powder-core materials and answers lookups on it. FindMaterial
 * picks a row by finding its key inside a name. CurrentKoolMuLoss and MakersALTolerance derive
 * per-row data from a row's matchKey and family, and IsIronPowder tests a name directly. All
 * tables are constexpr arrays in an anonymous namespace, so every pointer and span handed out
 * refers to static storage and stays valid for the whole run.
 */
#include "Materials.h"

#include <utility>

#include "Cp1251.h"

namespace velmora {
namespace {

using enum LossFamily;

// Roll-off c0..c9 at 0, 100, 200, 400, ... 25600 A/m; a 0 ends the usable
// range. Power-law rows use k0..k2 only.
constexpr std::array<CoreMaterial, 14> kCatalogue = {{
    {"-8 желтый-красный MicroMetals"_w,
     "-8"_w,
     ironPowder,
     35,
     {1, 1, 1, 1, 0.994, 0.98, 0.934, 0.825, 0.634, 0.428},
     {0.0019, 0.12619, 0.22607, 0.5}},
    {"-18 зеленый-красный MicroMetals"_w,
     "-18"_w,
     ironPowder,
     55,
     {1, 1, 0.999, 0.996, 0.983, 0.938, 0.8, 0.57, 0.361, 0.238},
     {0.0008, 0.10726, 0.22607, 3.1}},
    {"-26 желтый-белый MicroMetals"_w,
     "-26"_w,
     ironPowder,
     75,
     {1, 1, 0.996, 0.981, 0.936, 0.81, 0.586, 0.356, 0.2, 0.115},
     {0.001, 0.0694, 0.47726, 19}},
    {"-45 черный-черный MicroMetals"_w,
     "-45"_w,
     ironPowder,
     100,
     {1, 0.998, 0.993, 0.976, 0.919, 0.768, 0.534, 0.321, 0.183, 0.1},
     {0.0012, 0.08202, 0.60285, 12}},
    {"-52 зеленый-голубой MicroMetals"_w,
     "-52"_w,
     ironPowder,
     75,
     {1, 1, 0.998, 0.993, 0.949, 0.86, 0.666, 0.433, 0.251, 0.143},
     {0.001, 0.0694, 0.5275, 6.9}},
    {"26u Kool Mu Magnetics"_w,
     "26u Kool Mu"_w,
     powerLaw,
     26,
     {1, 0.999, 0.998, 0.995, 0.99, 0.975, 0.941, 0.856, 0.659, 0.35},
     {120, 2.09, 1.46, 0}},
    {"40u Kool Mu Magnetics"_w,
     "40u Kool Mu"_w,
     powerLaw,
     40,
     {1, 0.995, 0.994, 0.988, 0.974, 0.948, 0.884, 0.733, 0.453, 0.183},
     {120, 2.09, 1.46, 0}},
    {"60u Kool Mu Magnetics"_w,
     "60u Kool Mu"_w,
     powerLaw,
     60,
     {1, 0.993, 0.987, 0.98, 0.959, 0.906, 0.794, 0.558, 0.305, 0.122},
     {193, 2.01, 1.29, 0}},
    {"75u Kool Mu Magnetics"_w,
     "75u Kool Mu"_w,
     powerLaw,
     75,
     {1, 0.991, 0.985, 0.973, 0.941, 0.875, 0.718, 0.429, 0.244, 0},
     {193, 2.01, 1.29, 0}},
    {"90u Kool Mu Magnetics"_w,
     "90u Kool Mu"_w,
     powerLaw,
     90,
     {1, 0.989, 0.982, 0.965, 0.923, 0.834, 0.649, 0.354, 0.203, 0},
     {193, 2.01, 1.29, 0}},
    {"125u Kool Mu Magnetics"_w,
     "125u Kool Mu"_w,
     powerLaw,
     125,
     {1, 0.985, 0.978, 0.954, 0.898, 0.756, 0.505, 0.27, 0.146, 0},
     {91.58, 2.2, 1.63, 0}},
    {"МП60 Россия"_w,
     "МП60"_w,
     powerLaw,
     60,
     {1, 0.99, 0.983, 0.97, 0.947, 0.927, 0.853, 0.596, 0, 0},
     {215, 1.13, 1, 0}},
    {"МП100 Россия"_w,
     "МП100"_w,
     powerLaw,
     100,
     {1, 0.987, 0.977, 0.957, 0.924, 0.87, 0.753, 0.312, 0, 0},
     {215, 1.13, 1, 0}},
    {"МП140 Россия"_w,
     "МП140"_w,
     powerLaw,
     140,
     {1, 0.975, 0.967, 0.933, 0.833, 0.81, 0.64, 0.228, 0, 0},
     {215, 1.13, 1, 0}},
}};

// The maker's current Kool Mu core-loss fit (Magnetics, Kool Mu core loss
// density curves of its present catalogue): one exponent pair for every
// permeability, the 26µ and 40µ grades a little lossier.
constexpr PowerLawLoss kKoolMuLowMu{52.36, 1.988, 1.541};
// Shared by the four higher-permeability entries below, while kKoolMuLowMu serves the two lower
// ones. Both constants carry the same exponents and differ only in k.
constexpr PowerLawLoss kKoolMu{44.30, 1.988, 1.541};
// Keyed by exact matchKey, not by substring. The values point at the two constants above, so a
// pointer a caller gets from the table stays valid.
constexpr std::array<std::pair<std::string_view, const PowerLawLoss*>, 6> kCurrentKoolMuLoss = {{
    {"26u Kool Mu", &kKoolMuLowMu},
    {"40u Kool Mu", &kKoolMuLowMu},
    {"60u Kool Mu", &kKoolMu},
    {"75u Kool Mu", &kKoolMu},
    {"90u Kool Mu", &kKoolMu},
    {"125u Kool Mu", &kKoolMu},
}};

// The iron-powder test looks at the name itself, not at the row it finds.
constexpr std::array<std::string_view, 5> kIronPowderKeys = {"-8", "-18", "-26", "-45", "-52"};

}  // namespace

// A view of the constexpr array, valid for the program's lifetime, with nothing copied.
std::span<const CoreMaterial> MaterialCatalogue() {
  return kCatalogue;
}

// Linear scan in catalogue order, so when a name contains several keys the earliest row wins. For
// example, a name containing "-45" returns the fourth row.
const CoreMaterial* FindMaterial(std::string_view name) {
  for (const CoreMaterial& row : kCatalogue)
    if (name.find(row.matchKey) != std::string_view::npos) return &row;
  return nullptr;
}

// Compares the whole key with ==, so only a row whose matchKey equals one of the six table keys
// gets a fit. Every other row, including each iron-powder row, gives nullptr.
const PowerLawLoss* CurrentKoolMuLoss(const CoreMaterial& row) {
  for (const auto& [key, fit] : kCurrentKoolMuLoss)
    if (row.matchKey == key) return fit;
  return nullptr;
}

double MakersALTolerance(const CoreMaterial& row) {
  // Family is tested first, so an iron-powder row gets 10 whatever its key. A power-law row gets 8
  // when it has a current fit and 0 otherwise.
  if (row.family == ironPowder) return 10;
  return CurrentKoolMuLoss(row) ? 8 : 0;
}

// Independent of FindMaterial: it scans only kIronPowderKeys, so the answer does not depend on
// which row, if any, the name would select.
bool IsIronPowder(std::string_view name) {
  for (std::string_view key : kIronPowderKeys)
    if (name.find(key) != std::string_view::npos) return true;
  return false;
}

}  // namespace velmora
