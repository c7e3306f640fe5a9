#pragma once
// The window's side of a calculation, without Qt: its input texts turned into
// numbers, the run, and the texts, notices and stops it shows, in the window's
// order. Shared by the window and the batch tool.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Calculation.h"
#include "DesignInputs.h"
#include "Messages.h"
#include "Stops.h"
#include "WindowControls.h"

namespace velmora {

// Receives, in order, what the window must do during a run. Texts written so
// far are already in the caller's DesignInputs and ControlTexts when a call
// arrives, so refreshing the window from them shows the right state.
class CalcObserver {
 public:
  virtual ~CalcObserver() = default;
  // A notice; the run goes on after the box is closed.
  virtual void Notice(const Message& message) = 0;
  // The run ends with this message.
  virtual void Stop(StopKind kind, const Message& message, Refresh refresh) = 0;
};

// The one state carried between calculations: the catalogue row last found by
// the material's name. Before any is found it is row 3 (-26).
struct WorkingMaterial {
  const CoreMaterial* row = &MaterialCatalogue()[2];
};

// The design's numbers from its texts: every comma of a numeric text becomes a
// point in the text itself, the ripple's text is rewritten when the ripple is
// limited, and the ring count is read as an integer, commas and all. The
// options as ConvertOptions gives them.
Design ConvertInputs(DesignInputs& inputs);

// A ring typed for the database that no ring can be (see CheckRing), read
// from its five field texts (ctl::kOD..kLe) as the database's values are
// read: its message, naming the first field at fault, and that field's
// control; nullopt when it may be added.
struct RingRefusal {
  Message message;
  int control;
};
std::optional<RingRefusal> RefuseRing(const ControlTexts& texts);
// The calculation options from their texts: ALtol, Ta and tsw read by the
// same rule as the other numbers (commas become points in the texts, the
// leading number counts), but a text without a number is NaN, never 0; an
// empty text (or one of blanks) is the option's default; a switch is on when
// it is not 0. Out of range, NaN included, is for the calculation to refuse
// (OptionOutOfRange, StopMessage).
CalcOptions ConvertOptions(DesignInputs& inputs);

// The same, the texts left as they are.
CalcOptions OptionsOf(const DesignInputs& inputs);

// One short line naming every option that differs from its default, with its
// value ("Параметры расчета: допуск AL 8 %, Ta 40 °C, ..."); empty when none
// does. The window shows it while the options are in force.
std::string OptionsInForce(const CalcOptions& options);

// The texts the refinements add to the tooltips of the result rows of a
// completed run. The L row: the tolerance band Lmin..Lmax when ALtol > 0,
// always Lpk with its share of Lreq, LpkMin with its share when ALtol > 0,
// and always ILreq with its share of Ipk.
std::string InductanceChecks(const DesignResults& results, const CalcOptions& options);
// ILreq as the texts write it: "12.345", or "более 56.200" when it lies past
// the curve's end; and its margin, ILreq of Ipk in %, the same way.
std::string RequiredInductanceCurrentText(const DesignResults& results);
std::string RequiredInductanceMarginText(const DesignResults& results);
// The current-limit row (1010): L at Ilimit with its share of Lreq; empty
// for an infinite limit.
std::string CurrentLimitTip(const DesignResults& results);
// The current density row (1008): the RMS density Irms/Acu.
std::string CurrentDensityTip(const DesignResults& results);
// The core-loss row (1105): the loss by the maker's current Kool Mu data and
// how far the shown loss lies from it, while lossfit is off; else empty.
std::string CoreLossTip(const DesignResults& results, const CalcOptions& options);
// The winding-loss row (1107): Pac and Rac/Rdc at F with acloss; else empty.
std::string WindingLossTip(const DesignResults& results, const CalcOptions& options);
// The total-loss row (1108): Psw and Pconv with tsw > 0; else empty.
std::string TotalLossTip(const DesignResults& results, const CalcOptions& options);
// The temperature row (1109): Tw, and the aging warning when there is one.
std::string TemperatureTip(const DesignResults& results);

// "Температура обмотки 87 °C: порошковое железо стареет при 85 °C и выше"
// for iron powder at Tw of 85 °C or more; else empty.
std::string AgingWarning(const DesignResults& results);

// What the presentation keeps besides the control texts: the pieces the two
// value tooltips are built from and the window's changing tooltips. Those of
// the result rows keep the last completed calculation's texts; that of the
// supply currents lists the currents of the last run when it computed them.
struct PresentationState {
  std::string inductanceFactor;  // AL × 1000, "%.1f"
  std::string permeability;      // mu, "%.1f"
  std::string acFlux;            // Bac, "%.3f"
  std::string tip1037;           // each starts as its tool's starting text
  std::string tip1043;
  std::string tip1132;
  // The refinements' lines (InductanceChecks) that the L row's tooltip shows
  // below tip1037; see InductanceTip.
  std::string inductanceChecks;
  // The tooltips of the loss and temperature rows, the current limit's, the
  // current density's and the core loss's; empty: none.
  std::string tip1107, tip1108, tip1109, tip1010, tip1008, tip1105;
  PresentationState();
};

// The whole tooltip of the L row: tip1037, then the inductance checks.
std::string InductanceTip(const PresentationState& state);

// The tooltip of the supply-current rows for a run that got past the
// currents: the tool's starting line, then the choke's RMS current at Umin
// and at Umax and the output capacitor's, as the window writes currents.
std::string RmsCurrentsTip(const DesignResults& results);

// The result texts and unit labels that every calculation blanks first (the
// resistance unit 1017 is not among them).
const std::vector<int>& BlankedControls();

// Writes every result text, the Unas rewrite (rds = 1) and the tooltips of a
// completed calculation, those of the refinements with the options of
// `inputs`.
void PresentResults(const DesignResults& results, DesignInputs& inputs, ControlTexts& texts, PresentationState& state);

// How a run of the window's calculation ended.
struct RunEnd {
  Stage reached = Stage::Inputs;
  bool stageDone = false;  // the stage `reached` ran to its end
  Stop stop = Stop::None;
  InputField field = InputField::None;
  bool Completed() const { return stop == Stop::None; }
  // The kind of the stop, nothing for a completed run.
  std::optional<StopKind> Kind() const { return Completed() ? std::nullopt : std::optional(KindOf(stop)); }
};

// One whole calculation as the window runs it: blanks the result texts,
// converts the inputs, calculates with the material named in inputs.mater
// (or the working one), writes the texts of the stages the run got through,
// tells `observer` of the notice and the stop, and presents the results of a
// completed run. `core` holds the selected ring's OD..le; the run sets its
// stack. `results` keeps what the run does not reach.
RunEnd RunCalculation(DesignInputs& inputs, CoreGeometry& core, WorkingMaterial& material, DesignResults& results,
                      ControlTexts& texts, PresentationState& state, CalcObserver& observer);

}  // namespace velmora
