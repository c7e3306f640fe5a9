#pragma once
// Numbers of the main window's result fields, whose texts a calculation
// writes; the core fields' numbers are the model's.

#include "ControlIds.h"

namespace velmora::ctl {

// Results and their unit labels.
inline constexpr int kLreq = 1032, kLreqUnit = 1100, kL = 1037, kLUnit = 1104, kL0 = 1053, kL0Unit = 1106;
inline constexpr int kN = 1038, kNs = 1035, kDw = 1054, kFill = 1001, kJmax = 1008;
inline constexpr int kWireLength = 1110, kRw = 1111, kRwUnit = 1017;
inline constexpr int kBpk = 1043, kPcore = 1105, kPw = 1107, kPtot = 1108, kDT = 1109, kIlimit = 1010;
inline constexpr int kIinUmin = 1131, kIinUmax = 1155, kIpkUmin = 1132, kIpkUmax = 1156;
inline constexpr int kRippleUmin = 1148, kRippleUmax = 1152;
inline constexpr int kEffUmin = 1039, kEffUmax = 1040, kDUmin = 1034, kDUmax = 1036, kIcap = 1141;

}  // namespace velmora::ctl
