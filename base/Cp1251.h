#pragma once
// Windows-1251, the code page of every text the program keeps and every file it
// writes. The table is the one mapping of the code page in the program: the
// literal operator below uses it at compile time, the runtime conversions of
// Encoding.h use it at the program's edges.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace velmora::cp1251 {

// Unicode code point of the bytes 0x80..0xFF. 0x98 has no character in the
// code page; it maps to U+0098 so that every byte string survives a round trip.
inline constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xF8
};

// The byte for a code point, or -1 when the code page has no such character.
constexpr int ByteOf(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (std::size_t i = 0; i < kHighHalf.size(); ++i)
    if (char32_t{kHighHalf[i]} == cp) return static_cast<int>(0x80 + i);
  return -1;
}

constexpr char16_t CodePointOf(unsigned char byte) {
  return byte < 0x80 ? char16_t{byte} : kHighHalf[byte - 0x80];
}

namespace detail {

template <std::size_t N>
struct Utf8Literal {
  char text[N]{};
  consteval Utf8Literal(const char (&in)[N]) { std::copy_n(in, N, text); }
};

// Decodes one UTF-8 sequence at s[i]; advances i.
constexpr char32_t DecodeUtf8(const char* s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
  char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
  ++i;
  for (; extra > 0; --extra, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return cp;
}

constexpr std::size_t EncodedLength(const char* s, std::size_t n) {
  std::size_t count = 0;
  for (std::size_t i = 0; i + 1 < n;) {
    DecodeUtf8(s, i);
    ++count;
  }
  return count;
}

// Never defined, nor constexpr: called only for a literal that holds a
// character Windows-1251 lacks, whose conversion is then a compile error.
void CharacterOutsideWindows1251();

template <Utf8Literal L>
struct Encoded {
  static constexpr std::size_t size = EncodedLength(L.text, sizeof(L.text));
  static constexpr std::array<char, size + 1> bytes = [] {
    std::array<char, size + 1> out{};
    std::size_t k = 0;
    for (std::size_t i = 0; i + 1 < sizeof(L.text);) {
      const int b = ByteOf(DecodeUtf8(L.text, i));
      if (b < 0) CharacterOutsideWindows1251();
      out[k++] = static_cast<char>(b);
    }
    return out;
  }();
};

}  // namespace detail

// "текст"_w is the Windows-1251 byte string of a UTF-8 source literal, converted
// by the compiler, so model texts can be written readably.
template <detail::Utf8Literal L>
constexpr std::string_view operator""_w() {
  return {detail::Encoded<L>::bytes.data(), detail::Encoded<L>::size};
}

}  // namespace velmora::cp1251

namespace velmora {
using cp1251::operator""_w;
}
