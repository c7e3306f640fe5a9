#pragma once
// Every message box text a calculation can show, and those of the files the
// window writes, Windows-1251.

#include <optional>
#include <string>
#include <string_view>

#include "Calculation.h"
#include "OutputKind.h"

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

// Why the file `name` was not written as `kind` (both Windows-1251);
// `reason` is the system's, for an unreadable file.
Message OutputRefusedMessage(std::string_view name, OutputKind kind, OutputRefusal refusal,
                             std::string_view reason = {});

// A design name that is no bare name of the current folder.
Message NotABareDesignNameMessage(std::string_view name);

}  // namespace velmora
