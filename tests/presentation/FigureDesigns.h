#pragma once
// Designs the figures must serve, from an ordinary one to a peak beyond the
// material's curve, calculated by the engine as the window calculates them.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Calculation.h"
#include "Cp1251.h"
#include "Figure.h"
#include "Presentation.h"
#include "Rings.h"

namespace velmora::testing_figure {

// How far the current axis should run for the design.
enum class AxisEnd { TwiceThePeak, QuarterOfL0, JustBeyondThePeak };

struct DesignCase {
  const char* name;
  testing::Ring ring;
  std::string material;  // Windows-1251
  const char* I2;        // A
  const char* Irip;      // %
  AxisEnd end;
  bool peakBeyondCurve;
};

inline void PrintTo(const DesignCase& c, std::ostream* out) {
  *out << c.name;
}

inline const std::vector<DesignCase>& DesignCases() {
  const std::string iron26(std::string("-26 желтый-белый MicroMetals"_w));
  const std::string koolMu125(std::string("125u Kool Mu Magnetics"_w));
  static const std::vector<DesignCase> cases = {
      {"the starting design", testing::kT106, iron26, "6.8", "25", AxisEnd::TwiceThePeak, false},
      {"a light bias: L hardly falls", testing::kT200, iron26, "1", "25", AxisEnd::TwiceThePeak, false},
      {"a heavy bias: L at a quarter before twice the peak", testing::kT106, koolMu125, "15", "25",
       AxisEnd::QuarterOfL0, false},
      {"L at a quarter close to the peak", testing::kT50, koolMu125, "6.8", "150", AxisEnd::JustBeyondThePeak, false},
      {"the peak beyond the curve", testing::kT50, koolMu125, "15", "150", AxisEnd::JustBeyondThePeak, true},
  };
  return cases;
}

struct Calculated {
  DesignInputs inputs;
  CoreGeometry core;
  WorkingMaterial material;
  DesignResults results;
  std::optional<StopKind> stop;

  Figure Draw() const { return DesignFigure(results, core, *material.row, inputs.core); }
};

// `ALtol`: the AL tolerance's text, % (the plain calculation at "0").
inline Calculated Calculate(const DesignCase& c, const std::string& ALtol = "0") {
  class Silent : public CalcObserver {
    void Notice(const Message&) override {}
    void Stop(StopKind, const Message&, Refresh) override {}
  };
  Calculated out;
  out.inputs.core = c.ring.name;
  out.inputs.mater = c.material;
  out.inputs.I2 = c.I2;
  out.inputs.Irip = c.Irip;
  out.inputs.ALtol = ALtol;
  out.core = c.ring.geometry;
  ControlTexts texts;
  PresentationState state;
  Silent observer;
  const RunEnd end = RunCalculation(out.inputs, out.core, out.material, out.results, texts, state, observer);
  if (!end.Completed()) out.stop = KindOf(end.stop);
  return out;
}

}  // namespace velmora::testing_figure
