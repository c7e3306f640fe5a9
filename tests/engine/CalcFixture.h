#pragma once
// The window's starting design on the ring of the worked values, as numbers,
// and the one tolerance worked values are checked with.

#include <gtest/gtest.h>

#include <cmath>

#include "Calculation.h"
#include "Materials.h"

namespace velmora::test {

// Worked values are given to at least seven significant digits and checked
// to a millionth of their size.
inline constexpr double kTolerance = 1e-6;

// The ring the worked values were worked out on, 26.9 × 14.5 × 11.1 mm: a
// T106 with its dimensions rounded to 0.1 mm and Ae and le from them by the
// exact toroid formulas. The shipped T106 holds the vendors' values instead.
inline constexpr CoreGeometry kWorkedRing{.OD = 26.9, .ID = 14.5, .H = 11.1, .Ae = 66.7, .le = 61.1};

inline ::testing::AssertionResult Worked(double actual, double worked) {
  if (std::abs(actual - worked) <= kTolerance * std::abs(worked)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << actual << ", worked out " << worked;
}

// The window's starting values: step-up 10.8..14.4 V to 19 V at 6.8 A, 25 %
// ripple, 100 kHz, Rds(on) 8 mOhm, diode 0.6 V, 5 A/mm², the wire chosen.
inline Design StartingDesign() {
  Design d;
  d.converter = Converter::StepUp;
  d.Umin = 10.8;
  d.Umax = 14.4;
  d.U2 = 19;
  d.I2 = 6.8;
  d.Irip = 25;
  d.F = 100;
  d.drop = SwitchDrop::FromRds;
  d.Rds = 0.008;
  d.Unas = 0.2;
  d.Ud = 0.6;
  d.j = 5;
  d.dprov = 1.06;
  d.desiredWire = false;
  d.rings = 1;
  return d;
}

// Catalogue row by its number in the material list, counted from 1.
inline const CoreMaterial& Row(int number) {
  return MaterialCatalogue()[number - 1];
}

// The starting design on the worked ring in -26; change what a test needs,
// then Run().
struct Calc {
  Design design = StartingDesign();
  CoreGeometry ring = kWorkedRing;
  int material = 3;
  Calculation out;

  const Calculation& Run() {
    Calculate(design, ring, CatalogueCurve(Row(material)), out);
    return out;
  }
  const DesignResults& results() const { return out.results; }
};

}  // namespace velmora::test
