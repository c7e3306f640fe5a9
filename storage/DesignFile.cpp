#include "DesignFile.h"

#include <algorithm>
#include <array>
#include <climits>
#include <stdexcept>
#include <utility>

#include "Cp1251.h"
#include "KeyValue.h"
#include "NumberText.h"

namespace velmora {
namespace {

constexpr std::string_view kSection = "INI_DATA";

void AppendLine(std::string& out, std::string_view key, std::string_view value) {
  out.append(key).append("\t= ").append(value).append("\r\n");
}

// The keys in file order, each with its field: a text, a switch written as
// an integer, or the stack. The order is part of the format.
struct Field {
  std::string_view key;
  std::string DesignInputs::*text = nullptr;
  int DesignInputs::*number = nullptr;
  bool stack = false;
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
};

constexpr std::array<std::string_view, std::size(kFields)> kKeys = [] {
  std::array<std::string_view, std::size(kFields)> keys;
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = kFields[i].key;
  return keys;
}();

const Field* FindField(std::string_view key) {
  for (const Field& f : kFields)
    if (f.key == key) return &f;
  return nullptr;
}

std::string ValueToWrite(const Field& f, const DesignInputs& inputs) {
  if (f.stack) return StoredRings(inputs.rings);
  return f.text ? inputs.*f.text : FormatInt(inputs.*f.number);
}

void Store(const Field& f, std::string value, DesignInputs& inputs) {
  if (f.stack)
    inputs.rings = StoredRings(value);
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
  for (const Field& f : kFields) AppendLine(out, f.key, ValueToWrite(f, inputs));
  return out;
}

void ParseDesignFile(std::string_view text, DesignInputs& inputs) {
  for (const Field& f : kFields) Store(f, GetKeyValue(text, kSection, f.key, SectionEnd::HeaderLine), inputs);
}

std::span<const std::string_view> DesignFileKeys() {
  return kKeys;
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
  if (!UnwritableKey(inputs).empty())
    throw std::invalid_argument("a design value with a line break or a NUL would break the design file");
  return WriteWholeFile(file, ComposeDesignFile(inputs));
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
