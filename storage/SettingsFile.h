#pragma once
// The core adviser's section of the settings file: after the design's keys, a
// header line "[Подбор сердечника]" and a key line "key\t= value\r\n" per
// field, Windows-1251. Only the settings file holds it, never a design file,
// and only when a field differs from its default, so that the settings file
// of a user who never changed the adviser is written as before.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "AdviserSettings.h"
#include "Cp1251.h"
#include "DesignInputs.h"
#include "FileStore.h"

namespace velmora {

inline constexpr std::string_view kAdviserSection = "Подбор сердечника"_w;

// The most characters an adviser's field holds, that of a line edit: a longer
// value would be cut where it is shown, so it is cut where it is read.
inline constexpr std::size_t kAdviserFieldLimit = 32767;

// The section, from its header line on; empty at the defaults. A text is
// written up to its first control byte and to kAdviserFieldLimit, as it
// would be read back.
std::string ComposeAdviserSection(const AdviserSettings& settings);

// The section of a settings file's text: the first line that begins with
// its header, up to the next line that begins with "[". Without the section
// every field has its default; so has each field whose key is missing or
// whose value the adviser would refuse: a switch other than 0 or 1, a stack
// outside 1 to 10, a range's or a limit's value that is not a number above
// zero (read with commas as points, as the adviser reads its fields). A
// field's value is cut to kAdviserFieldLimit before it is judged. The lists
// (materials_off, hidden_columns) are taken as they stand; the window passes
// over the names it does not know.
AdviserSettings ParseAdviserSection(std::string_view text);

// The settings file: the design file of `inputs`, then the adviser's
// section. Refuses what WriteDesignFile refuses, as it does.
std::optional<WriteError> WriteSettingsFile(const std::filesystem::path& file, const DesignInputs& inputs,
                                            const AdviserSettings& adviser);

// ReadDesignFile for the design, and the adviser's section of the same
// bytes. False, with both unchanged, when the file is not read.
bool ReadSettingsFile(const std::filesystem::path& file, DesignInputs& inputs, AdviserSettings& adviser,
                      ReadError* error = nullptr);

}  // namespace velmora
