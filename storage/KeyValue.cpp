/*
 * Reads one key's value from text split into "[name]" sections, such as the core database and
 * design files. GetKeyValue finds the first occurrence of the bracketed name and ends its body
 * either at the next "[" anywhere or at the next line that begins with "[". It then walks the body
 * line by line, starting after the header's line, and hands each line to ValueOnLine. ValueOnLine
 * takes the key only as a whole word at the line's start, and KeyLineValue trims what follows the
 * first "=". Nothing is shared between calls, and every result is a view into or a copy of the
 * input.
 */
#include "KeyValue.h"

#include <optional>

namespace velmora {
namespace {

constexpr std::string_view kLineBreaks = "\r\n";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Bytes that continue a word, so that "F" is not found inside "FT-140" and
// "H" not inside "High". Windows-1251 letters are all above 0x7F.
bool IsWordByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_' || b >= 0x80;
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  return pos;
}

// The start of the first line after `from` that begins with "[".
std::size_t FindHeaderLine(std::string_view text, std::size_t from) {
  // The search starts at the first break at or after `from`, so the line `from` stands on is never
  // tested. Both "\r" and "\n" are tried: for "\r\n[" the test at "\r" fails on the "\n", and the
  // test at "\n" finds the "[".
  for (std::size_t pos = text.find_first_of(kLineBreaks, from); pos != std::string_view::npos;
       pos = text.find_first_of(kLineBreaks, pos + 1)) {
    const std::size_t first = SkipBlanks(text, pos + 1);
    if (first < text.size() && text[first] == '[') return first;
  }
  // With no header line, the section runs to the end of the text; this never returns npos.
  return text.size();
}

}  // namespace

std::optional<std::string_view> ValueOnLine(std::string_view line, std::string_view key) {
  std::size_t pos = SkipBlanks(line, 0);
  // substr clamps, so a line shorter than the key gives a shorter view that fails the compare
  // rather than throwing.
  if (line.substr(pos, key.size()) != key) return std::nullopt;
  pos += key.size();
  // Key "F" on "FT-140 = 3" stops at the "T" and is refused, while "F = 3" and "F=3" pass.
  if (pos < line.size() && IsWordByte(line[pos])) return std::nullopt;
  // The "=" may stand anywhere after the key, so "F x = 3" still yields "3".
  const std::size_t equals = line.find('=', pos);
  if (equals == std::string_view::npos) return std::nullopt;
  return KeyLineValue(line.substr(equals + 1));
}

std::string_view KeyLineValue(std::string_view afterEquals) {
  std::size_t stop = 0;
  while (stop < afterEquals.size() && static_cast<unsigned char>(afterEquals[stop]) > 0x0D) ++stop;
  const std::string_view value = afterEquals.substr(0, stop);
  const std::size_t first = value.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // find_last_not_of cannot be npos here, because a non-space exists: "  12.5  " gives first 2 and
  // last 5, so the length is 4 and the result is "12.5".
  return value.substr(first, value.find_last_not_of(' ') - first + 1);
}

std::string SectionHeader(std::string_view name) {
  std::string header;
  header.reserve(name.size() + 2);
  header.append("[").append(name).append("]");
  return header;
}

std::string GetKeyValue(std::string_view text, std::string_view section, std::string_view key, SectionEnd end) {
  if (key.empty()) return {};
  const std::string header = SectionHeader(section);
  const std::size_t found = text.find(header);
  if (found == std::string_view::npos) return {};
  const std::size_t bodyStart = found + header.size();
  // For AnyBracket a missing "[" yields npos, which the next line maps to the end; FindHeaderLine
  // already returns text.size().
  std::size_t bodyEnd = end == SectionEnd::AnyBracket ? text.find('[', bodyStart) : FindHeaderLine(text, bodyStart);
  if (bodyEnd == std::string_view::npos) bodyEnd = text.size();
  const std::string_view body = text.substr(bodyStart, bodyEnd - bodyStart);

  // The rest of the header's own line holds no key: start at the next line.
  for (std::size_t pos = body.find_first_of(kLineBreaks); pos != std::string_view::npos;) {
    const std::size_t lineStart = pos + 1;
    pos = body.find_first_of(kLineBreaks, lineStart);
    const std::size_t lineEnd = pos == std::string_view::npos ? body.size() : pos;
    // The first matching line wins, even when its value is empty: "key =" returns "" at once and
    // later lines of the same key are never read.
    if (const auto value = ValueOnLine(body.substr(lineStart, lineEnd - lineStart), key)) return std::string(*value);
  }
  return {};
}

}  // namespace velmora
