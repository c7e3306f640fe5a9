#include "TextCompare.h"

#include "Cp1251.h"

namespace velmora {

char FoldCase(char byte) {
  const auto b = static_cast<unsigned char>(byte);
  if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
  if (b >= 0xC0 && b <= 0xDF) return static_cast<char>(b + 32);  // А..Я
  switch (b) {
    case 0xA8:
      return static_cast<char>(0xB8);  // Ё
    case 0x80:
      return static_cast<char>(0x90);  // Ђ
    case 0x81:
      return static_cast<char>(0x83);  // Ѓ
    case 0x8A:
      return static_cast<char>(0x9A);  // Љ
    case 0x8C:
      return static_cast<char>(0x9C);  // Њ
    case 0x8D:
      return static_cast<char>(0x9D);  // Ќ
    case 0x8E:
      return static_cast<char>(0x9E);  // Ћ
    case 0x8F:
      return static_cast<char>(0x9F);  // Џ
    case 0xA1:
      return static_cast<char>(0xA2);  // Ў
    case 0xA3:
      return static_cast<char>(0xBC);  // Ј
    case 0xA5:
      return static_cast<char>(0xB4);  // Ґ
    case 0xAA:
      return static_cast<char>(0xBA);  // Є
    case 0xAF:
      return static_cast<char>(0xBF);  // Ї
    case 0xB2:
      return static_cast<char>(0xB3);  // І
    case 0xBD:
      return static_cast<char>(0xBE);  // Ѕ
    default:
      return byte;
  }
}

int CompareIgnoringCase(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t x = cp1251::CodePointOf(static_cast<unsigned char>(FoldCase(a[i])));
    const char16_t y = cp1251::CodePointOf(static_cast<unsigned char>(FoldCase(b[i])));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && CompareIgnoringCase(text.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace velmora
