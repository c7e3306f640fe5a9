#pragma once
// The design calculation: a design's numbers, a ring and a material in; the
// results, how far the run got and why it stopped out. No texts.

#include <array>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "CoreGeometry.h"
#include "Design.h"
#include "DesignResults.h"
#include "MaterialCurve.h"

namespace velmora {

// The stages of a calculation in the order they run, each with the fields it
// fills.
enum class Stage {
  Inputs,          // delta; then the inputs are checked
  OperatingPoint,  // Usw, D and Iin at both supply ends (20 rounds); VT, VTmax, Lreq, Idc
  Stack,           // the stack: rings, AeTotal, An, Ve; Bcurve and Bend of the material
  Magnetics,       // N, Hdc, mu, AL, AL0 (10 rounds); L, L0, Lmin, Lmax
  Currents,        // dI, Ipk, Irms, Icap, eff
  Flux,            // Hpk, Bpk, Bac, Pv, Ilimit; Lpk, LpkRatio, LpkMin, LpkMinRatio; ILreq, ILreqMargin,
                   // ILreqPastCurve, LIlimit, PcoreFit (shownValues)
  Winding,         // Iac, Aneed; wire, dw, Ns, Astrand, Aeff, Acu, Jmax, fill
  Layout,          // pitch, layers, Nfit, passes; then the fit check
  Losses,          // wireLength, Aocc, ODw, Hw, Sw, Pcore, Rw, Pw, Ptot, dT, Tw, Pac, RacRdc; Psw, Pconv; coreAging
};

// Why a calculation stopped.
enum class Stop {
  None,
  // Inputs that cannot be calculated, refused before the operating point;
  // Calculation::field names the input.
  NotPositive,         // must be greater than zero
  Negative,            // must not be negative
  OptionOutOfRange,    // a calculation option outside its OptionRanges() range
  TooLarge,            // not a finite number, or a value made from it is not
  UmaxBelowUmin,       // the supply range is upside down
  OuterNotAboveInner,  // the ring's OD is not above its ID
  AboveLimit,          // above the largest value the input may have (UpperLimit)
  SectionAboveRing,    // the ring's Ae is above the section its OD, ID and H leave
  // The operating point: checked in every one of its rounds.
  OutputTooLow,   // the on-time at Umax is under 0.1 µs
  OutputTooHigh,  // the duty ratio at Umin is over 0.9
  // The magnetics: the bias field leaves the material's curve.
  FieldTooHigh,
  // The fit check: the winding does not go through the hole.
  NoFit,
};

// The harmonics of the triangular ripple that the AC copper loss takes:
// past the 50th (they fall as 1/n²) they carry nothing the loss would show.
inline constexpr int kRippleHarmonics = 50;

// The inputs a refusal can name; ALtol, Ta and tsw are calculation options.
enum class InputField {
  None,
  Umin,
  Umax,
  U2,
  I2,
  Irip,
  F,
  Rds,
  Unas,
  Ud,
  j,
  dprov,
  OD,
  ID,
  H,
  Ae,
  le,
  rings,
  ALtol,
  Ta,
  tsw
};

// The values a calculation takes of a numeric option, ends included.
struct OptionRange {
  InputField field;
  double CalcOptions::*value;
  double min, max;
};
// ALtol 0..50 %, Ta −60..200 °C, tsw 0..10000 ns.
std::span<const OptionRange> OptionRanges();

// The first numeric option outside its range (NaN is outside), or None.
InputField OptionOutOfRange(const CalcOptions& options);

struct Calculation {
  DesignResults results;
  CoreGeometry core;              // the ring with the stack the run derived
  Stage reached = Stage::Inputs;  // the stage the run ended in
  bool stageDone = false;         // that stage ran to its end (a completed run, or one refused after it)
  Stop stop = Stop::None;
  InputField field = InputField::None;  // the input a refusal names

  // The desired wire diameter (mm) the wire choice started from, after the
  // limit to the largest size; when it is no standard size, the standard dw
  // replaced it, and the window tells the user so.
  double desiredDiameter = 0;
  bool diameterReplaced = false;

  // The converter the operating point in `results` was solved for, and how
  // that ended. A run whose design has the same converter (numbers and
  // switch drop; the wire and the stack may differ) takes that operating
  // point as it stands, so a search over rings and materials solves it once.
  // Reset it after changing those results by hand.
  struct SolvedConverter {
    Design design;
    Stop stop = Stop::None;
  };
  std::optional<SolvedConverter> solved;

  // The ring, stack and wire the layer table in `results` was laid for: the
  // same again (a search over materials) takes that table as it stands.
  struct LaidWinding {
    double OD = 0, ID = 0, H = 0;
    int rings = 0, wire = 0;
    bool operator==(const LaidWinding&) const = default;
  };
  std::optional<LaidWinding> laid;

  // Dowell's factors at the ripple's harmonics (acloss) and the wire, layers
  // and frequency they were computed for: the same again takes them as they
  // stand.
  struct AcFactors {
    int wire = 0, layers = 0;
    double F = 0;
    std::array<double, kRippleHarmonics> Fr{};
  };
  std::optional<AcFactors> acFactors;

  // The run computes the values that are only shown, in the window, the
  // report and velmora-calc, never ranked by: ILreq, ILreqMargin,
  // ILreqPastCurve, LIlimit and PcoreFit. A search turns them off; they then
  // keep the values `results` had.
  bool shownValues = true;

  bool Completed() const { return stop == Stop::None; }
};

// The largest value an input may have, for those that have one, else an
// infinity: no ring is larger, and no stack higher, than a choke can be
// wound on. The search's stacks end at the same 100 rings.
inline constexpr int kMaxRings = 100;
constexpr double UpperLimit(InputField field) {
  switch (field) {
    case InputField::OD:
    case InputField::ID:
    case InputField::H:
      return 1000;  // mm
    case InputField::Ae:
      return 100000;  // mm²
    case InputField::le:
      return 10000;  // mm
    case InputField::rings:
      return kMaxRings;
    default:
      return std::numeric_limits<double>::infinity();
  }
}

// A ring's Ae may exceed its section (OD - ID) / 2 · H by this factor at most:
// the rounding of published values.
inline constexpr double kSectionAllowance = 1.01;

// A refusal of the inputs: why, and the input it names.
struct Refusal {
  Stop stop = Stop::None;
  InputField field = InputField::None;
};

// The first value of `ring` (OD..le) beyond what a ring can be: over its
// UpperLimit (Stop::AboveLimit), or an Ae over the section the ring's OD, ID
// and H leave, by more than kSectionAllowance (Stop::SectionAboveRing, when
// OD > ID and H > 0). The calculation refuses such a ring.
Refusal CheckRing(const CoreGeometry& ring);
// °C: iron powder at a winding temperature Tw of this or more ages
// (DesignResults::coreAging).
inline constexpr double kCoreAgingTemperature = 85;

// %: the ripple of a design is kept within 1..200 % (NaN stays NaN).
double LimitedRipple(double Irip);

// Calculates `design` on the ring OD, ID, H, Ae, le of `ring` (its stack
// fields are not read) in `material`, with the refinements design.options
// asks for. Options out of range are refused after the inputs, with
// Stop::OptionOutOfRange and `field` naming the option; at their defaults
// the results are those of a calculation without options, to the last bit.
// The run stops at the first check that fails: the fields of the stages
// before `reached` are all filled, those of the stage it stopped in as far
// as that stage got (at an operating-point stop Usw, D and Iin of the
// failing round, Iin being the round before's; at the field stop N and Hdc
// of the failing round, mu and AL of the round before, and AL0).
//
// A value that is no finite number refuses the run with Stop::TooLarge,
// before any later stop: `reached` is the stage that made the first such
// value, `stageDone` set, and `field` the input the value came from. An
// infinite current limit, from a peak field too weak for any flux, is no
// such value.
//
// Fields of stages the run did not reach keep the values `out` had, so one
// object serves many runs without allocating, and runs with the same
// converter, or the same winding, without solving or laying it again (or
// computing its AC resistance factors again).
void Calculate(const Design& design, const CoreGeometry& ring, const MaterialCurve& material, Calculation& out);

inline Calculation Calculate(const Design& design, const CoreGeometry& ring, const MaterialCurve& material) {
  Calculation out;
  Calculate(design, ring, material, out);
  return out;
}

// The layers of the hole the winding's passes fill, from its wall inward,
// each full before the next and the last perhaps in part: the layers the wire
// length and the AC loss count. 0 without a layer table.
int FilledLayers(const DesignResults& results);

// The turns in each of those layers, from the wall inward; they add up to N.
// The Ns strands of a turn lie side by side, so a turn whose strands begin
// in one layer and end in the next counts in the next. Empty without a layer
// table.
std::vector<int> TurnsPerLayer(const DesignResults& results);

// Ω, the winding's resistance at 20 °C, all strands in parallel: what an
// ohmmeter reads on the bench, where Rw is the copper at its working
// temperature. 0 without a wire length.
double ColdResistance(const DesignResults& results);

}  // namespace velmora
