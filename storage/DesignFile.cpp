#include "DesignFile.h"

#include <algorithm>
#include <array>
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
  AppendLine(out, "core", inputs.core);
  AppendLine(out, "mater", inputs.mater);
  AppendLine(out, "chopper", FormatInt(inputs.chopper));
  AppendLine(out, "F", inputs.F);
  AppendLine(out, "j", inputs.j);
  AppendLine(out, "rds", FormatInt(inputs.rds));
  AppendLine(out, "Rds", inputs.Rds);
  AppendLine(out, "Unas", inputs.Unas);
  AppendLine(out, "Umin", inputs.Umin);
  AppendLine(out, "Umax", inputs.Umax);
  AppendLine(out, "U2", inputs.U2);
  AppendLine(out, "I2", inputs.I2);
  AppendLine(out, "Irip", inputs.Irip);
  AppendLine(out, "Ud", inputs.Ud);
  AppendLine(out, "dprov", inputs.dprov);
  AppendLine(out, "use_D", FormatInt(inputs.use_D));
  return out;
}

void ParseDesignFile(std::string_view text, DesignInputs& inputs) {
  const auto get = [text](std::string_view key) { return GetKeyValue(text, kSection, key, SectionEnd::HeaderLine); };
  inputs.core = get("core");
  inputs.mater = get("mater");
  inputs.chopper = ParseLeadingInt(get("chopper"));
  inputs.F = get("F");
  inputs.j = get("j");
  inputs.rds = ParseLeadingInt(get("rds"));
  inputs.Rds = get("Rds");
  inputs.Unas = get("Unas");
  inputs.Umin = get("Umin");
  inputs.Umax = get("Umax");
  inputs.U2 = get("U2");
  inputs.I2 = get("I2");
  inputs.Irip = get("Irip");
  inputs.Ud = get("Ud");
  inputs.dprov = get("dprov");
  inputs.use_D = ParseLeadingInt(get("use_D"));
}

std::optional<WriteError> WriteDesignFile(const std::filesystem::path& file, const DesignInputs& inputs) {
  return WriteWholeFile(file, ComposeDesignFile(inputs));
}

bool ReadDesignFile(const std::filesystem::path& file, DesignInputs& inputs, ReadError* error) {
  const auto bytes = ReadWholeFile(file, error);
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
  name.append(".sav");
  return name;
}

}  // namespace velmora
