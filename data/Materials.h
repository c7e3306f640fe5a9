#pragma once
// The built-in catalogue of the fourteen powder-core materials.

#include <array>
#include <span>
#include <string_view>

namespace velmora {

enum class LossFamily { ironPowder, powerLaw };

struct CoreMaterial {
  std::string_view displayName;  // Windows-1251
  std::string_view matchKey;     // Windows-1251
  LossFamily family = LossFamily::ironPowder;
  double mu_i = 0;                   // initial relative permeability
  std::array<double, 10> rolloff{};  // c0..c9 at 0, 100, 200, ... 25600 A/m; 0 ends the range
  std::array<double, 4> k{};         // loss coefficients k0..k3
};

// A core-loss fit Pv = k·B^b·F^f in mW/cm³, B the peak AC flux density in T
// (half the peak-to-peak swing), F in kHz.
struct PowerLawLoss {
  double k = 0, b = 0, f = 0;
};

// The rows in catalogue order (the order of the material list).
std::span<const CoreMaterial> MaterialCatalogue();

// The first row whose matchKey occurs in the name (case-sensitive), or nullptr.
const CoreMaterial* FindMaterial(std::string_view name);

// The maker's current loss data for a Kool Mu row of the catalogue, which
// replaced the fit the row's k0..k2 hold; nullptr for every other row (the
// iron-powder rows hold their maker's data already, and МП has none newer).
const PowerLawLoss* CurrentKoolMuLoss(const CoreMaterial& row);

// %, the AL tolerance the maker publishes for the row: 8 for Kool Mu, 10 for
// iron powder; 0 for МП, whose tolerance the user sets.
double MakersALTolerance(const CoreMaterial& row);

// True when the name contains "-8", "-18", "-26", "-45" or "-52".
bool IsIronPowder(std::string_view name);

}  // namespace velmora
