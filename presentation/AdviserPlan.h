#pragma once
// The core adviser without its window: its controls, the search its filters
// ask for (or the message that refuses them), the texts of the counts and
// the lines under the table, and the design "Применить" hands back. The
// window and the page show them.

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "AdviserSettings.h"
#include "ControlIds.h"
#include "Cp1251.h"
#include "DesignInputs.h"
#include "Messages.h"
#include "Search.h"

namespace velmora {

// The adviser's template and its controls.
struct AdviserControls {
  static constexpr int kTemplateId = 141;
  // The template's buttons 1 and 2: the default one and the one Esc presses.
  static constexpr int kApply = 1, kClose = 2;
  static constexpr int kMaterials = 1201, kMaxRings = 1202;
  static constexpr int kRangeF = 1203, kFFrom = 1204, kFTo = 1205, kFStep = 1206;
  static constexpr int kRangeRipple = 1207, kRippleFrom = 1208, kRippleTo = 1209, kRippleStep = 1210;
  static constexpr int kLimitFill = 1217, kMaxFill = 1218, kLimitMu = 1215, kMinMu = 1216;
  static constexpr int kLimitLpk = 1223, kMinLpk = 1224;
  static constexpr int kLimitDT = 1211, kMaxDT = 1212, kLimitOD = 1213, kMaxOD = 1214;
  static constexpr int kLimitTw = 1226, kMaxTw = 1227, kLimitIron = 1228;
  // "Равноценны в пределах, %": its switch and its field.
  static constexpr int kBand = 1229, kBandValue = 1247;
  static constexpr int kSearch = 1220, kStop = 1221, kProgress = 1222, kSaveTable = 1225;
  // Counts: calculated, completed, beyond the limits, shown, stopped, then
  // one per StopKind.
  static constexpr int kCalculated = 1230, kCompleted = 1231, kBeyondLimits = 1232, kShown = 1233, kStopped = 1234;
  static constexpr int kFirstStopKind = 1235, kStatus = 1240, kFirstStopLabel = 1241;
  // What each limit removed, in the order of the limits' switches: fill,
  // µ/µi, L at the peak current, ΔT, wound diameter, Tw, iron powder's ageing.
  static constexpr int kFirstBeyond = 1260;
  // Lines under the table: what the ranking leaves out, and the end of a
  // range the first row lies on.
  static constexpr int kNote = 1246, kEdge = 1248;
  static constexpr int kTable = 1250, kPlot = 1251;
  // A search that would keep more designs than this is refused: its rows
  // would not fit in memory. One over ranges of the frequency or the ripple
  // keeps them all; one without ranges keeps, when its designs are more,
  // only the head of the ranking by total loss, which the table shows.
  static constexpr std::size_t kMaxDesigns = kMaxSearchDesigns;
  static constexpr std::size_t kHeadRows = 10'000;
};

// The name "Сохранить таблицу..." proposes for the table's CSV.
inline constexpr std::string_view kAdviserTableFile = "Подбор сердечника.csv"_w;

// The switches of the filters and the fields each opens (0 where there
// are fewer).
struct AdviserSwitch {
  int check;
  std::array<int, 3> fields;
};
extern const std::array<AdviserSwitch, 10> kAdviserSwitches;

// The filters' texts and switches by control (the material list and the
// hidden columns aside), as a window transfer holds them.
struct AdviserFilterTexts {
  ControlTexts texts;
  std::map<int, int> checks;
};
AdviserFilterTexts FilterTexts(const AdviserSettings& settings);
// The settings with the texts and switches the transfer holds; others stay.
void TakeFilterTexts(const AdviserFilterTexts& shown, AdviserSettings& settings);

// The design "Применить" writes into the main window (Windows-1251 texts).
// F and ripple only when the search ranged them.
struct AdviserChoice {
  std::string core;
  std::string material;  // the catalogue's display name
  int rings = 1;
  std::optional<std::string> F, ripple;
};
AdviserChoice ChoiceOf(const SearchPlan& plan, const SearchRow& row);
// "Применить: T106 ×2, -26, 100 кГц, 21 витков" (UTF-8: "×" has no
// Windows-1251 character), the tooltip of the button.
std::string ApplyTip(const SearchPlan& plan, const SearchRow& row);

// The search the filters ask for, on `design` as "Рассчитать!" reads it.
struct AdviserPlan {
  SearchPlan plan;
  std::optional<double> band;  // of the ranking, when its switch is on
};

// The plan for `cores` and the materials the settings leave on, or the
// message that refuses the filters.
std::variant<AdviserPlan, Message> ComposeAdviserPlan(const DesignInputs& design, const std::vector<SearchCore>& cores,
                                                      const AdviserSettings& settings);

// The message when the main window's list has no core: nothing to search.
Message NoCoresToAdvise();

// Windows-1251 texts of the counts (kCalculated .. the stop kinds, what each
// limit removed) and the status for a search of `designs` designs; empty
// ones for none (a search under way).
ControlTexts AdviserCountTexts(const SearchPlan& plan, const SearchOutcome* result, std::size_t designs);
// The labels of the stop kinds' counts.
ControlTexts AdviserStopLabels();

// The note under the table, as the search starts (the switching loss not
// counted over a range of frequency) and as it ends (the head of the
// ranking only); empty when there is none.
std::string NoteAtStart(const SearchPlan& plan);
std::string NoteAtEnd(const SearchPlan& plan, const SearchOutcome& result);
// The line on the ends of ranges that `first` lies on, or empty.
std::string EdgeLine(const SearchPlan& plan, const SearchRow& first);

}  // namespace velmora
