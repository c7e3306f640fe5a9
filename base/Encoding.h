#pragma once
// Windows-1251 <-> UTF-8 at the program's edges (widgets, file names on disk,
// terminal output). The model keeps Windows-1251 bytes.

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

std::string Utf8FromCp1251(std::string_view bytes);

// nullopt when the text holds a character that Windows-1251 cannot show or
// is not valid UTF-8 (an overlong form or a surrogate included).
std::optional<std::string> Cp1251FromUtf8(std::string_view utf8);

// A UTF-8 text (system messages, file names, what a page sends) in
// Windows-1251, '?' for a character the code page lacks and for each byte
// that begins no well-formed sequence.
std::string Cp1251FromUtf8Lossy(std::string_view utf8);

// A Unicode form that a file meant to be Windows-1251 text turns out to be
// written in, as its bytes tell: UTF-8 by its byte order mark, or by being
// valid UTF-8 throughout with at least one character beyond ASCII; UTF-16 by
// its mark, or without one by the zero bytes that ASCII characters have in
// every other place. None for anything else, plain ASCII included: a
// Windows-1251 text with letters beyond ASCII is next to never valid UTF-8.
enum class UnicodeForm { None, Utf8, Utf16 };
UnicodeForm DetectUnicodeForm(std::string_view bytes);

}  // namespace velmora
