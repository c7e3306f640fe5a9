#include "Encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "Cp1251.h"

namespace velmora {

std::string Utf8FromCp1251(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const char16_t cp = cp1251::CodePointOf(static_cast<unsigned char>(c));
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

namespace {

// Whether the text reads as UTF-16 of one byte order: nearly every one of its
// first code units (up to 4096) is a printable ASCII character, a tab or a
// line break, or a Cyrillic letter.
bool LooksLikeUtf16(std::string_view bytes, bool bigEndian) {
  const std::size_t units = std::min<std::size_t>(bytes.size() / 2, 4096);
  if (units == 0) return false;
  std::size_t textual = 0;
  for (std::size_t i = 0; i < units; ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]), second = static_cast<unsigned char>(bytes[2 * i + 1]);
    const unsigned high = bigEndian ? first : second, low = bigEndian ? second : first;
    const bool ascii = high == 0 && ((low >= 0x20 && low < 0x7F) || low == '\t' || low == '\r' || low == '\n');
    if (ascii || high == 0x04) ++textual;
  }
  return textual * 10 >= units * 9;
}

// The length of the well-formed UTF-8 sequence at `at` beyond ASCII (no
// overlong forms, surrogates or code points above U+10FFFF), 0 for none.
std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t at) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  if (length == 0 || at + length > bytes.size()) return 0;
  // The second byte's range is narrower after these leads.
  unsigned char low = 0x80, high = 0xBF;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  for (std::size_t k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(bytes[at + k]);
    if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

bool IsUtf8BeyondAscii(std::string_view bytes) {
  bool beyond = false;
  for (std::size_t at = 0; at < bytes.size();) {
    // 32 ASCII bytes at a time: a large database is mostly numbers.
    if (std::uint64_t words[4]; at + sizeof words <= bytes.size()) {
      std::memcpy(words, bytes.data() + at, sizeof words);
      if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080u) == 0) {
        at += sizeof words;
        continue;
      }
    }
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    const std::size_t length = Utf8SequenceAt(bytes, at);
    if (length == 0) return false;  // the first Windows-1251 letter ends the scan
    beyond = true;
    at += length;
  }
  return beyond;
}

}  // namespace

UnicodeForm DetectUnicodeForm(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return UnicodeForm::Utf8;
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return UnicodeForm::Utf16;
  if (LooksLikeUtf16(bytes, false) || LooksLikeUtf16(bytes, true)) return UnicodeForm::Utf16;
  if (IsUtf8BeyondAscii(bytes)) return UnicodeForm::Utf8;
  return UnicodeForm::None;
}

namespace {

// Windows-1251 of `utf8`, each character the code page lacks and each byte
// that begins no well-formed sequence (a cut, overlong or surrogate one
// among them) given as `missing`; nullopt at the first of them when
// `missing` is NUL.
std::optional<std::string> Cp1251Of(std::string_view utf8, char missing) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceAt(utf8, i);
    int byte = -1;
    if (length > 0) {
      char32_t cp = lead & (0x7F >> length);
      for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
      byte = cp1251::ByteOf(cp);
    }
    if (byte < 0 && missing == '\0') return std::nullopt;
    out += byte < 0 ? missing : static_cast<char>(byte);
    i += length > 0 ? length : 1;
  }
  return out;
}

}  // namespace

std::optional<std::string> Cp1251FromUtf8(std::string_view utf8) {
  return Cp1251Of(utf8, '\0');
}

std::string Cp1251FromUtf8Lossy(std::string_view utf8) {
  return *Cp1251Of(utf8, '?');
}

}  // namespace velmora
