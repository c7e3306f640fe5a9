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

// The rows in catalogue order (the order of the material list).
std::span<const CoreMaterial> MaterialCatalogue();

// The first row whose matchKey occurs in the name (case-sensitive), or nullptr.
const CoreMaterial* FindMaterial(std::string_view name);

// True when the name contains "-8", "-18", "-26", "-45" or "-52".
bool IsIronPowder(std::string_view name);

}  // namespace velmora
