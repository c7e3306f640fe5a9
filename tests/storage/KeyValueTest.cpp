/*
 * Tests GetKeyValue against section-headed text, where a quick substring search would give wrong
 * answers. A section begins at its exact bracketed name. A key counts only as a whole word at the
 * start of a line, followed by "=". Its value runs from after "=" to the first control byte, with
 * spaces trimmed. Where a section ends depends on the SectionEnd mode. Each case names what it
 * checks, and an empty expected value stands for a key that is not found.
 */
#include <gtest/gtest.h>

#include "Cp1251.h"
#include "KeyValue.h"

namespace velmora {
namespace {

// One lookup case. `what` goes to SCOPED_TRACE, so a failing case is named in the report.
struct LookupCase {
  const char* what;
  std::string_view text;
  std::string_view section;
  std::string_view key;
  std::string_view expected;
  // Defaults to AnyBracket, the database-entry rule, so only the header-line test below chooses
  // another ending.
  SectionEnd end = SectionEnd::AnyBracket;
};

// "[T50" also begins "[T50-2]", and "H" is inside "High Flux 1". The section must match its whole
// bracketed name, and a missing key must not be taken from a later section.
TEST(GetKeyValue, FindsTheKeyOnlyInsideItsOwnSection) {
  const LookupCase cases[] = {
      {"a name that begins another name", "[T50-2]\r\nOD = 1\r\n\r\n[T50]\r\nOD = 2\r\n", "T50", "OD", "2"},
      {"a key text inside the name", "[High Flux 1]\r\nOD = 1\r\nH = 5\r\n", "High Flux 1", "H", "5"},
      {"a key missing from the entry does not reach into the next", "[A]\r\nOD = 1\r\n\r\n[B]\r\nH = 3\r\n", "A", "H",
       ""},
      {"an unknown section", "[A]\r\nOD = 1\r\n", "B", "OD", ""},
      {"the section name without its brackets elsewhere", "A\r\nOD = 9\r\n[A]\r\nOD = 1\r\n", "A", "OD", "1"},
      {"the rest of the header line holds no key", "[A] OD = 1\r\n", "A", "OD", ""},
      {"an entry ends at a \"[\" in the middle of a line", "[A]\r\nOD = 1[B]\r\nH = 2\r\n", "A", "H", ""},
      {"the first of two sections of one name", "[A]\r\nOD = 1\r\n[A]\r\nOD = 2\r\n", "A", "OD", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GetKeyValue(c.text, c.section, c.key, c.end), c.expected);
  }
}

// A letter right after the key makes it a longer word, and a byte from 0x80 counts as a letter, so
// "ODx" and "H\xE0" are passed over. Case matters, and a line without "=" is skipped.
TEST(GetKeyValue, KeyIsAWholeWordAtTheStartOfALineWithAnEqualsSign) {
  const LookupCase cases[] = {
      {"no blanks around =", "[A]\r\nOD=1\r\n", "A", "OD", "1"},
      {"several blanks", "[A]\r\n  \tOD \t  =   1\r\n", "A", "OD", "1"},
      {"LF line ends", "[A]\nID = 2\nOD = 1\n", "A", "OD", "1"},
      {"a longer word that begins with the key", "[A]\r\nODx = 1\r\nOD = 2\r\n", "A", "OD", "2"},
      {"a Cyrillic letter continues the word", "[A]\r\nH\xE0 = 1\r\nH = 2\r\n", "A", "H", "2"},
      {"a key line without = is passed over", "[A]\r\nOD\r\nOD = 7\r\n", "A", "OD", "7"},
      {"no = on the key's line takes nothing from the next", "[A]\r\nOD\r\nID = 3\r\n", "A", "OD", ""},
      {"the key in the middle of a line", "[A]\r\nX OD = 1\r\n", "A", "OD", ""},
      {"case matters: rds", "[A]\r\nRds = 0.008\r\nrds = 1\r\n", "A", "rds", "1"},
      {"case matters: Rds", "[A]\r\nrds = 1\r\nRds = 0.008\r\n", "A", "Rds", "0.008"},
      {"an empty key", "[A]\r\n= 1\r\n", "A", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GetKeyValue(c.text, c.section, c.key, c.end), c.expected);
  }
}

// Spaces after "=" are skipped, but a TAB there ends the value at once, which gives "". Trailing
// spaces are trimmed.
TEST(GetKeyValue, ValueRunsToTheFirstControlByteAndLosesItsSpaces) {
  // The _w literal's bytes from 0x80 are built into the text, so the value must come back as
  // exactly those bytes.
  const std::string cyrillic = "[A]\r\nmater\t= " + std::string("МП60 Россия"_w) + "\r\n";
  // The NUL case needs an explicit length of 14, because a plain C string would end at the NUL and
  // never hold the "2" after it.
  const LookupCase cases[] = {
      {"only the first = is consumed", "[A]\r\ncore\t= A=B\r\n", "A", "core", "A=B"},
      {"a TAB ends the value", "[A]\r\nF\t= 100\t200\r\n", "A", "F", "100"},
      {"a TAB right after =", "[A]\r\nF =\t100\r\n", "A", "F", ""},
      {"spaces trimmed, tabs not reached", "[A]\r\nF =   100  \r\n", "A", "F", "100"},
      {"a value of spaces", "[A]\r\nF =    \r\n", "A", "F", ""},
      {"other control bytes end it",
       "[A]\r\nF = 1\x01"
       "2\r\n",
       "A", "F", "1"},
      {"a NUL ends it",
       std::string_view("[A]\r\nF = 1\0"
                        "2\r\n",
                        14),
       "A", "F", "1"},
      {"bytes from 0x80 belong to the value", cyrillic, "A", "mater", "МП60 Россия"_w},
      {"the end of the text", "[A]\r\nF = 5", "A", "F", "5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GetKeyValue(c.text, c.section, c.key, c.end), c.expected);
  }
}

// In HeaderLine mode, a "[" inside a value does not end the section. A line whose first non-blank
// is "[" does end it, even when indented.
TEST(GetKeyValue, HeaderLineSectionsKeepBracketsInsideValues) {
  constexpr std::string_view text = "[INI_DATA]\r\nU2\t= 19[\r\nI2\t= [6.8]\r\n  [NEXT]\r\nUd\t= 0.6\r\n";
  EXPECT_EQ(GetKeyValue(text, "INI_DATA", "U2", SectionEnd::HeaderLine), "19[");
  EXPECT_EQ(GetKeyValue(text, "INI_DATA", "I2", SectionEnd::HeaderLine), "[6.8]");
  // "Ud" lies past the indented "[NEXT]" line, so it is outside INI_DATA.
  EXPECT_EQ(GetKeyValue(text, "INI_DATA", "Ud", SectionEnd::HeaderLine), "");
  // The same text as a database entry ends at the first "[".
  EXPECT_EQ(GetKeyValue(text, "INI_DATA", "I2", SectionEnd::AnyBracket), "");
}

}  // namespace
}  // namespace velmora
