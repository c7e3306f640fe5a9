#pragma once
// Every message box text the calculation can ask for, Windows-1251.

#include <string_view>

#include "Calculation.h"

namespace velmora {

// The inputs a message can name, each by its label in the window.
enum class InputField { Umin, Umax, U2, I2, Irip, F, Rds, Unas, Ud, j, dprov, OD, ID, H, Ae, le, rings };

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

}  // namespace velmora
