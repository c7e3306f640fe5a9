#pragma once
// The inputs of one design, as the window holds them.

#include <string>

#include "Cp1251.h"

namespace velmora {

// Texts are Windows-1251 bytes exactly as typed or as the calculation last
// rewrote them. Defaults are the window's built-in starting values.
struct DesignInputs {
  int chopper = 0;             // 0 step-up (boost), 1 step-down (buck); other values select neither radio button
  std::string Umin = "10.8";   // V
  std::string Umax = "14.4";   // V
  std::string U2 = "19";       // V
  std::string I2 = "6.8";      // A
  std::string Irip = "25";     // % of the average inductor current
  std::string F = "100";       // kHz
  int rds = 1;                 // 0: the switch drop is Unas; 1: Rds times the input current
  std::string Rds = "0.008";   // Ohm
  std::string Unas = "0.2";    // V
  std::string Ud = "0.6";      // V
  std::string j = "5";         // A/mm²
  std::string dprov = "1.06";  // mm
  int use_D = 0;
  std::string core;  // name of the chosen ring core
  std::string mater = std::string("-26 желтый-белый MicroMetals"_w);
  std::string rings = "1";  // text of the stack field
  // The calculation options (CalcOptions): an empty text is the default.
  std::string ALtol = "0";  // %
  std::string Ta = "25";    // °C
  int acloss = 0;           // 0 off, 1 on
  int lossfit = 0;          // 0 off, 1 on
  std::string tsw = "0";    // ns

  bool operator==(const DesignInputs&) const = default;
};

}  // namespace velmora
