#pragma once
// Numbers of the main window's controls and commands that the window's own
// code names (the calculation's texts are in presentation/WindowControls.h).

#include <array>

#include "ControlIds.h"

namespace velmora::wnd {

// Commands.
inline constexpr int kCalculate = 1, kExit = 2, kSave = 3, kLoad = 4, kAddCore = 6, kDeleteCore = 7;
inline constexpr int kHelp = 57670, kAbout = 57664;
inline constexpr int kAdviser = 32771, kPlots = 32772, kReport = 32773, kOptions = 32774;
inline constexpr int kUndoAdvice = 32775;  // "Отменить подбор"

// Inputs.
inline constexpr int kStepUp = 1126, kStepDown = 1127;   // radio pair `chopper`
inline constexpr int kUnasMode = 1129, kRdsMode = 1130;  // radio pair `rds`, 1129 first
inline constexpr int kUmin = 1007, kUmax = 1009, kU2 = 1011, kI2 = 1015, kIrip = 1016, kF = 1003;
inline constexpr int kRds = 1128, kUnas = 1000, kUd = 1025, kJ = 1027, kDprov = 1028, kUseD = 1012;

// Core group.
inline constexpr int kCoreList = 1041, kMaterialList = 1153, kRings = 1014, kAddMode = 1044;
// The ring's fields: the add mode opens all but the two the calculation fills.
inline constexpr std::array<int, 7> kCoreFields = {ctl::kOD, ctl::kID, ctl::kH, ctl::kAe, ctl::kAn, ctl::kLe, ctl::kVe};

}  // namespace velmora::wnd
