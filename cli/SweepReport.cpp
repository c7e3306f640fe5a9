/*
 * Renders a sweep's shown rows and counts as UTF-8 text for the terminal. SweepTable keeps the
 * columns the plan needs from a fixed list and formats every cell. It then measures each column in
 * characters, pads the cells, and appends its notes and SweepSummary. SweepSummary counts the
 * plan's variants and the outcome's completed, beyond-limit, Pareto-optimal and stopped designs.
 * Texts held in Windows-1251, such as names, options, stop summaries and edge notices, are
 * converted to UTF-8 as they are placed.
 */
#include "SweepReport.h"

#include <algorithm>

#include "Encoding.h"
#include "NumberText.h"
#include "Presentation.h"
#include "SearchValues.h"

namespace velmora::cli {

namespace {

// Characters, not bytes, of a UTF-8 text: what the terminal lines up.
std::size_t Width(std::string_view utf8) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "µ/µi", six bytes, is
  // four wide; a character drawn two cells wide still counts as one.
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Pad(std::string_view text, std::size_t width, bool left) {
  // A text already at or over the width gets no fill, which keeps the unsigned subtraction from
  // wrapping; left puts the fill after the text, right puts it before.
  const std::string fill(width > Width(text) ? width - Width(text) : 0, ' ');
  return left ? std::string(text) + fill : fill + std::string(text);
}

// What a column shows: a value of the row, one of its three texts, or its
// loss over the least.
enum class Shows { value, core, material, wire, lossOverLeast };

// The heading and the unit are the table's two header lines; value is read only when shows is
// Shows::value.
struct Column {
  const char* heading;  // UTF-8
  const char* unit;
  Shows shows = Shows::value;
  SearchValue value = SearchValue::rings;

  bool Left() const { return shows == Shows::core || shows == Shows::material; }  // texts; numbers on the right
};

using enum SearchValue;
// The table's column order is this order; Columns only drops entries and never reorders them.
constexpr Column kColumns[] = {
    {"Сердечник", "", Shows::core},        {"Материал", "", Shows::material},
    {"Колец", "", Shows::value, rings},    {"F", "кГц", Shows::value, F},
    {"Пульс.", "%", Shows::value, ripple}, {"Витков", "", Shows::value, N},
    {"L", "мкГн", Shows::value, L},        {"L0", "мкГн", Shows::value, L0},
    {"Lpk", "мкГн", Shows::value, Lpk},    {"Lpk/Lтр", "%", Shows::value, LpkRatio},
    {"µ/µi", "%", Shows::value, muRatio},  {"Bpk", "Т", Shows::value, Bpk},
    {"Bac", "Т", Shows::value, Bac},       {"Провод", "жил×мм", Shows::wire},
    {"Заполн.", "", Shows::value, fill},   {"Слоев", "", Shows::value, layers},
    {"Jmax", "А/мм2", Shows::value, Jmax}, {"Pcore", "Вт", Shows::value, Pcore},
    {"Pw", "Вт", Shows::value, Pw},        {"Pac", "Вт", Shows::value, Pac},
    {"Ptot", "Вт", Shows::value, Ptot},    {"Psw", "Вт", Shows::value, Psw},
    {"Pconv", "Вт", Shows::value, Pconv},  {"Δ", "%", Shows::lossOverLeast},
    {"dT", "град.", Shows::value, dT},     {"Tw", "°C", Shows::value, Tw},
    {"Dобм", "мм", Shows::value, ODw},     {"Hобм", "мм", Shows::value, Hw},
    {"Vобм", "см3", Shows::value, volume},
};

// The columns of a plan's table: F and the ripple when ranged, the
// options' losses when their options are on.
std::vector<Column> Columns(const SearchPlan& plan) {
  std::vector<Column> columns;
  for (const Column& c : kColumns) {
    // A value column is dropped for F or the ripple when the plan does not range them, and for any
    // value that ValueCounted rejects under the plan's options; the four non-value columns always
    // stay.
    if (c.shows == Shows::value && ((c.value == F && !plan.frequency) || (c.value == ripple && !plan.ripple) ||
                                    !ValueCounted(c.value, plan.design.options)))
      continue;
    columns.push_back(c);
  }
  return columns;
}

std::string Cell(const SweepShown& sweep, const SearchRow& r, const Column& column, std::optional<double> least) {
  const SearchPlan& plan = sweep.plan;
  switch (column.shows) {
    case Shows::lossOverLeast:
      // Δ needs the least of the ranking; without it, every row shows "-". The value is printed
      // with one decimal.
      return least ? FormatFixed(LossOverLeast(r, sweep.sort, *least), 1) : std::string("-");
    case Shows::core:
      return Utf8FromCp1251(plan.cores[r.core].name);
    case Shows::material:
      return Utf8FromCp1251(plan.materials[r.material]->matchKey);
    case Shows::wire:
      return WireText(r, "×");
    case Shows::value:
      break;
  }
  return ValueText(r, column.value);
}

const char* SortText(RankBy sort) {
  switch (sort) {
    case RankBy::Ptot:
      return "по полной мощности потерь";
    case RankBy::dT:
      return "по температуре перегрева";
    case RankBy::volume:
      return "по объему кольца с обмоткой";
    case RankBy::N:
      return "по числу витков";
    case RankBy::Pconv:
      return "по потерям преобразователя";
  }
  return "";
}

std::string Count(std::size_t n) {
  return FormatInt(static_cast<long long>(n));
}

// ", частот: 19 (50–500 кГц)": how many values a range gave, from the first
// to the last.
std::string RangeText(const char* what, const SearchRange& range, const char* unit) {
  // The range must give at least one value, since front() is read unchecked; a single value shows
  // no second bound, as ", частот: 1 (100 кГц)".
  const std::vector<double> values = range.Values();
  std::string text = std::string(", ") + what + ": " + Count(values.size()) + " (" + FormatRoundTrip(values.front());
  if (values.size() > 1) text += "–" + FormatRoundTrip(values.back());
  return text + " " + unit + ")";
}

}  // namespace

std::string SweepSummary(const SweepShown& sweep) {
  const SearchPlan& plan = sweep.plan;
  const SearchOutcome& outcome = sweep.outcome;
  // The rings part always runs from 1 to the plan's maxRings, e.g. "колец в пакете: 1–4".
  std::string out = "Вариантов: " + Count(plan.Designs()) + " (сердечников: " + Count(plan.cores.size()) +
                    ", материалов: " + Count(plan.materials.size()) + ", колец в пакете: 1–" + FormatInt(plan.maxRings);
  if (plan.frequency) out += RangeText("частот", *plan.frequency, "кГц");
  if (plan.ripple) out += RangeText("пульсаций", *plan.ripple, "%");
  out += ")\n";
  if (const std::string options = OptionsInForce(plan.design.options); !options.empty())
    out += Utf8FromCp1251(options) + "\n";
  out += "Завершено: " + Count(outcome.Completed()) + ", показано: " + Count(sweep.rows.size()) + ", " +
         SortText(sweep.sort);
  // The volume tie-break inside the loss band is described only when a band is set and the sort
  // ranks by loss.
  if (sweep.band && RanksByLoss(sweep.sort))
    out += "; в пределах " + FormatRoundTrip(*sweep.band) + " % от наименьших потерь — по объему кольца с обмоткой";
  out += "\n";
  {
    // Every limit, the ones that are off too, with what each removed.
    std::string limits;
    // Appends one limit. With a value, it adds the bound, the value, the unit and the outcome's
    // count for that limit in brackets; without a value, it adds ": нет". Only the first call adds
    // no comma.
    const auto add = [&](const std::optional<double>& limit, SearchLimit which, const char* name, const char* bound,
                         const char* unit) {
      if (!limits.empty()) limits += ", ";
      limits += name;
      if (limit)
        limits += std::string(bound) + FormatRoundTrip(*limit) + unit + " (" +
                  Count(outcome.beyond[static_cast<std::size_t>(which)]) + ")";
      else
        limits += ": нет";
    };
    add(plan.maxFill, SearchLimit::fill, "заполнение", " не более ", "");
    add(plan.minMuRatio, SearchLimit::muRatio, "µ/µi", " не менее ", " %");
    add(plan.minLpkRatio, SearchLimit::Lpk, "Lpk/Lтр", " не менее ", " %");
    add(plan.maxDT, SearchLimit::dT, "dT", " не более ", " град.");
    add(plan.maxOD, SearchLimit::OD, "Dобм", " не более ", " мм");
    add(plan.maxTw, SearchLimit::Tw, "Tw", " не более ", " °C");
    // The powder-iron limit at kCoreAgingTemperature is switched by ironBelowAging instead of by
    // an optional value, so it is worded separately after the six add calls.
    limits += ", порошковое железо ниже " + FormatRoundTrip(kCoreAgingTemperature) + " °C";
    limits += plan.ironBelowAging ? " (" + Count(outcome.beyond[static_cast<std::size_t>(SearchLimit::ironAging)]) + ")"
                                  : std::string(": нет");
    out += "За пределами ограничений: " + Count(outcome.beyondLimits) + "; " + limits + "\n";
  }
  if (sweep.paretoOptimal) out += "Оптимальных по Парето (Ptot и Vобм): " + Count(*sweep.paretoOptimal) + "\n";
  // Sums every stop kind, then writes one indented line per kind in kStopKinds order, skipping
  // kinds with no stops.
  std::size_t stopped = 0;
  for (const std::size_t n : outcome.stopped) stopped += n;
  out += "Остановлено: " + Count(stopped) + "\n";
  for (const StopKindInfo& kind : kStopKinds)
    if (const std::size_t count = outcome.stopped[static_cast<std::size_t>(kind.kind)]; count > 0)
      out += "  " + Utf8FromCp1251(kind.summary) + ": " + Count(count) + "\n";
  return out;
}

std::string SweepTable(const SweepShown& sweep) {
  const std::vector<Column> columns = Columns(sweep.plan);
  const std::size_t count = columns.size();
  const std::optional<double> least = LeastOfRanking(sweep);
  std::vector<std::vector<std::string>> rows;
  rows.reserve(sweep.rows.size());
  for (const auto& row : sweep.rows) {
    std::vector<std::string>& cells = rows.emplace_back();
    for (const Column& column : columns) cells.push_back(Cell(sweep, row, column, least));
  }

  // Each column is as wide as the widest of its heading, its unit and its cells, e.g. "Витков" (6)
  // over the cells "12" and "140" gives 6.
  std::vector<std::size_t> width(count);
  for (std::size_t c = 0; c < count; ++c) {
    width[c] = std::max(Width(columns[c].heading), Width(columns[c].unit));
    for (const auto& cells : rows) width[c] = std::max(width[c], Width(cells[c]));
  }
  std::string out;
  const auto line = [&](auto cell) {
    std::string text;
    for (std::size_t c = 0; c < count; ++c) {
      if (c > 0) text += "  ";
      text += Pad(cell(c), width[c], columns[c].Left());
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out += text + '\n';
  };
  // With no rows, the headers and notes are left out and only the summary is returned.
  if (!rows.empty()) {
    line([&](std::size_t c) { return std::string(columns[c].heading); });
    line([&](std::size_t c) { return std::string(columns[c].unit); });
    for (const auto& cells : rows) line([&](std::size_t c) { return cells[c]; });
    out +=
        "Lpk: индуктивность при пиковом токе, Lтр: требуемая. Dобм, Hобм, Vобм: наружные диаметр, высота и объем "
        "кольца с обмоткой.\n";
    if (least) out += std::string("Δ: потери ") + api::SortName(sweep.sort) + " сверх наименьших, %.\n";
    if (sweep.plan.ripple) out += "Пульс.: размах пульсации тока при индуктивности L.\n";
    // The edge notices are those of the first shown row; rows is not empty inside this branch.
    for (const SearchEdge& edge : EdgesOf(sweep.plan, sweep.rows.front()))
      out += Utf8FromCp1251(EdgeNotice(edge)) + "\n";
    out += "\n";
  }
  return out + SweepSummary(sweep);
}

}  // namespace velmora::cli
