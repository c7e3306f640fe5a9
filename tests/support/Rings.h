#pragma once
// Rings of the shipped core database that the tests share, T106 first: the
// window's starting core. storage's ShippedDatabaseTest checks them against
// the file.

#include <string>
#include <string_view>

#include "ControlIds.h"
#include "CoreGeometry.h"

namespace velmora::testing {

struct Ring {
  std::string_view name;
  CoreGeometry geometry;  // one ring: OD, ID, H (mm), Ae (mm²), le (mm)
  struct Texts {
    std::string_view OD, ID, H, Ae, le;
  } texts;  // as the database holds them
};

// The texts are the numbers as written here, so that the two cannot differ.
#define VELMORA_RING(name, OD, ID, H, Ae, le) (Ring{name, {OD, ID, H, Ae, le}, {#OD, #ID, #H, #Ae, #le}})
inline constexpr Ring kT106 = VELMORA_RING("T106", 26.92, 14.48, 11.1, 66.8, 63);
inline constexpr Ring kT12 = VELMORA_RING("T12", 3.17, 1.57, 1.27, 0.98, 7.15);
inline constexpr Ring kT50 = VELMORA_RING("T50", 12.7, 7.7, 4.83, 11.7, 31.4);
inline constexpr Ring kT80 = VELMORA_RING("T80", 20.19, 12.57, 6.35, 23.4, 50.5);
inline constexpr Ring kT130 = VELMORA_RING("T130", 33.02, 19.81, 11.1, 71, 81.2);
inline constexpr Ring kT157 = VELMORA_RING("T157", 39.88, 24.13, 14.48, 107, 98.5);
inline constexpr Ring kT184 = VELMORA_RING("T184", 46.74, 24.13, 18.03, 199, 107.4);
inline constexpr Ring kT200 = VELMORA_RING("T200", 50.8, 31.75, 13.97, 128.8, 127.3);
inline constexpr Ring kT400 = VELMORA_RING("T400", 101.6, 57.15, 16.51, 355.2, 242.7);
#undef VELMORA_RING

inline constexpr Ring kSharedRings[] = {kT106, kT12, kT50, kT80, kT130, kT157, kT184, kT200, kT400};

// The ring's five core fields as the window shows them from the database.
inline ControlTexts CoreFieldTexts(const Ring& ring) {
  return {{ctl::kOD, std::string(ring.texts.OD)},
          {ctl::kID, std::string(ring.texts.ID)},
          {ctl::kH, std::string(ring.texts.H)},
          {ctl::kAe, std::string(ring.texts.Ae)},
          {ctl::kLe, std::string(ring.texts.le)}};
}

}  // namespace velmora::testing
