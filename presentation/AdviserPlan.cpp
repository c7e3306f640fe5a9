/*
 * Turns the adviser window's settings into a search plan, and the search's outcome back into texts
 * for its controls. kLimits and kRanges tie each limit and range to its switch, fields, setting
 * and plan member. FilterTexts, TakeFilterTexts, ComposeAdviserPlan and AdviserCountTexts walk the
 * same tables in the same order. ComposeAdviserPlan checks the settings in turn and returns the
 * first refusal as an attention message. Otherwise it returns the plan, with any band and, for a
 * large search without ranges, a rule to keep only the top rows. The other functions word counts,
 * notes, choices and tips from a plan and a row or outcome.
 */
#include "AdviserPlan.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

#include "Encoding.h"
#include "NumberText.h"
#include "Presentation.h"
#include "SearchValues.h"

namespace velmora {

namespace {

using C = AdviserControls;

constexpr std::string_view kAttention = "Внимание!"_w;

// The limits as the window shows them, in its order: the switch, the setting,
// the plan's limit, what the search counts against it, and its name in a
// message.
struct LimitControl {
  int check, field;
  AdviserSettings::Limit AdviserSettings::*setting;
  std::optional<double> SearchPlan::*limit;
  SearchLimit counted;
  std::string_view name;
};
// This order also sets the count ids: the i-th limit's count goes to kFirstBeyond + i, and the
// iron powder's count follows all six.
const std::array<LimitControl, 6> kLimits = {{
    {C::kLimitFill, C::kMaxFill, &AdviserSettings::maxFill, &SearchPlan::maxFill, SearchLimit::fill,
     "Заполнение окна не более"_w},
    {C::kLimitMu, C::kMinMu, &AdviserSettings::minMuRatio, &SearchPlan::minMuRatio, SearchLimit::muRatio,
     "µ/µi не менее"_w},
    {C::kLimitLpk, C::kMinLpk, &AdviserSettings::minLpkRatio, &SearchPlan::minLpkRatio, SearchLimit::Lpk,
     "L при пиковом токе не менее"_w},
    {C::kLimitDT, C::kMaxDT, &AdviserSettings::maxDT, &SearchPlan::maxDT, SearchLimit::dT, "Перегрев не более"_w},
    {C::kLimitOD, C::kMaxOD, &AdviserSettings::maxOD, &SearchPlan::maxOD, SearchLimit::OD,
     "Диаметр с обмоткой не более"_w},
    {C::kLimitTw, C::kMaxTw, &AdviserSettings::maxTw, &SearchPlan::maxTw, SearchLimit::Tw,
     "Температура обмотки не более"_w},
}};
// The iron powder's switch has no field: its count follows the others'.
constexpr int kIronBeyond = C::kFirstBeyond + static_cast<int>(kLimits.size());

// The ranges as the window shows them: the switch and the three fields.
struct RangeControl {
  AdviserSettings::Range AdviserSettings::*setting;
  int check, from, to, step;
};
constexpr std::array<RangeControl, 2> kRanges = {{
    {&AdviserSettings::frequency, C::kRangeF, C::kFFrom, C::kFTo, C::kFStep},
    {&AdviserSettings::ripple, C::kRangeRipple, C::kRippleFrom, C::kRippleTo, C::kRippleStep},
}};

std::string CountText(std::size_t count) {
  return FormatInt(static_cast<long long>(count));
}

Message Attention(std::string text) {
  return {std::string(kAttention), std::move(text)};
}

// Why a search over ranges is refused, naming what can make it smaller: the
// ranges, or, when even without them it would hold too many designs, the
// ranges' switches and the materials and stacks.
std::string TooManyDesigns(const SearchPlan& plan) {
  // With both ranges on, the text names both, joined by " и ", and uses the plural wording
  // throughout.
  const bool both = plan.frequency && plan.ripple;
  std::string ranges(plan.frequency ? "частоты"_w : ""_w);
  if (both) ranges += " и "_w;
  if (plan.ripple) ranges += "размаха пульсации тока"_w;
  std::string text("Слишком много вариантов"_w);
  if (const std::size_t designs = plan.Designs(); designs != SIZE_MAX)
    text += ": " + CountText(designs);  // else too many to count
  text += ".\n";
  // Plain products: the cores, materials and stacks of a window's search are far from overflowing.
  const std::size_t withoutRanges =
      plan.cores.size() * plan.materials.size() * static_cast<std::size_t>(std::max(plan.maxRings, 0));
  // If cores × materials × stacks alone stay within kMaxSearchDesigns, narrowing the ranges is
  // enough. Otherwise the user is told to drop the ranges and cut the materials or stacks. For
  // example, 40 cores × 5 materials × 3 rings is 600 designs before any range multiplies them.
  if (withoutRanges <= kMaxSearchDesigns) {
    text += std::string(both ? "Сузьте диапазоны "_w : "Сузьте диапазон "_w) + ranges;
    text += both ? " или увеличьте их шаг: не более "_w : " или увеличьте его шаг: не более "_w;
    return text + CountText(kMaxSearchDesigns) + '.';
  }
  text += std::string(both ? "С диапазонами "_w : "С диапазоном "_w) + ranges;
  text += std::string(" подбор берет не более "_w) + CountText(kMaxSearchDesigns);
  text += std::string(both ? " вариантов, а без них их уже "_w : " вариантов, а без него их уже "_w);
  text += CountText(withoutRanges);
  text += std::string(both ? ": выключите диапазоны "_w : ": выключите диапазон "_w) + ranges;
  return text + std::string(", отметьте меньше материалов или уменьшите число колец в пакете."_w);
}

}  // namespace

// Each switch with up to three field ids; 0 fills the unused places, and the iron powder's switch
// has none.
const std::array<AdviserSwitch, 10> kAdviserSwitches = {{
    {C::kRangeF, {C::kFFrom, C::kFTo, C::kFStep}},
    {C::kRangeRipple, {C::kRippleFrom, C::kRippleTo, C::kRippleStep}},
    {C::kLimitFill, {C::kMaxFill, 0, 0}},
    {C::kLimitMu, {C::kMinMu, 0, 0}},
    {C::kLimitLpk, {C::kMinLpk, 0, 0}},
    {C::kLimitDT, {C::kMaxDT, 0, 0}},
    {C::kLimitOD, {C::kMaxOD, 0, 0}},
    {C::kLimitTw, {C::kMaxTw, 0, 0}},
    {C::kLimitIron, {0, 0, 0}},
    {C::kBand, {C::kBandValue, 0, 0}},
}};

// Copies every setting into the two maps keyed by control id, switches into checks and fields into
// texts.
AdviserFilterTexts FilterTexts(const AdviserSettings& settings) {
  AdviserFilterTexts shown;
  shown.texts[C::kMaxRings] = settings.maxRings;
  for (const RangeControl& r : kRanges) {
    const AdviserSettings::Range& range = settings.*r.setting;
    shown.checks[r.check] = range.on;
    shown.texts[r.from] = range.from;
    shown.texts[r.to] = range.to;
    shown.texts[r.step] = range.step;
  }
  for (const LimitControl& l : kLimits) {
    shown.checks[l.check] = (settings.*l.setting).on;
    shown.texts[l.field] = (settings.*l.setting).value;
  }
  shown.checks[C::kLimitIron] = settings.ironBelowAging;
  shown.checks[C::kBand] = settings.band.on;
  shown.texts[C::kBandValue] = settings.band.value;
  return shown;
}

// Takes only the ids present in the maps, so a partial set leaves the other settings as they were;
// any nonzero check becomes 1.
void TakeFilterTexts(const AdviserFilterTexts& shown, AdviserSettings& settings) {
  const auto text = [&](int id, std::string& to) {
    if (const auto at = shown.texts.find(id); at != shown.texts.end()) to = at->second;
  };
  const auto check = [&](int id, int& to) {
    if (const auto at = shown.checks.find(id); at != shown.checks.end()) to = at->second != 0 ? 1 : 0;
  };
  text(C::kMaxRings, settings.maxRings);
  for (const RangeControl& r : kRanges) {
    AdviserSettings::Range& range = settings.*r.setting;
    check(r.check, range.on);
    text(r.from, range.from);
    text(r.to, range.to);
    text(r.step, range.step);
  }
  for (const LimitControl& l : kLimits) {
    check(l.check, (settings.*l.setting).on);
    text(l.field, (settings.*l.setting).value);
  }
  check(C::kLimitIron, settings.ironBelowAging);
  check(C::kBand, settings.band.on);
  text(C::kBandValue, settings.band.value);
}

// row.core and row.material index the plan's cores and materials. F and ripple are filled only for
// a range the plan swept.
AdviserChoice ChoiceOf(const SearchPlan& plan, const SearchRow& row) {
  AdviserChoice choice;
  choice.core = plan.cores[row.core].name;
  choice.material = plan.materials[row.material]->displayName;
  choice.rings = row.rings;
  if (plan.frequency) choice.F = FormatRoundTrip(row.F);
  if (plan.ripple) choice.ripple = FormatRoundTrip(row.ripple);
  return choice;
}

std::string ApplyTip(const SearchPlan& plan, const SearchRow& row) {
  // Unlike ChoiceOf, the tip is built in UTF-8, so the Windows-1251 names are converted.
  std::string tip = "Применить: " + Utf8FromCp1251(plan.cores[row.core].name);
  // The stack count shows only above one ring, as " ×2" for example.
  if (row.rings > 1) tip += " ×" + FormatInt(row.rings);
  return tip + ", " + Utf8FromCp1251(plan.materials[row.material]->displayName) + ", " + FormatRoundTrip(row.F) +
         " кГц, " + FormatInt(row.N) + " витков";
}

std::variant<AdviserPlan, Message> ComposeAdviserPlan(const DesignInputs& design, const std::vector<SearchCore>& cores,
                                                      const AdviserSettings& settings) {
  AdviserPlan shown;
  SearchPlan& plan = shown.plan;
  DesignInputs inputs = design;
  plan.design = ConvertInputs(inputs);
  plan.cores = cores;
  const auto& off = settings.materialsOff;
  // Keeps every catalogue material whose matchKey is not in materialsOff; the plan holds pointers
  // into the catalogue.
  for (const CoreMaterial& m : MaterialCatalogue())
    if (std::find(off.begin(), off.end(), m.matchKey) == off.end()) plan.materials.push_back(&m);
  if (plan.materials.empty()) return Attention(std::string("Отметьте хотя бы один материал."_w));
  plan.maxRings = ParseLeadingInt(settings.maxRings);
  // For example, 0, or any count above kAdviserMaxRings, is refused.
  if (plan.maxRings < 1 || plan.maxRings > kAdviserMaxRings)
    return Attention(std::string("Число колец в пакете должно быть от 1 до "_w) + FormatInt(kAdviserMaxRings) + '.');
  auto range = [&](const AdviserSettings::Range& r, std::string_view name,
                   std::optional<SearchRange>& to) -> std::optional<Message> {
    // Reset first, so a range that is switched off leaves no earlier value in the plan.
    to.reset();
    if (r.on == 0) return std::nullopt;
    const SearchRange values{ParseFieldNumber(r.from), ParseFieldNumber(r.to), ParseFieldNumber(r.step)};
    // The negated test also refuses NaN, not just zero and negatives; a range whose Count() is
    // zero gets the same message.
    if (!(values.from > 0) || values.Count() == 0) {
      std::string text(name);
      text += ": начало и шаг должны быть больше нуля, а конец - не меньше начала."_w;
      return Attention(std::move(text));
    }
    to = values;
    return std::nullopt;
  };
  if (auto refused = range(settings.frequency, "Частота"_w, plan.frequency)) return *refused;
  if (auto refused = range(settings.ripple, "Размах пульсации тока"_w, plan.ripple)) return *refused;
  // Every limit the window shows, as it shows it: one that is off is off in
  // the search too, whatever the search's own default.
  for (const LimitControl& l : kLimits) {
    const AdviserSettings::Limit& limit = settings.*l.setting;
    plan.*l.limit = std::nullopt;
    if (limit.on == 0) continue;
    const double value = ParseFieldNumber(limit.value);
    // NaN and infinity are refused along with zero and negative values.
    if (!(value > 0) || !std::isfinite(value)) {
      std::string message("Ограничение \""_w);
      message.append(l.name).append("\" должно быть больше нуля."_w);
      return Attention(std::move(message));
    }
    plan.*l.limit = value;
  }
  plan.ironBelowAging = settings.ironBelowAging != 0;
  if (settings.band.on != 0) {
    const double band = ParseFieldNumber(settings.band.value);
    // The band may be zero, but not negative, NaN or infinite.
    if (!(band >= 0) || !std::isfinite(band))
      return Attention(std::string("Поле \"Равноценны в пределах, %\" должно быть не меньше нуля."_w));
    shown.band = band;
  }
  if (plan.Designs() > C::kMaxDesigns) {
    // Without ranges a search is as large as the database makes it, and
    // keeps only what the table shows; a range multiplies it.
    if (plan.frequency || plan.ripple) return Attention(TooManyDesigns(plan));
    // The search keeps kHeadRows rows ranked by total loss power, and passes the band along.
    plan.keep = {SearchKeep::Rows::head, RankBy::Ptot, C::kHeadRows, shown.band};
  }
  return shown;
}

Message NoCoresToAdvise() {
  return Attention(
      std::string("В базе нет ни одного сердечника: подбирать не из чего.\nДобавьте сердечники в базу "
                  "или положите файл \"BaseRingCores.txt\" в папку с программой."_w));
}

ControlTexts AdviserCountTexts(const SearchPlan& plan, const SearchOutcome* result, std::size_t designs) {
  ControlTexts texts;
  // Without a result, operator[] creates every count entry empty, so each is set to an empty text.
  if (result == nullptr) {
    for (const int id : {C::kCalculated, C::kCompleted, C::kBeyondLimits, C::kShown, C::kStopped, C::kStatus})
      texts[id];
    for (std::size_t kind = 0; kind < kStopKindCount; ++kind) texts[C::kFirstStopKind + static_cast<int>(kind)];
    for (int id = C::kFirstBeyond; id <= kIronBeyond; ++id) texts[id];
    return texts;
  }
  texts[C::kCalculated] = CountText(result->calculated);
  texts[C::kCompleted] = CountText(result->Completed());
  texts[C::kBeyondLimits] = CountText(result->beyondLimits);
  // A limit that is switched off shows "нет" instead of a count.
  for (std::size_t i = 0; i < kLimits.size(); ++i)
    texts[C::kFirstBeyond + static_cast<int>(i)] =
        (plan.*kLimits[i].limit).has_value() ? CountText(result->beyond[static_cast<std::size_t>(kLimits[i].counted)])
                                             : std::string("нет"_w);
  // The iron powder's count sits at kIronBeyond, after the six limits.
  texts[kIronBeyond] = plan.ironBelowAging ? CountText(result->beyond[static_cast<std::size_t>(SearchLimit::ironAging)])
                                           : std::string("нет"_w);
  texts[C::kShown] = CountText(result->rows.size());
  std::size_t stopped = 0;
  for (std::size_t kind = 0; kind < kStopKindCount; ++kind) {
    stopped += result->stopped[kind];
    texts[C::kFirstStopKind + static_cast<int>(kind)] = CountText(result->stopped[kind]);
  }
  texts[C::kStopped] = CountText(stopped);
  std::string status;
  // Fewer designs calculated than planned means the search was interrupted; for example, 300 of
  // 1000 gives a line with both counts.
  if (result->calculated < designs)
    status = std::string("Подбор прерван: рассчитано "_w) + CountText(result->calculated) + std::string(" из "_w) +
             CountText(designs) + '.';
  // An empty table adds its own line, below the interruption's line when both apply.
  if (result->rows.empty()) {
    if (!status.empty()) status += '\n';
    status += "Ни один вариант не завершен в пределах ограничений."_w;
  }
  texts[C::kStatus] = status;
  return texts;
}

ControlTexts AdviserStopLabels() {
  ControlTexts texts;
  for (std::size_t kind = 0; kind < kStopKindCount; ++kind)
    texts[C::kFirstStopLabel + static_cast<int>(kind)] = kStopKinds[kind].summary;
  return texts;
}

std::string NoteAtStart(const SearchPlan& plan) {
  // Without the switching loss a higher frequency only ever looks better.
  if (plan.frequency && !(plan.design.options.tsw > 0))
    return std::string("Потери переключения не учтены: время переключения tsw = 0 (Параметры расчета)."_w);
  return {};
}

std::string NoteAtEnd(const SearchPlan& plan, const SearchOutcome& result) {
  // Only a search that keeps its top rows can leave out rows that are within limits; the note
  // gives how many are shown out of how many.
  if (plan.keep.rows == SearchKeep::Rows::head && result.withinLimits > result.rows.size())
    return std::string("Показаны "_w) + CountText(result.rows.size()) +
           std::string(" вариантов с наименьшей полной мощностью потерь из "_w) + CountText(result.withinLimits) +
           std::string(" в пределах ограничений."_w);
  return {};
}

std::string EdgeLine(const SearchPlan& plan, const SearchRow& first) {
  std::string edge;
  // Joins the notices for every edge of the first row with single spaces.
  for (const SearchEdge& e : EdgesOf(plan, first)) {
    if (!edge.empty()) edge += ' ';
    edge += EdgeNotice(e);
  }
  return edge;
}

}  // namespace velmora
