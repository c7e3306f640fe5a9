#pragma once
// Every message box text a calculation can show, Windows-1251.

#include <string>
#include <string_view>

#include "Calculation.h"

namespace velmora {

// A message box: its caption and its text.
struct Message {
  std::string caption;
  std::string text;
};

// The message of a calculation that stopped; a refusal names `field`.
Message StopMessage(Stop stop, InputField field);

// The notice that the desired wire diameter (mm) was replaced by the standard
// one.
Message DiameterReplacedMessage(double desired, double standard);

}  // namespace velmora
