/*
 * Tests the Windows-1251 side of the text handling. It checks that the _w literal yields code-page
 * bytes, that strict and lossy conversion from UTF-8 behave as expected, and that every byte
 * survives a round trip through UTF-8. It also checks that DetectUnicodeForm tells UTF-8 and
 * UTF-16 apart from code-page text, with or without a byte order mark. Each table test runs every
 * row and labels a failure with its input or description.
 */
#include <gtest/gtest.h>

#include "Cp1251.h"
#include "Encoding.h"

namespace velmora {
namespace {

TEST(Cp1251, LiteralsAreWindows1251Bytes) {
  EXPECT_EQ("кГц, "_w, std::string_view("\xEA\xC3\xF6\x2C\x20"));
  EXPECT_EQ("МП60"_w, std::string_view("\xCC\xCF\x36\x30"));
  EXPECT_EQ("Ёё№"_w, std::string_view("\xA8\xB8\xB9"));
}

TEST(Cp1251, EveryByteSurvivesARoundTripThroughUtf8) {
  std::string all;
  // The text holds every byte from 1 to 255; NUL is left out.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const auto back = Cp1251FromUtf8(Utf8FromCp1251(all));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, all);
  // A single Cyrillic letter converts to the same letter in UTF-8.
  EXPECT_EQ(Utf8FromCp1251("Т"_w), "Т");
}

TEST(Cp1251, RefusesWhatTheCodePageCannotHold) {
  EXPECT_FALSE(Cp1251FromUtf8("日本").has_value());
  EXPECT_FALSE(Cp1251FromUtf8("\xD0").has_value());       // cut sequence
  EXPECT_FALSE(Cp1251FromUtf8("\xFF\x41").has_value());   // not UTF-8
  EXPECT_FALSE(Cp1251FromUtf8("a\xC0\x80").has_value());  // an overlong NUL, which would end a name
  // Strict conversion succeeds when every character is in the code page.
  EXPECT_EQ(Cp1251FromUtf8("Привет, T106"), std::string("Привет, T106"_w));
}

TEST(Cp1251, PutsAQuestionMarkForWhatItCannotHold) {
  const struct {
    const char* utf8;
    std::string cp1251;
  } cases[] = {
      {"Привет, T106", std::string("Привет, T106"_w)},
      {"日本 №1", std::string("?? №1"_w)},    // a character beyond the code page each
      {"a\xD0", "a?"},                        // a sequence cut at the end
      {"\xFF\x41\xC3\xA9", "?A?"},            // a byte no sequence begins with, and é
      {"\xE0\x80\x80x", "???x"},              // an overlong form: each byte alone
      {"\xF0\x9F\x98\x80\xC2\xB0", "?\xB0"},  // four bytes, then the degree sign
  };
  // A failing row is labelled with its UTF-8 input.
  for (const auto& c : cases) EXPECT_EQ(Cp1251FromUtf8Lossy(c.utf8), c.cp1251) << c.utf8;
}

// UTF-16 of a Unicode text, little or big endian, without a mark.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  // Each char16_t unit becomes two bytes, high byte first when bigEndian: unit 0x1234 gives 0x12
  // 0x34 big endian and 0x34 0x12 little endian.
  std::string bytes;
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

TEST(Cp1251, TellsADatabaseInUtf8OrUtf16FromWindows1251Text) {
  // The same text is used per row as UTF-8, or converted to Windows-1251 through Cp1251FromUtf8.
  const std::string database = "[К20х12х6]\r\nOD = 20,0\r\nID = 12.0\r\n[T106]\r\nOD = 26.9\r\n\r\n";  // UTF-8
  const std::u16string wide = u"[К20х12х6]\r\nOD = 20,0\r\n[T106]\r\nOD = 26.9\r\n";
  const struct {
    const char* what;
    std::string bytes;
    UnicodeForm form;
  } cases[] = {
      {"empty", "", UnicodeForm::None},
      {"plain ASCII", "[T106]\r\nOD = 26.9\r\n", UnicodeForm::None},
      {"Windows-1251 with Cyrillic", *Cp1251FromUtf8(database), UnicodeForm::None},
      {"Windows-1251 with NUL bytes", std::string("[A]\r\n\0\0[B]\0\r\nOD = 1\r\n", 21), UnicodeForm::None},
      {"Windows-1251 ending in a letter", "[T" + std::string("Р"_w), UnicodeForm::None},
      {"all Windows-1251 letters",
       *Cp1251FromUtf8("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя№«»°±µ"), UnicodeForm::None},
      {"an overlong form is no UTF-8", "[\xC0\xAF]", UnicodeForm::None},
      {"UTF-8 with its mark", "\xEF\xBB\xBF[T106]\r\n", UnicodeForm::Utf8},
      {"UTF-8 holding Cyrillic", database, UnicodeForm::Utf8},
      {"UTF-8 holding a micro sign only", "[T106 \xC2\xB5]\r\n", UnicodeForm::Utf8},
      {"UTF-16 little endian with its mark", "\xFF\xFE" + Utf16(wide, false), UnicodeForm::Utf16},
      {"UTF-16 big endian with its mark", "\xFE\xFF" + Utf16(wide, true), UnicodeForm::Utf16},
      {"UTF-16 little endian without a mark", Utf16(wide, false), UnicodeForm::Utf16},
      {"UTF-16 big endian without a mark", Utf16(wide, true), UnicodeForm::Utf16},
      {"UTF-16 of Cyrillic only", Utf16(u"Кольцо", false), UnicodeForm::Utf16},
  };
  // Code-page text is None even when it holds NULs or invalid UTF-8 sequences, and UTF-16 is
  // recognised without a mark in either byte order.
  for (const auto& c : cases) EXPECT_EQ(DetectUnicodeForm(c.bytes), c.form) << c.what;
}

}  // namespace
}  // namespace velmora
