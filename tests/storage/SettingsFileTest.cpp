/*
 * Tests the settings file: the design file's text followed by an adviser section. Settings at
 * their defaults compose to no section, and no section parses back as the defaults. The section's
 * header counts only at the start of a line. A bad or missing value resets just its own field.
 * Values longer than kAdviserFieldLimit are cut on both read and write. List items are kept only
 * if they read back.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DesignFile.h"
#include "FileBytes.h"
#include "SettingsFile.h"
#include "TempFolder.h"

namespace velmora {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// Every field away from its default.
AdviserSettings Changed() {
  // Every field differs from its default, so any field that fails to round-trip makes the
  // whole-struct EXPECT_EQ fail.
  AdviserSettings s;
  s.materialsOff = {"-8", "90u Kool Mu", std::string("МП140"_w)};
  s.maxRings = "2";
  s.frequency = {1, "100", "300", "50"};
  s.ripple = {1, "20", "40", "2,5"};  // a comma, as typed
  s.maxFill = {0, "0.35"};
  s.minMuRatio = {0, "60"};
  s.minLpkRatio = {1, "95"};
  s.maxDT = {1, "40"};
  s.maxOD = {1, "45"};
  s.maxTw = {0, "110"};
  s.ironBelowAging = 0;
  s.band = {1, "5"};
  s.hiddenColumns = {"Hw", "L0"};
  return s;
}

class SettingsFileTest : public testing::InTempFolder {};

TEST_F(SettingsFileTest, TheSectionFollowsTheDesignAndReadsBackWhole) {
  DesignInputs design;
  design.core = "T106";
  design.F = "250";
  ASSERT_EQ(WriteSettingsFile("Velmora.ini", design, Changed()), std::nullopt);
  const std::string file = ReadFile("Velmora.ini");
  const std::string designFile = ComposeDesignFile(design);
  // The design keys must come out byte for byte as ComposeDesignFile gives them, with the section
  // appended after them.
  ASSERT_TRUE(file.starts_with(designFile)) << "the design's keys first, as before";
  EXPECT_TRUE(file.substr(designFile.size()).starts_with(std::string("[Подбор сердечника]\r\n"_w)));
  EXPECT_NE(file.find(std::string("materials_off\t= -8;90u Kool Mu;МП140\r\n"_w)), std::string::npos);
  EXPECT_NE(file.find("ripple_step\t= 2,5\r\n"), std::string::npos);
  EXPECT_TRUE(file.ends_with("hidden_columns\t= Hw;L0\r\n"));

  DesignInputs readDesign;
  AdviserSettings readAdviser;
  ASSERT_TRUE(ReadSettingsFile("Velmora.ini", readDesign, readAdviser));
  EXPECT_EQ(readAdviser, Changed());
  EXPECT_EQ(readDesign.F, "250");
  EXPECT_EQ(readDesign.core, "T106");
  // tsw was never set, so it must stay at its default. Reading the section must not change design
  // fields.
  EXPECT_EQ(readDesign.tsw, DesignInputs{}.tsw) << "the section holds no design key";
}

TEST(AdviserSectionTest, AtTheDefaultsNoSectionIsWrittenAndNoneReadsAsTheDefaults) {
  EXPECT_EQ(ComposeAdviserSection({}), "");
  DesignInputs design;
  const std::string plain = ComposeDesignFile(design);
  EXPECT_EQ(ParseAdviserSection(plain), AdviserSettings{});
  EXPECT_EQ(ParseAdviserSection(""), AdviserSettings{});
  // Only a line that begins with the header starts the section: a design
  // value that holds it does not.
  design.core = std::string("T106 [Подбор сердечника]"_w);
  // The header inside core's value sits mid-line, so parsing skips it and finds the real header
  // that follows.
  EXPECT_EQ(ParseAdviserSection(ComposeDesignFile(design) + ComposeAdviserSection(Changed())), Changed());
  EXPECT_EQ(ParseAdviserSection(ComposeDesignFile(design)), AdviserSettings{});
}

// Each case corrupts one key's value in an otherwise good section. Only that field may fall back
// to its default, checked against Changed() with that one field reset. Cases with "0" and "11"
// show that max_rings has bounds on both sides.
TEST(AdviserSectionTest, ABadValueGivesThatFieldsDefaultAndLeavesTheOthers) {
  struct Case {
    const char* key;
    const char* value;
    std::function<void(AdviserSettings&)> expect;  // applied to Changed(): that field back at its default
  };
  const AdviserSettings d;
  const Case cases[] = {
      {"max_rings", "0", [&](AdviserSettings& s) { s.maxRings = d.maxRings; }},
      {"max_rings", "11", [&](AdviserSettings& s) { s.maxRings = d.maxRings; }},
      {"max_rings", "", [&](AdviserSettings& s) { s.maxRings = d.maxRings; }},
      {"freq_on", "yes", [&](AdviserSettings& s) { s.frequency.on = d.frequency.on; }},
      {"freq_on", "2", [&](AdviserSettings& s) { s.frequency.on = d.frequency.on; }},
      {"freq_from", "-50", [&](AdviserSettings& s) { s.frequency.from = d.frequency.from; }},
      {"ripple_step", "0", [&](AdviserSettings& s) { s.ripple.step = d.ripple.step; }},
      {"max_fill", "abc", [&](AdviserSettings& s) { s.maxFill.value = d.maxFill.value; }},
      {"max_fill_on", "", [&](AdviserSettings& s) { s.maxFill.on = d.maxFill.on; }},
      {"min_lpk", "1e999", [&](AdviserSettings& s) { s.minLpkRatio.value = d.minLpkRatio.value; }},
      {"max_od", "", [&](AdviserSettings& s) { s.maxOD.value = d.maxOD.value; }},
      {"materials_off", "", [&](AdviserSettings& s) { s.materialsOff.clear(); }},
  };
  const std::string good = ComposeAdviserSection(Changed());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    const std::string line = std::string(c.key) + "\t= ";
    // If the key is absent, find returns npos, and npos + 1 wraps to 0; the ASSERT catches that.
    const std::size_t at = good.find("\n" + line) + 1;
    ASSERT_NE(at, 0u);
    const std::size_t end = good.find("\r\n", at);
    std::string bad = good;
    // Replaces from the key's first byte up to its "\r\n". For example, "max_rings\t= 2" becomes
    // "max_rings\t= 0", and every other line stays.
    bad.replace(at, end - at, line + c.value);
    AdviserSettings expected = Changed();
    c.expect(expected);
    EXPECT_EQ(ParseAdviserSection(bad), expected);
    // The text at `at` is now the key line plus the bad value. Removing that many bytes leaves an
    // empty line, so the key is gone altogether.
    bad.replace(at, line.size() + std::string_view(c.value).size(), "");  // the key missing altogether
    if (std::string_view(c.key) != "materials_off") {
      EXPECT_EQ(ParseAdviserSection(bad), expected);
    }
  }
}

// A value longer than its field holds is cut to the field's limit when it is
// read, and judged as cut, so that what is read, shown and written again
// agree; what is written is cut the same way.
TEST(AdviserSectionTest, AValueIsCutToItsFieldsLimitWhenRead) {
  // longNumber is two bytes longer than the limit. With a limit of 10, for instance, the 12-byte
  // "0.5555555555" is cut to "0.55555555".
  const std::string longNumber = "0." + std::string(kAdviserFieldLimit, '5');
  const std::string cut = longNumber.substr(0, kAdviserFieldLimit);
  const std::string good = ComposeAdviserSection(Changed());
  // Gives the good section with one key's value replaced, so the composed text can be compared
  // whole.
  const auto withValue = [&](std::string_view key, const std::string& value) {
    const std::string line = "\n" + std::string(key) + "\t= ";
    const std::size_t at = good.find(line) + line.size();
    std::string text = good;
    text.replace(at, good.find("\r\n", at) - at, value);
    return text;
  };
  AdviserSettings expected = Changed();
  expected.maxOD.value = cut;
  const AdviserSettings read = ParseAdviserSection(withValue("max_od", longNumber));
  EXPECT_EQ(read, expected);
  // Reading and then composing yields the cut value. So does composing a typed value that was
  // never cut.
  EXPECT_EQ(ComposeAdviserSection(read), withValue("max_od", cut));
  AdviserSettings typed = Changed();
  typed.maxOD.value = longNumber;
  EXPECT_EQ(ComposeAdviserSection(typed), withValue("max_od", cut));

  // 3 rings after the zeros that fill the field: the field shows none.
  expected = Changed();
  expected.maxRings = AdviserSettings{}.maxRings;
  // Cutting drops the trailing "3" and leaves only zeros, which is 0 rings. That is out of range,
  // as the "0" case above shows, so the field reverts to its default.
  EXPECT_EQ(ParseAdviserSection(withValue("max_rings", std::string(kAdviserFieldLimit, '0') + "3")), expected);
}

TEST(AdviserSectionTest, ListsKeepOnlyWhatReadsBack) {
  AdviserSettings s;
  // Items are joined with ";". The empty item and "a;b" do not survive, " -18 " loses its spaces,
  // and "tab\there" reads back only up to its TAB.
  s.materialsOff = {"-8", "", "a;b", " -18 ", "tab\there"};
  const AdviserSettings read = ParseAdviserSection(ComposeAdviserSection(s));
  EXPECT_EQ(read.materialsOff, (std::vector<std::string>{"-8", "-18", "tab"}));
}

}  // namespace
}  // namespace velmora
