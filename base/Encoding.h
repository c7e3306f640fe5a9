#pragma once
// Windows-1251 <-> UTF-8 at the program's edges (widgets, file names on disk,
// terminal output). The model keeps Windows-1251 bytes.

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

std::string Utf8FromCp1251(std::string_view bytes);

// nullopt when the text holds a character that Windows-1251 cannot show or
// is not valid UTF-8.
std::optional<std::string> Cp1251FromUtf8(std::string_view utf8);

}  // namespace velmora
