#pragma once
// The texts of the main window's result and core fields, keyed by control
// number, and the numbers of the core fields, which the core database fills.
// presentation/WindowControls.h numbers the result fields.

#include <map>
#include <string>

namespace velmora {

// Texts keyed by control number, Windows-1251.
using ControlTexts = std::map<int, std::string>;

namespace ctl {
// The ring as the database gives it (OD, ID, H, Ae, le), and the stack's
// window area and volume.
inline constexpr int kOD = 1120, kID = 1021, kH = 1022, kAe = 1030, kAn = 1031, kLe = 1045, kVe = 1046;
}  // namespace ctl

}  // namespace velmora
