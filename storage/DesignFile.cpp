#include "DesignFile.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

#include "CalcOptions.h"
#include "CallerError.h"
#include "Cp1251.h"
#include "Encoding.h"
#include "KeyValue.h"
#include "NumberText.h"
#include "OutputRule.h"
#include "TextCompare.h"

namespace velmora {
namespace {

constexpr std::string_view kSection = "INI_DATA";

void AppendLine(std::string& out, std::string_view key, std::string_view value) {
  out.append(key).append("\t= ").append(value).append("\r\n");
}

// The keys in file order, each with its field: a text, a switch written as
// an integer, or the stack; the calculation options come last. The order is
// part of the format.
struct Field {
  std::string_view key;
  std::string DesignInputs::*text = nullptr;
  int DesignInputs::*number = nullptr;
  bool stack = false;
  bool option = false;  // written only when it differs from its default
};

constexpr Field kFields[] = {
    {"core", &DesignInputs::core},
    {"mater", &DesignInputs::mater},
    {"chopper", nullptr, &DesignInputs::chopper},
    {"F", &DesignInputs::F},
    {"j", &DesignInputs::j},
    {"rds", nullptr, &DesignInputs::rds},
    {"Rds", &DesignInputs::Rds},
    {"Unas", &DesignInputs::Unas},
    {"Umin", &DesignInputs::Umin},
    {"Umax", &DesignInputs::Umax},
    {"U2", &DesignInputs::U2},
    {"I2", &DesignInputs::I2},
    {"Irip", &DesignInputs::Irip},
    {"Ud", &DesignInputs::Ud},
    {"dprov", &DesignInputs::dprov},
    {"use_D", nullptr, &DesignInputs::use_D},
    {"rings", nullptr, nullptr, true},
    {option_key::kALtol, &DesignInputs::ALtol, nullptr, false, true},
    {option_key::kTa, &DesignInputs::Ta, nullptr, false, true},
    {option_key::kAcloss, nullptr, &DesignInputs::acloss, false, true},
    {option_key::kLossfit, nullptr, &DesignInputs::lossfit, false, true},
    {option_key::kTsw, &DesignInputs::tsw, nullptr, false, true},
};

constexpr std::size_t kOptionCount = 5;
constexpr std::size_t kLineCount = std::size(kFields) - kOptionCount;  // the lines of every file

// The keys of the lines every file holds, then those of the options.
template <std::size_t From, std::size_t Count>
constexpr std::array<std::string_view, Count> KeysOf() {
  std::array<std::string_view, Count> keys;
  for (std::size_t i = 0; i < Count; ++i) keys[i] = kFields[From + i].key;
  return keys;
}
constexpr auto kKeys = KeysOf<0, kLineCount>();
constexpr auto kOptionKeys = KeysOf<kLineCount, kOptionCount>();
static_assert(!kFields[kLineCount - 1].option && kFields[kLineCount].option);

const DesignInputs kDefaults{};

// An option at its default: the default text or none (which reads as the
// default), a switch that is off.
bool AtDefault(const Field& f, const DesignInputs& inputs) {
  if (f.text) return (inputs.*f.text).empty() || inputs.*f.text == kDefaults.*f.text;
  return inputs.*f.number == 0;
}

const Field* FindField(std::string_view key) {
  for (const Field& f : kFields)
    if (f.key == key) return &f;
  return nullptr;
}

std::string ValueToWrite(const Field& f, const DesignInputs& inputs) {
  if (f.stack) return StoredRings(inputs.rings);
  if (f.option && f.number) return "1";  // a switch that is on
  return f.text ? inputs.*f.text : FormatInt(inputs.*f.number);
}

void Store(const Field& f, std::string value, DesignInputs& inputs) {
  if (f.stack)
    inputs.rings = StoredRings(value);
  else if (f.option && f.text)
    inputs.*f.text = value.empty() ? kDefaults.*f.text : std::move(value);
  else if (f.option)
    inputs.*f.number = ParseLeadingInt(value) != 0 ? 1 : 0;
  else if (f.text)
    inputs.*f.text = std::move(value);
  else
    inputs.*f.number = ParseLeadingInt(value);
}

// Material markers and the suffixes they add to a proposed file name, in the
// order they are tested.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kMaterialMarkers = {{
    {"-8", " -8 "},
    {"-18", " -18 "},
    {"-26", " -26 "},
    {"-45", " -45 "},
    {"-52", " -52 "},
    {"26u", " 26u Kool Mu "},
    {"40u", " 40u Kool Mu "},
    {"60u", " 60u Kool Mu "},
    {"75u", " 75u Kool Mu "},
    {"90u", " 90u Kool Mu "},
    {"125u", " 125u Kool Mu "},
    {"МП60"_w, " МП60 "_w},
    {"МП100"_w, " МП100 "_w},
    {"МП140"_w, " МП140 "_w},
}};

}  // namespace

std::string ComposeDesignFile(const DesignInputs& inputs) {
  std::string out;
  out.reserve(256);
  out.append(SectionHeader(kSection)).append("\r\n");
  for (const auto& [key, value] : DesignFileLines(inputs)) AppendLine(out, key, value);
  return out;
}

std::vector<std::pair<std::string_view, std::string>> DesignFileLines(const DesignInputs& inputs) {
  std::vector<std::pair<std::string_view, std::string>> lines;
  for (const Field& f : kFields)
    if (!f.option || !AtDefault(f, inputs)) lines.emplace_back(f.key, ValueToWrite(f, inputs));
  return lines;
}

void ParseDesignFile(std::string_view text, DesignInputs& inputs) {
  for (const Field& f : kFields) Store(f, GetKeyValue(text, kSection, f.key, SectionEnd::HeaderLine), inputs);
}

std::span<const std::string_view> DesignFileKeys() {
  return kKeys;
}

std::span<const std::string_view> OptionKeys() {
  return kOptionKeys;
}

std::vector<std::pair<std::string_view, std::string>> StoredOptions(const DesignInputs& inputs) {
  std::vector<std::pair<std::string_view, std::string>> stored;
  for (const Field& f : kFields)
    if (f.option && !AtDefault(f, inputs)) stored.emplace_back(f.key, ValueToWrite(f, inputs));
  return stored;
}

bool SetDesignValue(std::string_view key, std::string_view value, DesignInputs& inputs) {
  const Field* f = FindField(key);
  if (f == nullptr) return false;
  Store(*f, std::string(KeyLineValue(value)), inputs);
  return true;
}

std::string StoredRings(std::string_view text) {
  // The field holds digits only; what it cannot show, and the 0 or nothing
  // that the calculation takes for one ring, is one ring.
  const int rings = ParseLeadingInt(text);
  if (rings < INT_MAX) return FormatInt(std::max(rings, 1));
  // Too many to count: kept as written, for the calculation to refuse, not
  // made another stack.
  constexpr std::string_view kDigits = "0123456789";
  const std::size_t first = text.find_first_not_of('0', text.find_first_of(kDigits));
  return std::string(text.substr(first, text.find_first_not_of(kDigits, first) - first));
}

std::string_view UnwritableKey(const DesignInputs& inputs) {
  for (const Field& f : kFields)
    if (f.text && (inputs.*f.text).find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) return f.key;
  return {};
}

std::optional<WriteError> WriteDesignFile(const std::filesystem::path& file, const DesignInputs& inputs) {
  if (!UnwritableKey(inputs).empty()) Refuse("a design value with a line break or a NUL would break the design file");
  return WriteWholeFile(file, ComposeDesignFile(inputs));
}

std::string AdoptReadDesign(DesignInputs& inputs, DesignInputs read) {
  std::string named = std::move(read.core);
  read.core = std::move(inputs.core);
  inputs = std::move(read);
  return named;
}

bool ReadDesignFile(const std::filesystem::path& file, DesignInputs& inputs, ReadError* error) {
  const auto bytes = ReadWholeFile(file, error, kDesignFileSizeLimit);
  if (!bytes) return false;
  ParseDesignFile(TextUpToNul(*bytes), inputs);
  return true;
}

std::string ComposeDesignFileName(std::string_view core, std::string_view mater, std::string_view F,
                                  std::string_view Umin, std::string_view U2, std::string_view I2) {
  std::string name(core);
  std::replace(name.begin(), name.end(), '/', 'x');
  for (const auto& [marker, suffix] : kMaterialMarkers)
    if (mater.find(marker) != std::string_view::npos) name.append(suffix);
  name.append(" ").append(F).append("кГц, "_w);
  name.append(Umin).append("В, "_w);
  name.append(U2).append("Вх"_w);
  name.append(I2).append("А"_w);
  std::replace(name.begin(), name.end(), '.', ',');
  // No control character belongs in a file name; 0x98 has no character in
  // Windows-1251 and would come out as one.
  std::replace_if(
      name.begin(), name.end(),
      [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || byte == 0x98;
      },
      '_');
  name.append(".sav");
  return name;
}

}  // namespace velmora

namespace velmora {

std::string FittedFileName(std::string_view cp1251Stem, std::string_view extension) {
  constexpr std::size_t kNameMax = 255;  // bytes of a name, on the usual file systems
  std::size_t room = kNameMax - std::min(kNameMax, Utf8FromCp1251(extension).size());
  std::size_t cut = 0;
  // Each Windows-1251 byte is one character: the stem is cut between two.
  for (; cut < cp1251Stem.size(); ++cut) {
    const std::size_t bytes = Utf8FromCp1251(cp1251Stem.substr(cut, 1)).size();
    if (bytes > room) break;
    room -= bytes;
  }
  return std::string(cp1251Stem.substr(0, cut)) + std::string(extension);
}

std::string ProposedDesignFileName(const DesignInputs& inputs) {
  std::string name = ComposeDesignFileName(inputs.core, inputs.mater, inputs.F, inputs.Umin, inputs.U2, inputs.I2);
  name.erase(name.size() - std::string_view(".sav").size());
  return FittedFileName(name, ".sav");
}

std::optional<std::string> ListedDesignFileName(std::string_view utf8Name) {
  std::optional<std::string> name = Cp1251FromUtf8(utf8Name);
  if (!name || name->size() < 4) return std::nullopt;
  if (CompareIgnoringCase(std::string_view(*name).substr(name->size() - 4), ".sav") != 0) return std::nullopt;
  return name;
}

bool IsBareName(std::string_view cp1251Name) {
  return cp1251Name.find_first_of("/\\") == std::string_view::npos && cp1251Name != "." && cp1251Name != "..";
}

bool HoldsAnotherDesign(const std::filesystem::path& file, const DesignInputs& inputs) {
  const std::optional<std::string> bytes = ReadWholeFile(file, nullptr, kDesignFileSizeLimit);
  if (!bytes || bytes->empty() || !BeginsAsKind(*bytes, OutputKind::Design)) return false;
  DesignInputs held;
  ParseDesignFile(TextUpToNul(*bytes), held);
  return ComposeDesignFile(held) != ComposeDesignFile(inputs);
}

}  // namespace velmora
