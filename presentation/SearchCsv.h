#pragma once
// A search's rows as CSV, the same for velmora-calc --sweep --csv and for the
// adviser's «Сохранить таблицу...».

#include <span>
#include <string>

#include "Search.h"

namespace velmora {

// Windows-1251 CSV, lines ending in "\n": a header row of the rows' member
// names (as velmora-calc's JSON names them), then one line per row in the
// order given, names of cores and materials (display names) as the plan
// holds them, whole numbers as such and the others written to read back
// exactly, empty when not finite. F and the ripple asked for only when the
// plan ranges them, Pac only with the AC loss, Psw and Pconv only with the
// switching loss. A name that begins with "=", "+", "-", "@", a TAB or a CR,
// which a spreadsheet would take for a formula, gets an apostrophe before it;
// numbers stay as they are. A field is quoted when it holds a comma, a quote
// or a line break, or begins or ends with a space.
std::string SearchCsv(const SearchPlan& plan, std::span<const SearchRow> rows);

}  // namespace velmora
