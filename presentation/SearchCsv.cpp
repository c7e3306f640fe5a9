/*
 * Writes a search's rows as CSV text. One fixed table of members drives both the header and every
 * data line: each member has a key, a rule for when it is shown, and a function that reads its
 * value from the plan and a row. Because InCsv's answer depends only on the plan, the header and
 * each row list the same columns in the same order. Field turns each value into text: names go
 * through CsvField, whole numbers through FormatInt, and other numbers through FormatRoundTrip.
 */
#include "SearchCsv.h"

#include <cmath>
#include <string_view>
#include <variant>

#include "NumberText.h"
#include "SearchValues.h"

namespace velmora {
namespace {

// A row's value: a name, a whole number or a number.
using Value = std::variant<std::string_view, long long, double>;

// When a member is left out: by the plan's ranges, or by its options.
enum class Shown { always, rangedF, rangedRipple, byOptions };

// One CSV column. InCsv reads `counted` only when `shown` is byOptions, so the other members can
// leave it at its default.
struct Member {
  const char* key;
  Shown shown;
  Value (*value)(const SearchPlan&, const SearchRow&);
  SearchValue counted = SearchValue::rings;  // byOptions: the value the options must give
};

// In the order of velmora-calc's JSON rows. "ripple" is the ripple the design
// was calculated for, "ripple_reached" the one its inductance gives.
constexpr Member kMembers[] = {
    {"core", Shown::always, [](const SearchPlan& p, const SearchRow& r) -> Value { return p.cores[r.core].name; }},
    {"material", Shown::always,
     [](const SearchPlan& p, const SearchRow& r) -> Value { return p.materials[r.material]->displayName; }},
    {"rings", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.rings; }},
    {"F", Shown::rangedF, [](const SearchPlan&, const SearchRow& r) -> Value { return r.F; }},
    {"ripple", Shown::rangedRipple, [](const SearchPlan&, const SearchRow& r) -> Value { return r.ripple; }},
    {"ripple_reached", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.rippleReached; }},
    {"N", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.N; }},
    {"L", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.L; }},
    {"L0", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.L0; }},
    {"Lpk", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.Lpk; }},
    {"Lpk_ratio", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.LpkRatio; }},
    {"mu_ratio", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.muRatio; }},
    {"Bpk", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.Bpk; }},
    {"Bac", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.Bac; }},
    {"Ns", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.Ns; }},
    {"dw", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.dw; }},
    {"fill", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.fill; }},
    {"layers", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.layers; }},
    {"Jmax", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.Jmax; }},
    {"Pcore", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.Pcore; }},
    {"Pw", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.Pw; }},
    {"Pac", Shown::byOptions, [](const SearchPlan&, const SearchRow& r) -> Value { return r.Pac; }, SearchValue::Pac},
    {"Ptot", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.Ptot; }},
    {"Psw", Shown::byOptions, [](const SearchPlan&, const SearchRow& r) -> Value { return r.Psw; }, SearchValue::Psw},
    {"Pconv", Shown::byOptions, [](const SearchPlan&, const SearchRow& r) -> Value { return r.Pconv; },
     SearchValue::Pconv},
    {"dT", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.dT; }},
    {"Tw", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.Tw; }},
    {"ODw", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.ODw; }},
    {"Hw", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.Hw; }},
    {"volume", Shown::always, [](const SearchPlan&, const SearchRow& r) -> Value { return r.volume; }},
};

// Asked once for the header and again for every row. It reads only the plan and the member, never
// the row, so no line can gain or lose a column.
bool InCsv(const SearchPlan& plan, const Member& m) {
  switch (m.shown) {
    case Shown::always:
      return true;
    case Shown::rangedF:
      return plan.frequency.has_value();
    case Shown::rangedRipple:
      return plan.ripple.has_value();
    case Shown::byOptions:
      return ValueCounted(m.counted, plan.design.options);
  }
  return true;
}

// A spreadsheet takes a cell that begins with one of these for a formula
// (a TAB or CR first hides one behind it).
constexpr std::string_view kFormulaStarts = "=+-@\t\r";

// The apostrophe is added before the quoting check, so it ends up inside the quotes. For example,
// "-5,A" becomes "'-5,A" and is then quoted. A name beginning with a space gets no apostrophe, but
// it is quoted because of the space.
std::string CsvField(std::string_view name) {
  // An apostrophe first keeps a name a text, as spreadsheets mark one.
  std::string text = !name.empty() && kFormulaStarts.find(name.front()) != std::string_view::npos ? "'" : "";
  text += name;
  if (text.find_first_of(",\"\r\n") == std::string_view::npos &&
      (text.empty() || (text.front() != ' ' && text.back() != ' ')))
    return text;
  std::string quoted = "\"";
  for (const char c : text) {
    // A quote inside a quoted field is written twice. For example, a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

// Names come only from the core and material members, and whole numbers from rings, N, Ns and
// layers. NaN or an infinity gives an empty field, so the column count still matches the header.
std::string Field(const Value& value) {
  if (const auto* text = std::get_if<std::string_view>(&value)) return CsvField(*text);
  if (const auto* whole = std::get_if<long long>(&value)) return FormatInt(*whole);
  const double number = std::get<double>(value);
  return std::isfinite(number) ? FormatRoundTrip(number) : std::string();  // as JSON's null
}

}  // namespace

// With no rows, the result is the header line alone. The header joins keys by checking
// out.empty(). The rows cannot do the same, because out already holds the header, so they track
// the first column with `first` instead.
std::string SearchCsv(const SearchPlan& plan, std::span<const SearchRow> rows) {
  std::string out;
  for (const Member& m : kMembers) {
    if (!InCsv(plan, m)) continue;
    // "core" is always shown, so it is the only key written without a comma before it.
    if (!out.empty()) out += ',';
    out += m.key;
  }
  out += '\n';
  for (const SearchRow& row : rows) {
    bool first = true;
    for (const Member& m : kMembers) {
      if (!InCsv(plan, m)) continue;
      if (!first) out += ',';
      first = false;
      out += Field(m.value(plan, row));
    }
    out += '\n';
  }
  return out;
}

}  // namespace velmora
