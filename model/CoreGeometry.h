#pragma once

namespace velmora {

// The chosen ring and the stack. OD..le are set when a core is selected; the
// calculation derives AeTotal, An and Ve and normalises rings.
struct CoreGeometry {
  double OD = 0;  // mm, outer diameter of one ring
  double ID = 0;  // mm, inner (window) diameter
  double H = 0;   // mm, height of one ring
  double Ae = 0;  // mm², magnetic cross-section of one ring
  double le = 0;  // mm, mean magnetic path length
  int rings = 1;
  double AeTotal = 0;  // mm², rings × Ae
  double An = 0;       // mm², window area π·ID²/4
  double Ve = 0;       // cm³, AeTotal × le / 1000
};

}  // namespace velmora
