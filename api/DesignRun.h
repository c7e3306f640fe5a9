#pragma once
// One calculation as velmora-calc runs it, on texts and a database already
// read: the design and core set up as the window sets them up, the run, and
// everything it produced. No files and no command line: the caller reads
// them and names them in the messages.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Calculation.h"
#include "CoreDatabase.h"
#include "DesignReport.h"
#include "Presentation.h"

namespace velmora::api {

struct StopReport {
  StopKind kind;
  Message message;
};

// Model texts are Windows-1251, as in the window.
struct DesignRun {
  DesignInputs inputs;  // core holds the chosen core's name
  CoreGeometry core;
  WorkingMaterial material;
  DesignResults results;
  ControlTexts texts;  // result texts, unit labels and core fields
  PresentationState presentation;
  std::vector<std::string>
      warnings;  // UTF-8: a design file's core or material that matched nothing, iron powder that ages
  std::vector<Message> notices;
  std::optional<StopReport> stop;  // set when the run stopped
  RunEnd end;                      // where the run ended
};

// The window's starting design: its built-in values and the core "T106".
DesignInputs StartingDesign();

// "\"text\"": a name or a value as the messages quote it (UTF-8).
std::string Quoted(const std::string& utf8);

// Design-file keys and their values (UTF-8) set on `inputs` in order; the
// keys are known ones. Else the value that Windows-1251 cannot show.
std::optional<std::string> ApplySets(const std::vector<std::pair<std::string, std::string>>& sets,
                                     DesignInputs& inputs);

// Why a material named by the user (--set mater, Windows-1251) that matches
// nothing is refused, with the nearest names.
std::string UnknownMaterial(const std::string& wanted);

// Why a database read as `dbName` (UTF-8) cannot be used: its names would
// come out garbled and match no name given, as in the window, which lists
// none of them.
std::optional<std::string> UnusableDatabase(const CoreDatabase& db, const std::string& dbName);

// Chooses the core of run.inputs.core from `db` as the window's core list
// does and reads its ring; a fallback, and a design's material that matches
// nothing, add their warnings. `coreOption` names where the user gave the
// core ("--core", "--set core"), whose name must then match; nullptr for a
// design file's name, which falls back. Else the reason it cannot (UTF-8).
std::optional<std::string> ChooseRunCore(DesignRun& run, const CoreDatabase& db, const std::string& dbName,
                                         const char* coreOption);

// Runs the calculation with its presentation and records the messages; a
// completed run of iron powder at a temperature where it ages adds its
// warning.
RunEnd Execute(DesignRun& run);

// True when the run found its turns: it completed, or it stopped only at the
// fit check.
bool CanPlot(const DesignRun& run);

// The figure of the run as velmora-calc --plot writes it, an SVG document
// (UTF-8). Marked points carry ids: "Idc" and "Ipk" on the inductance
// curve, "Hdc" and "Hpk" on the roll-off curve (a vertical line instead of a
// point when the current or field lies beyond the curve), and the line
// "Lreq".
std::string DesignPlot(const DesignRun& run);

// The report of a run that ended at `end`, dated `date`: its inputs, its
// messages and what it reached.
DesignReport RunReport(const DesignRun& run, const RunEnd& end, std::string date);

}  // namespace velmora::api
