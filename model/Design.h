#pragma once
// One design as the calculation takes it: numbers only.

#include "CalcOptions.h"

namespace velmora {

enum class Converter { StepUp, StepDown };

// Where the switch's on-state drop comes from.
enum class SwitchDrop {
  Saturation,  // the saturation voltage Unas
  FromRds,     // Rds times the average input current
};

struct Design {
  Converter converter = Converter::StepUp;
  double Umin = 0, Umax = 0;  // V, the supply range
  double U2 = 0;              // V, output voltage
  double I2 = 0;              // A, output current
  double Irip = 0;            // %, peak-to-peak ripple of the average inductor current
  double F = 0;               // kHz, switching frequency
  SwitchDrop drop = SwitchDrop::FromRds;
  double Rds = 0;            // Ω, switch on-resistance
  double Unas = 0;           // V, switch saturation voltage
  double Ud = 0;             // V, diode forward drop
  double j = 0;              // A/mm², permitted current density
  double dprov = 0;          // mm, desired bare wire diameter
  bool desiredWire = false;  // wind with dprov instead of choosing the wire
  int rings = 1;             // rings in the stack; 0 counts as one
  CalcOptions options;       // the refinements; none at their defaults
};

}  // namespace velmora
