#pragma once
// Every message box text a calculation can show, and the notice of a core
// database in the wrong encoding; Windows-1251.

#include <optional>
#include <string>
#include <string_view>

#include "Calculation.h"
#include "Encoding.h"

namespace velmora {

// A message box: its caption and its text.
struct Message {
  std::string caption;
  std::string text;
};

// The message of a calculation that stopped; a refusal names `field`, an
// option out of range its label, key and range.
Message StopMessage(Stop stop, InputField field);

// The notice of iron powder at a winding temperature where it ages (the
// text of AgingWarning), or nothing. The run does not show it itself: the
// warning is in the temperature row's tooltip.
std::optional<Message> AgingNotice(const DesignResults& results);

// The notice that the desired wire diameter (mm) was replaced by the standard
// one.
Message DiameterReplacedMessage(double desired, double standard);

// The notice that the core database `fileName` (Windows-1251) is UTF-8 or
// UTF-16 text: its cores are not listed, the file is left as it is, and how
// to mend it.
Message NotCp1251DatabaseMessage(std::string_view fileName, UnicodeForm form);

}  // namespace velmora
