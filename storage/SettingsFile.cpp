/*
 * Writes and reads the adviser's section that follows the design keys in a settings file. One
 * table, kFields, drives both directions. ComposeAdviserSection walks it to emit one key line per
 * field in table order. ParseAdviserSection walks it again, fetching each key with GetKeyValue
 * inside the section that FindSection locates, and keeps a value only when Acceptable approves it
 * for the field's Kind. Each Field reaches its AdviserSettings member through the accessor its
 * kind uses: text, flag or list. WriteSettingsFile and ReadSettingsFile join the design file and
 * this section around whole-file reads and writes.
 */
#include "SettingsFile.h"

#include <cmath>
#include <vector>

#include "CallerError.h"
#include "DesignFile.h"
#include "KeyValue.h"
#include "NumberText.h"

namespace velmora {
namespace {

// What a key's value must be for the adviser to take it.
enum class Kind { Switch, Stack, Number, List };

// One key line: its key, what its value must be, and the field that holds it
// (a text, a switch or a list).
struct Field {
  std::string_view key;
  Kind kind;
  // Each row sets only the accessor its kind uses: List rows set list, Switch rows set flag, and
  // Stack and Number rows set text. The loops call that accessor without a null check, so a new
  // row must set the matching one.
  std::string* (*text)(AdviserSettings&) = nullptr;
  int* (*flag)(AdviserSettings&) = nullptr;
  std::vector<std::string>* (*list)(AdviserSettings&) = nullptr;
};

using S = AdviserSettings;

// In file order, which is part of the format.
const Field kFields[] = {
    {"materials_off", Kind::List, nullptr, nullptr, [](S& s) { return &s.materialsOff; }},
    {"max_rings", Kind::Stack, [](S& s) { return &s.maxRings; }},
    {"freq_on", Kind::Switch, nullptr, [](S& s) { return &s.frequency.on; }},
    {"freq_from", Kind::Number, [](S& s) { return &s.frequency.from; }},
    {"freq_to", Kind::Number, [](S& s) { return &s.frequency.to; }},
    {"freq_step", Kind::Number, [](S& s) { return &s.frequency.step; }},
    {"ripple_on", Kind::Switch, nullptr, [](S& s) { return &s.ripple.on; }},
    {"ripple_from", Kind::Number, [](S& s) { return &s.ripple.from; }},
    {"ripple_to", Kind::Number, [](S& s) { return &s.ripple.to; }},
    {"ripple_step", Kind::Number, [](S& s) { return &s.ripple.step; }},
    {"max_fill_on", Kind::Switch, nullptr, [](S& s) { return &s.maxFill.on; }},
    {"max_fill", Kind::Number, [](S& s) { return &s.maxFill.value; }},
    {"min_mu_on", Kind::Switch, nullptr, [](S& s) { return &s.minMuRatio.on; }},
    {"min_mu", Kind::Number, [](S& s) { return &s.minMuRatio.value; }},
    {"min_lpk_on", Kind::Switch, nullptr, [](S& s) { return &s.minLpkRatio.on; }},
    {"min_lpk", Kind::Number, [](S& s) { return &s.minLpkRatio.value; }},
    {"max_dT_on", Kind::Switch, nullptr, [](S& s) { return &s.maxDT.on; }},
    {"max_dT", Kind::Number, [](S& s) { return &s.maxDT.value; }},
    {"max_od_on", Kind::Switch, nullptr, [](S& s) { return &s.maxOD.on; }},
    {"max_od", Kind::Number, [](S& s) { return &s.maxOD.value; }},
    {"max_tw_on", Kind::Switch, nullptr, [](S& s) { return &s.maxTw.on; }},
    {"max_tw", Kind::Number, [](S& s) { return &s.maxTw.value; }},
    {"iron_aging_on", Kind::Switch, nullptr, [](S& s) { return &s.ironBelowAging; }},
    {"band_on", Kind::Switch, nullptr, [](S& s) { return &s.band.on; }},
    {"band", Kind::Number, [](S& s) { return &s.band.value; }},
    {"hidden_columns", Kind::List, nullptr, nullptr, [](S& s) { return &s.hiddenColumns; }},
};

// Material keys hold spaces and hyphens, never this.
constexpr char kListSeparator = ';';

// A value as a key line would read it back.
std::string_view Writable(std::string_view text) {
  // This uses KeyLineValue's stop rule without the trim, so what is written is what a read takes
  // back, up to spaces: "T106\r\nx" writes "T106".
  std::size_t end = 0;
  while (end < text.size() && static_cast<unsigned char>(text[end]) > 0x0D) ++end;
  return text.substr(0, end);
}

std::string JoinList(const std::vector<std::string>& items) {
  std::string joined;
  for (const std::string& item : items) {
    const std::string_view name = Writable(item);
    // An item is dropped when it is empty or holds the separator, because it would not split back
    // into the same single name.
    if (name.empty() || name.find(kListSeparator) != std::string_view::npos) continue;  // could not be read back
    if (!joined.empty()) joined += kListSeparator;
    joined.append(name);
  }
  return joined;
}

std::vector<std::string> SplitList(std::string_view text) {
  std::vector<std::string> items;
  while (!text.empty()) {
    // min turns npos into the size, so a last item with no trailing ";" is still taken.
    const std::size_t end = std::min(text.find(kListSeparator), text.size());
    // KeyLineValue trims spaces and cuts at control bytes, and empty items are dropped: " a ; ;b"
    // gives ["a", "b"].
    if (const std::string_view item = KeyLineValue(text.substr(0, end)); !item.empty()) items.emplace_back(item);
    // With no separator left, end + 1 would pass the size; min keeps remove_prefix in range and
    // ends the loop.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return items;
}

// A number as the adviser reads its fields.
bool AboveZero(const std::string& text) {
  const double value = ParseFieldNumber(text);
  // isfinite refuses an overflow to infinity; NaN already fails the > 0 test.
  return value > 0 && std::isfinite(value);
}

bool Acceptable(Kind kind, const std::string& value) {
  switch (kind) {
    case Kind::Switch:
      // The compare is exact, so "1.0" or "01" is refused. Surrounding spaces were already trimmed
      // by GetKeyValue.
      return value == "0" || value == "1";
    case Kind::Stack: {
      // Only the leading integer is read, so "3 rings" counts as 3, and an empty value gives 0,
      // which is refused.
      const int rings = ParseLeadingInt(value);
      return rings >= 1 && rings <= kAdviserMaxRings;
    }
    case Kind::Number:
      return AboveZero(value);
    case Kind::List:
      return true;
  }
  // Reached only for a value outside the four enumerators.
  return false;
}

// The section's text from its header line on, or empty when there is none.
std::string_view FindSection(std::string_view text) {
  const std::string header = SectionHeader(kAdviserSection);
  // The header may follow blanks and is compared as a prefix of a line. The returned view runs to
  // the text's end, and GetKeyValue then bounds it with HeaderLine.
  for (std::size_t line = 0; line < text.size();) {
    std::size_t first = line;
    while (first < text.size() && (text[first] == ' ' || text[first] == '\t')) ++first;
    if (text.substr(first, header.size()) == header) return text.substr(first);
    const std::size_t end = text.find_first_of("\r\n", line);
    // The last line has no break, so the search stops after testing it.
    if (end == std::string_view::npos) break;
    line = end + 1;
  }
  return {};
}

}  // namespace

std::string ComposeAdviserSection(const AdviserSettings& settings) {
  // At the defaults the section is empty, so nothing is appended after the design keys.
  if (settings == AdviserSettings{}) return {};
  // A copy is needed because the accessors take a non-const AdviserSettings&.
  AdviserSettings s = settings;  // the table's accessors give fields to fill
  std::string out = SectionHeader(kAdviserSection) + "\r\n";
  for (const Field& f : kFields) {
    std::string value;
    if (f.kind == Kind::List)
      value = JoinList(*f.list(s));
    else if (f.kind == Kind::Switch)
      value = FormatInt(*f.flag(s));
    else
      value = Writable(*f.text(s)).substr(0, kAdviserFieldLimit);
    // The tab comes before "=", so it never becomes part of the value read back.
    out.append(f.key).append("\t= ").append(value).append("\r\n");
  }
  return out;
}

AdviserSettings ParseAdviserSection(std::string_view text) {
  AdviserSettings settings;
  const std::string_view section = FindSection(text);
  if (section.empty()) return settings;
  for (const Field& f : kFields) {
    // The view begins at the header, so GetKeyValue finds it there. HeaderLine keeps a "[" typed
    // inside a value from ending the section.
    std::string value = GetKeyValue(section, kAdviserSection, f.key, SectionEnd::HeaderLine);
    if (f.kind == Kind::List) {
      *f.list(settings) = SplitList(value);
      continue;
    }
    // The value is cut before it is judged, so a number's text is checked only up to the limit.
    if (value.size() > kAdviserFieldLimit) value.resize(kAdviserFieldLimit);
    if (Acceptable(f.kind, value)) {
      if (f.kind == Kind::Switch)
        *f.flag(settings) = value == "1" ? 1 : 0;
      else
        *f.text(settings) = value;
    }
  }
  return settings;
}

std::optional<WriteError> WriteSettingsFile(const std::filesystem::path& file, const DesignInputs& inputs,
                                            const AdviserSettings& adviser) {
  // This check runs before anything is composed or written.
  if (!UnwritableKey(inputs).empty()) Refuse("a design value with a line break or a NUL would break the settings file");
  return WriteWholeFile(file, ComposeDesignFile(inputs) + ComposeAdviserSection(adviser));
}

bool ReadSettingsFile(const std::filesystem::path& file, DesignInputs& inputs, AdviserSettings& adviser,
                      ReadError* error) {
  const auto bytes = ReadWholeFile(file, error, kDesignFileSizeLimit);
  if (!bytes) return false;
  // Both parsers read the same text, taken up to its first NUL.
  const std::string_view text = TextUpToNul(*bytes);
  ParseDesignFile(text, inputs);
  // The adviser's settings are replaced whole, with defaults for every key absent or refused.
  adviser = ParseAdviserSection(text);
  return true;
}

}  // namespace velmora
