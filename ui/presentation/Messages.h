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

// The label of an input's field in the window.
std::string_view FieldLabel(InputField field);

Message MustBePositiveMessage(InputField field);
Message MustNotBeNegativeMessage(InputField field);
Message TooLargeMessage(InputField field);
Message UmaxBelowUminMessage();
Message OuterNotAboveInnerMessage();

Message OutputTooLowMessage();
Message OutputTooHighMessage();
Message FieldTooHighMessage();
Message NoFitMessage();
// The desired wire diameter was replaced by the standard one.
Message DiameterReplacedMessage(double desired, double standard);

// The message of a stopped calculation.
Message StopMessage(Stop stop, InputField field);

}  // namespace velmora
