#include "SweepReport.h"

#include <algorithm>
#include <cmath>

#include "Encoding.h"
#include "NumberText.h"

namespace velmora::cli {

namespace {

using nlohmann::ordered_json;

// Characters, not bytes, of a UTF-8 text: what the terminal lines up.
std::size_t Width(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Pad(std::string_view text, std::size_t width, bool left) {
  const std::string fill(width > Width(text) ? width - Width(text) : 0, ' ');
  return left ? std::string(text) + fill : fill + std::string(text);
}

struct Column {
  const char* heading;  // UTF-8
  const char* unit;
  bool left;  // texts line up on the left, numbers on the right
};

constexpr Column kColumns[] = {
    {"Сердечник", "", true},     {"Материал", "", true}, {"Колец", "", false},     {"Витков", "", false},
    {"L", "мкГн", false},        {"L0", "мкГн", false},  {"Bpk", "Т", false},      {"Bac", "Т", false},
    {"Провод", "жил×мм", false}, {"Заполн.", "", false}, {"Jmax", "А/мм2", false}, {"Pcore", "Вт", false},
    {"Pw", "Вт", false},         {"Ptot", "Вт", false},  {"dT", "град.", false},   {"Dобм", "мм", false},
    {"Hобм", "мм", false},       {"Vобм", "см3", false},
};

std::vector<std::string> Cells(const SearchPlan& plan, const SearchRow& r) {
  return {Utf8FromCp1251(plan.cores[r.core].name),
          Utf8FromCp1251(plan.materials[r.material]->matchKey),
          FormatInt(r.rings),
          FormatInt(r.N),
          FormatFixed(r.L, 2),
          FormatFixed(r.L0, 2),
          FormatFixed(r.Bpk, 3),
          FormatFixed(r.Bac, 3),
          FormatInt(r.Ns) + "×" + FormatFixed(r.dw, 2),
          FormatFixed(r.fill, 3),
          FormatFixed(r.Jmax, 2),
          FormatFixed(r.Pcore, 3),
          FormatFixed(r.Pw, 3),
          FormatFixed(r.Ptot, 3),
          FormatFixed(r.dT, 0),
          FormatFixed(r.ODw, 1),
          FormatFixed(r.Hw, 1),
          FormatFixed(r.volume, 2)};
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
  }
  return "";
}

std::string CsvField(std::string text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos &&
      (text.empty() || (text.front() != ' ' && text.back() != ' ')))
    return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

// Member names of a row, in the order of the table's columns.
constexpr const char* kRowKeys[] = {"core", "material", "rings", "N",  "L",    "L0", "Bpk", "Bac", "Ns",    "dw",
                                    "fill", "Jmax",     "Pcore", "Pw", "Ptot", "dT", "ODw", "Hw",  "volume"};

ordered_json RowJson(const SearchPlan& plan, const SearchRow& r) {
  return {{"core", Utf8FromCp1251(plan.cores[r.core].name)},
          {"material", Utf8FromCp1251(plan.materials[r.material]->displayName)},
          {"rings", r.rings},
          {"N", r.N},
          {"L", r.L},
          {"L0", r.L0},
          {"Bpk", r.Bpk},
          {"Bac", r.Bac},
          {"Ns", r.Ns},
          {"dw", r.dw},
          {"fill", r.fill},
          {"Jmax", r.Jmax},
          {"Pcore", r.Pcore},
          {"Pw", r.Pw},
          {"Ptot", r.Ptot},
          {"dT", r.dT},
          {"ODw", r.ODw},
          {"Hw", r.Hw},
          {"volume", r.volume}};
}

}  // namespace

const char* SortName(RankBy sort) {
  switch (sort) {
    case RankBy::Ptot:
      return "Ptot";
    case RankBy::dT:
      return "dT";
    case RankBy::volume:
      return "volume";
    case RankBy::N:
      return "N";
  }
  return "";
}

std::string SweepSummary(const SearchPlan& plan, const SearchOutcome& outcome, std::size_t shown, RankBy sort) {
  std::string out = "Вариантов: " + FormatInt(static_cast<long long>(plan.Designs())) +
                    " (сердечников: " + FormatInt(static_cast<long long>(plan.cores.size())) +
                    ", материалов: " + FormatInt(static_cast<long long>(plan.materials.size())) +
                    ", колец в пакете: 1–" + FormatInt(plan.maxRings) + ")\n";
  out += "Завершено: " + FormatInt(static_cast<long long>(outcome.completed.size())) +
         ", показано: " + FormatInt(static_cast<long long>(shown)) + ", " + SortText(sort) + "\n";
  std::size_t stopped = 0;
  for (const std::size_t n : outcome.stopped) stopped += n;
  out += "Остановлено: " + FormatInt(static_cast<long long>(stopped)) + "\n";
  for (const StopKindInfo& kind : kStopKinds)
    if (const std::size_t count = outcome.stopped[static_cast<std::size_t>(kind.kind)]; count > 0)
      out += "  " + Utf8FromCp1251(kind.summary) + ": " + FormatInt(static_cast<long long>(count)) + "\n";
  return out;
}

std::string SweepTable(const SearchPlan& plan, const SearchOutcome& outcome, std::span<const SearchRow> shown,
                       RankBy sort) {
  constexpr std::size_t kCount = std::size(kColumns);
  std::vector<std::vector<std::string>> rows;
  rows.reserve(shown.size());
  for (const auto& row : shown) rows.push_back(Cells(plan, row));

  std::size_t width[kCount];
  for (std::size_t c = 0; c < kCount; ++c) {
    width[c] = std::max(Width(kColumns[c].heading), Width(kColumns[c].unit));
    for (const auto& cells : rows) width[c] = std::max(width[c], Width(cells[c]));
  }
  std::string out;
  const auto line = [&](auto cell) {
    std::string text;
    for (std::size_t c = 0; c < kCount; ++c) {
      if (c > 0) text += "  ";
      text += Pad(cell(c), width[c], kColumns[c].left);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out += text + '\n';
  };
  if (!rows.empty()) {
    line([](std::size_t c) { return std::string(kColumns[c].heading); });
    line([](std::size_t c) { return std::string(kColumns[c].unit); });
    for (const auto& cells : rows) line([&](std::size_t c) { return cells[c]; });
    out += "Dобм, Hобм, Vобм: наружные диаметр, высота и объем кольца с обмоткой.\n\n";
  }
  return out + SweepSummary(plan, outcome, shown.size(), sort);
}

std::string SweepCsv(const SearchPlan& plan, std::span<const SearchRow> shown) {
  std::string out;
  for (const char* key : kRowKeys) {
    if (!out.empty()) out += ',';
    out += key;
  }
  out += "\n";
  for (const auto& row : shown) {
    const ordered_json values = RowJson(plan, row);
    std::string line;
    for (const auto& [key, value] : values.items()) {
      if (!line.empty()) line += ',';
      if (value.is_string())
        line += CsvField(value.get<std::string>());
      else if (value.is_number_integer())
        line += FormatInt(value.get<long long>());
      else if (std::isfinite(value.get<double>()))
        line += FormatRoundTrip(value.get<double>());  // empty when not finite, as JSON's null
    }
    out += line + "\n";
  }
  return out;
}

ordered_json SweepJson(const SearchPlan& plan, const SearchOutcome& outcome, std::span<const SearchRow> shown,
                       RankBy sort) {
  ordered_json out;
  out["sort"] = SortName(sort);
  out["designs"] = plan.Designs();
  out["cores"] = plan.cores.size();
  ordered_json materials = ordered_json::array();
  for (const auto* m : plan.materials) materials.push_back(Utf8FromCp1251(m->displayName));
  out["materials"] = materials;
  out["max_rings"] = plan.maxRings;
  out["completed"] = outcome.completed.size();
  ordered_json stopped = ordered_json::object();
  for (const StopKindInfo& kind : kStopKinds)
    stopped[std::string(kind.name)] = outcome.stopped[static_cast<std::size_t>(kind.kind)];
  out["stopped"] = stopped;
  ordered_json rows = ordered_json::array();
  for (const auto& row : shown) rows.push_back(RowJson(plan, row));
  out["rows"] = rows;
  return out;
}

}  // namespace velmora::cli
