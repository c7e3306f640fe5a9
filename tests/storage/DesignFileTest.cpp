/*
 * Tests how a design is stored as text: ComposeDesignFile builds the text, WriteDesignFile puts it
 * on disk, and ReadDesignFile and ParseDesignFile turn file text back into DesignInputs. The file
 * is an "[INI_DATA]" header, sixteen fixed key lines, a "rings" line, and then option lines only
 * where an option is not at its default. SetDesignValue applies the rule for one line to a single
 * key. UnwritableKey finds values that would break the line format, and WriteDesignFile then
 * throws without touching the file. Reading a missing or oversized file fails and leaves the
 * inputs as they were, while a file that reads empties every key it lacks.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "Cp1251.h"
#include "DesignFile.h"
#include "FileBytes.h"
#include "TempFolder.h"

namespace velmora {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// Only the core is set; every other field keeps its DesignInputs default. SixteenLineStartingFile
// spells those defaults out, and the first test checks that both give the same bytes.
DesignInputs StartingValues() {
  DesignInputs inputs;
  inputs.core = "T106";
  return inputs;
}

// Every stored field: texts, switches and the stack.
void ExpectSameFields(const DesignInputs& a, const DesignInputs& b) {
  // Compares the sixteen fixed keys and the stack but not the five options, so the option tests
  // can use it to show that option lines leave the other fields alone.
  EXPECT_EQ(a.core, b.core);
  EXPECT_EQ(a.mater, b.mater);
  EXPECT_EQ(a.chopper, b.chopper);
  EXPECT_EQ(a.F, b.F);
  EXPECT_EQ(a.j, b.j);
  EXPECT_EQ(a.rds, b.rds);
  EXPECT_EQ(a.Rds, b.Rds);
  EXPECT_EQ(a.Unas, b.Unas);
  EXPECT_EQ(a.Umin, b.Umin);
  EXPECT_EQ(a.Umax, b.Umax);
  EXPECT_EQ(a.U2, b.U2);
  EXPECT_EQ(a.I2, b.I2);
  EXPECT_EQ(a.Irip, b.Irip);
  EXPECT_EQ(a.Ud, b.Ud);
  EXPECT_EQ(a.dprov, b.dprov);
  EXPECT_EQ(a.use_D, b.use_D);
  EXPECT_EQ(a.rings, b.rings);
}

// What a file without any of the keys gives: every text empty, every switch
// 0, and one ring, as files from before the stack was stored.
DesignInputs Blank() {
  // The defaults are not blank, so each switch and text is cleared by hand. The stack is set to
  // "1", not emptied, because a missing rings key reads as one ring.
  DesignInputs inputs;
  inputs.chopper = inputs.rds = inputs.use_D = 0;
  for (auto* text : {&inputs.core, &inputs.mater, &inputs.F, &inputs.j, &inputs.Rds, &inputs.Unas, &inputs.Umin,
                     &inputs.Umax, &inputs.U2, &inputs.I2, &inputs.Irip, &inputs.Ud, &inputs.dprov})
    text->clear();
  inputs.rings = "1";
  return inputs;
}

// The starting values in the sixteen lines files had before the stack.
std::string SixteenLineStartingFile() {
  // Each line is the key, a TAB, "= ", the value and CRLF. The material text goes through the _w
  // literal, and the 217-byte size asserted in the first test depends on its bytes.
  return std::string("[INI_DATA]\r\n") + "core\t= T106\r\n" +
         "mater\t= " + std::string("-26 желтый-белый MicroMetals"_w) + "\r\n" +
         "chopper\t= 0\r\n"
         "F\t= 100\r\n"
         "j\t= 5\r\n"
         "rds\t= 1\r\n"
         "Rds\t= 0.008\r\n"
         "Unas\t= 0.2\r\n"
         "Umin\t= 10.8\r\n"
         "Umax\t= 14.4\r\n"
         "U2\t= 19\r\n"
         "I2\t= 6.8\r\n"
         "Irip\t= 25\r\n"
         "Ud\t= 0.6\r\n"
         "dprov\t= 1.06\r\n"
         "use_D\t= 0\r\n";
}

// Each test runs in a temporary folder, so plain names such as "start.sav" are created there.
class DesignFileTest : public testing::InTempFolder {};

TEST_F(DesignFileTest, StartingValuesGiveTheKnown217BytesAndTheirStack) {
  const std::string sixteen = SixteenLineStartingFile();
  // Checks the helper itself: if its size drifted, the comparisons below would test against the
  // wrong text.
  ASSERT_EQ(sixteen.size(), 217u);
  const std::string expected = sixteen + "rings\t= 1\r\n";
  EXPECT_EQ(ComposeDesignFile(StartingValues()), expected);

  // nullopt means success, and the file on disk matches the composed text byte for byte, so
  // writing adds nothing to it.
  ASSERT_EQ(WriteDesignFile("start.sav", StartingValues()), std::nullopt);
  EXPECT_EQ(ReadFile("start.sav"), expected);
  // The read starts blank with a stack of 3, so every field, including the stack, must come from
  // the file to match.
  DesignInputs read = Blank();
  read.rings = "3";
  ASSERT_TRUE(ReadDesignFile("start.sav", read));
  ExpectSameFields(read, StartingValues());

  DesignInputs two = StartingValues();
  two.rings = "2";
  // Only the last line changes; the sixteen lines before it are identical for any stack.
  EXPECT_EQ(ComposeDesignFile(two), sixteen + "rings\t= 2\r\n");
}

// Files written before the stack was stored still load, as one ring.
TEST_F(DesignFileTest, AFileWithoutTheStackReadsAsOneRing) {
  WriteFile("old.sav", SixteenLineStartingFile());
  DesignInputs read = Blank();
  // Presetting 3 shows that the missing rings key resets the stack to 1 and does not keep the
  // previous value.
  read.rings = "3";
  ASSERT_TRUE(ReadDesignFile("old.sav", read));
  ExpectSameFields(read, StartingValues());
  // Composing what was read adds the rings line, so re-saving an old file grows it by exactly that
  // one line.
  EXPECT_EQ(ComposeDesignFile(read), SixteenLineStartingFile() + "rings\t= 1\r\n");
}

// The stack field takes digits only; the file always holds a whole number of
// at least one ring, and a damaged value reads as something the field can
// show.
TEST_F(DesignFileTest, TheStackIsStoredAsAWholeNumberOfRings) {
  // Written values lose their leading zeros ("007" becomes "7"), and an empty stack or "0" becomes
  // "1". Values beyond the 32-bit and 64-bit ranges are kept digit for digit, not clamped or
  // wrapped.
  const struct {
    const char* field;  // the field's text when written
    const char* stored;
  } written[] = {
      {"2", "2"},
      {"007", "7"},
      {"", "1"},
      {"0", "1"},
      {"2147483646", "2147483646"},
      // refused by the calculation as it stands, never made another stack
      {"0099999999999", "99999999999"},
      {"9223372036854775808", "9223372036854775808"},
  };
  for (const auto& c : written) {
    SCOPED_TRACE(c.field);
    DesignInputs inputs = StartingValues();
    inputs.rings = c.field;
    ASSERT_EQ(WriteDesignFile("s.sav", inputs), std::nullopt);
    EXPECT_EQ(ReadFile("s.sav"), SixteenLineStartingFile() + "rings\t= " + c.stored + "\r\n");
    DesignInputs read;
    ASSERT_TRUE(ReadDesignFile("s.sav", read));
    EXPECT_EQ(read.rings, c.stored);
  }

  // Reading skips spaces and a leading "+", then takes digits up to the first other character:
  // "2,5" gives 2 and "+99999999999x" gives 99999999999. A negative value, letters, an empty
  // value, a line without "=" or a key in the wrong case all give 1.
  const struct {
    const char* line;  // hand-edited
    const char* read;
  } edited[] = {
      {"rings\t=  3 \r\n", "3"},
      {"rings\t= +4\r\n", "4"},
      {"rings\t= 2,5\r\n", "2"},
      {"rings\t= -2\r\n", "1"},
      {"rings\t= two\r\n", "1"},
      {"rings\t=\r\n", "1"},
      {"rings 2\r\n", "1"},
      {"Rings\t= 2\r\n", "1"},
      {"rings\t= +99999999999x\r\n", "99999999999"},
      {"rings\t= -99999999999\r\n", "1"},
  };
  for (const auto& c : edited) {
    SCOPED_TRACE(c.line);
    WriteFile("e.sav", SixteenLineStartingFile() + c.line);
    DesignInputs read;
    // Presetting 5 shows that every "1" result comes from the rule, not from the previous value.
    read.rings = "5";
    ASSERT_TRUE(ReadDesignFile("e.sav", read));
    EXPECT_EQ(read.rings, c.read);
  }
}

// Texts are stored as typed, including commas, a leading "=", a "[" and unit suffixes, because the
// file holds the texts and does not turn them into numbers.
TEST_F(DesignFileTest, EveryFieldReadsBackAsWritten) {
  DesignInputs written;
  written.chopper = 1;
  written.rds = 0;
  written.use_D = 1;
  written.mater = std::string("МП60 Россия"_w);
  written.F = "1,5e2";  // comma kept
  written.j = "4.5";
  written.Rds = "0,01";
  written.Unas = "0.35";
  written.Umin = "10,8";
  written.Umax = "=16";
  written.U2 = "19[";
  written.I2 = "6.8 A";
  written.Irip = "30";
  written.Ud = "0.45";
  written.dprov = "0.9";
  written.rings = "3";
  // Core names holding key texts, "=" or brackets must not disturb the rest.
  for (const char* core : {"FT-140", "A=B", "Ud F j High Flux", "[x]", "K20x12x6", ""}) {
    SCOPED_TRACE(core);
    written.core = core;
    ASSERT_EQ(WriteDesignFile("d.sav", written), std::nullopt);
    DesignInputs read;
    ASSERT_TRUE(ReadDesignFile("d.sav", read));
    ExpectSameFields(read, written);
  }
}

TEST_F(DesignFileTest, AValueWithALineBreakOrANulIsRefusedAndNothingIsWritten) {
  // A pointer to member lets one loop put each bad value into a different field.
  const struct {
    const char* what;
    std::string DesignInputs::*field;
    std::string_view value;
    std::string_view key;
  } cases[] = {
      {"LF and TAB pasted into a typed value", &DesignInputs::Umin, "10.8\nUmax\t= 99", "Umin"},
      {"CR in the core name", &DesignInputs::core, "T106\r", "core"},
      {"NUL in the material name", &DesignInputs::mater, std::string_view("-26\0x", 5), "mater"},
      {"LF ending the last text", &DesignInputs::dprov, "1.06\n", "dprov"},
  };
  // An empty result means every value can be written.
  EXPECT_EQ(UnwritableKey(StartingValues()), "");
  // The file holds "old" before every attempt and still holds it after each refusal, so the check
  // is made before the file is opened or replaced.
  WriteFile("d.sav", "old");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DesignInputs inputs = StartingValues();
    inputs.*c.field = std::string(c.value);
    EXPECT_EQ(UnwritableKey(inputs), c.key);
    EXPECT_THROW(WriteDesignFile("d.sav", inputs), std::invalid_argument);
    EXPECT_EQ(ReadFile("d.sav"), "old");
  }
  DesignInputs both = StartingValues();
  both.Umin = "\n";
  both.core = "\n";
  // Both fields are bad, but core is reported because its line comes before Umin.
  EXPECT_EQ(UnwritableKey(both), "core") << "the first in file order";
}

TEST_F(DesignFileTest, SpacesAroundATextAreWrittenButLostOnReading) {
  DesignInputs written;
  written.F = " 100 ";
  ASSERT_EQ(WriteDesignFile("s.sav", written), std::nullopt);
  // Two spaces appear after "=": the separator plus the value's own leading space. Reading then
  // trims both ends.
  EXPECT_NE(ReadFile("s.sav").find("\r\nF\t=  100 \r\n"), std::string::npos);
  DesignInputs read;
  ASSERT_TRUE(ReadDesignFile("s.sav", read));
  EXPECT_EQ(read.F, "100");
}

TEST_F(DesignFileTest, SwitchesAreWrittenAsIntegersAndReadByTheirLeadingDigits) {
  DesignInputs inputs;
  inputs.chopper = -1;  // neither radio button
  // A switch is written as its integer, even when that is -1.
  EXPECT_NE(ComposeDesignFile(inputs).find("\r\nchopper\t= -1\r\n"), std::string::npos);

  // Parses text without a file. A switch takes an optional sign and its leading digits: "+1x"
  // gives 1, "  12 3" gives 12, and "yes" gives 0.
  ParseDesignFile("[INI_DATA]\r\nchopper\t= +1x\r\nrds\t=  12 3\r\nuse_D\t= yes\r\n", inputs);
  EXPECT_EQ(inputs.chopper, 1);
  EXPECT_EQ(inputs.rds, 12);
  EXPECT_EQ(inputs.use_D, 0);
}

// The keys are those of the file, in its order.
TEST(DesignFileKeys, AreTheKeysOfTheFileLines) {
  // Default inputs keep every option at its default, so only the seventeen fixed keys are written.
  const std::string file = ComposeDesignFile(DesignInputs{});
  std::string keys;
  // Starts after the header's CRLF, and each key runs up to its TAB. Because the text ends in
  // CRLF, the last step lands exactly on its size.
  for (std::size_t line = file.find("\r\n") + 2; line < file.size(); line = file.find("\r\n", line) + 2)
    keys += file.substr(line, file.find('\t', line) - line) + " ";
  std::string listed;
  for (const std::string_view key : DesignFileKeys()) listed += std::string(key) + " ";
  EXPECT_EQ(listed, keys);
  EXPECT_EQ(DesignFileKeys().size(), 17u);
}

// One value set by its key is taken as its line in a file would be.
TEST(DesignFileValue, IsTakenAsAKeyLineOfTheFile) {
  // A value goes through the same rules as a file line: spaces are trimmed, the value stops at a
  // TAB, "=" is kept inside it, and switches take their leading digits. rds and Rds are separate
  // keys, so setting one leaves the other at its default.
  const struct {
    const char* key;
    std::string_view value;
    std::function<bool(const DesignInputs&)> stored;
  } cases[] = {
      {"F", " 200 ", [](const DesignInputs& in) { return in.F == "200"; }},
      {"Umin", "36\t40", [](const DesignInputs& in) { return in.Umin == "36"; }},
      {"core", "A=B", [](const DesignInputs& in) { return in.core == "A=B"; }},
      {"mater", "-52", [](const DesignInputs& in) { return in.mater == "-52"; }},
      {"dprov", "", [](const DesignInputs& in) { return in.dprov.empty(); }},
      {"Rds", "0.02", [](const DesignInputs& in) { return in.Rds == "0.02" && in.rds == 1; }},
      {"rds", "0", [](const DesignInputs& in) { return in.rds == 0 && in.Rds == "0.008"; }},
      {"use_D", "1x", [](const DesignInputs& in) { return in.use_D == 1; }},
      {"chopper", "yes", [](const DesignInputs& in) { return in.chopper == 0; }},
      {"rings", "02", [](const DesignInputs& in) { return in.rings == "2"; }},
      {"rings", "-3", [](const DesignInputs& in) { return in.rings == "1"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + std::string(c.value));
    DesignInputs inputs;
    ASSERT_TRUE(SetDesignValue(c.key, c.value, inputs));
    EXPECT_TRUE(c.stored(inputs));
  }
  // Keys match exactly, in case and spacing. An unknown key, the header name or an empty key
  // returns false and changes no field.
  for (const char* unknown : {"f", "RINGS", "INI_DATA", "", " F"}) {
    SCOPED_TRACE(unknown);
    DesignInputs inputs;
    EXPECT_FALSE(SetDesignValue(unknown, "1", inputs));
    ExpectSameFields(inputs, DesignInputs{});
  }
}

TEST_F(DesignFileTest, HandEditedFilesReadByTheLineRules) {
  const struct {
    const char* what;
    std::string_view text;
    std::string_view F;
  } cases[] = {
      {"spaces around a value are lost", "[INI_DATA]\r\nF\t=  100 \r\n", "100"},
      {"a value ends at a TAB", "[INI_DATA]\r\nF\t= 100\t200\r\n", "100"},
      {"keys in any order", "[INI_DATA]\r\nuse_D\t= 1\r\nj\t= 5\r\nF\t= 7\r\ncore\t= T1\r\n", "7"},
      {"a key line without = gives nothing", "[INI_DATA]\r\nF 100\r\nj\t= 5\r\n", ""},
      {"a key before the header does not count", "F\t= 1\r\n[INI_DATA]\r\nj\t= 5\r\n", ""},
      {"LF line ends and no final line break", "[INI_DATA]\nj = 5\nF=42", "42"},
      {"a NUL ends the text", std::string_view("[INI_DATA]\r\nj\t= 5\r\n\0F\t= 1\r\n", 27), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("hand.sav", c.text);
    DesignInputs read;
    ASSERT_TRUE(ReadDesignFile("hand.sav", read));
    EXPECT_EQ(read.F, c.F);
  }
}

TEST_F(DesignFileTest, MissingKeysEmptyTheirFields) {
  // An empty file, text that is not a design and a header alone all read successfully and empty
  // every field.
  const std::string_view texts[] = {"", "not a design file", "[INI_DATA]\r\n"};
  for (const auto text : texts) {
    SCOPED_TRACE(text);
    WriteFile("partial.sav", text);
    DesignInputs read = StartingValues();
    read.rings = "3";
    ASSERT_TRUE(ReadDesignFile("partial.sav", read));
    ExpectSameFields(read, Blank());
  }
}

TEST_F(DesignFileTest, AMissingFileChangesNothing) {
  DesignInputs read = StartingValues();
  // A missing file returns false and changes nothing, unlike a file that reads but lacks keys.
  EXPECT_FALSE(ReadDesignFile("missing.sav", read));
  ExpectSameFields(read, StartingValues());
}

TEST_F(DesignFileTest, AFileLongerThanTenThousandBytesIsReadWhole) {
  std::string text = "[INI_DATA]\r\n";
  while (text.size() < 20000) text += "comment\t= padding padding padding padding\r\n";
  text += "F\t= 250\r\n";
  WriteFile("long.sav", text);
  DesignInputs read;
  ASSERT_TRUE(ReadDesignFile("long.sav", read));
  EXPECT_EQ(read.F, "250");
}

// One byte over the limit and the file is not read at all, whatever it holds
// first; up to the limit it reads, its tail of NULs ending the text.
TEST_F(DesignFileTest, AFileOverOneMebibyteIsRefusedUnread) {
  const std::string design = ComposeDesignFile(StartingValues());
  // Each file begins with the design text and is padded with NULs to the given size: exactly the
  // limit, one byte over it, and 3 GiB.
  testing::WriteSparseFile("limit.sav", kDesignFileSizeLimit, design);
  testing::WriteSparseFile("over.sav", kDesignFileSizeLimit + 1, design);
  testing::WriteSparseFile("Velmora.ini", std::uintmax_t{3} << 30, design);
  DesignInputs read = Blank();
  ASSERT_TRUE(ReadDesignFile("limit.sav", read));
  ExpectSameFields(read, StartingValues());
  for (const char* file : {"over.sav", "Velmora.ini"}) {
    SCOPED_TRACE(file);
    read = Blank();
    // The third argument is an optional place to report the error. Here it must say TooLarge and
    // give the limit of 1048576 bytes, while the inputs stay blank.
    ReadError error{};
    EXPECT_FALSE(ReadDesignFile(file, read, &error));
    EXPECT_EQ(error.kind, ReadError::Kind::TooLarge);
    EXPECT_EQ(error.limit, std::uintmax_t{1048576});
    ExpectSameFields(read, Blank());
  }
}

// The calculation options follow the stack, each only when it differs from
// its default: a file of a design without options is the file it always was,
// and one without them reads as the defaults.
class OptionLines : public DesignFileTest {
 protected:
  // The starting values' file: sixteen lines and the stack.
  static std::string PlainFile() { return SixteenLineStartingFile() + "rings\t= 1\r\n"; }
};

TEST_F(OptionLines, AreWrittenOnlyWhenNotAtTheirDefaults) {
  // The settings file name is written like any design, and at the defaults it has no option lines.
  ASSERT_EQ(WriteDesignFile(std::string(kSettingsFileName), StartingValues()), std::nullopt);
  EXPECT_EQ(ReadFile(std::string(kSettingsFileName)), PlainFile()) << "the settings file at the defaults";

  const struct {
    const char* what;
    std::function<void(DesignInputs&)> set;
    std::string lines;
  } cases[] = {
      {"empty texts read as the defaults", [](DesignInputs& in) { in.ALtol = in.Ta = in.tsw = ""; }, ""},
      {"a tolerance", [](DesignInputs& in) { in.ALtol = "8"; }, "ALtol\t= 8\r\n"},
      {"a text kept as typed", [](DesignInputs& in) { in.Ta = "25.0"; }, "Ta\t= 25.0\r\n"},
      {"a switch", [](DesignInputs& in) { in.lossfit = 1; }, "lossfit\t= 1\r\n"},
      {"any switch that is on is 1", [](DesignInputs& in) { in.acloss = -7; }, "acloss\t= 1\r\n"},
      {"all five in their order",
       [](DesignInputs& in) {
         in.ALtol = "10";
         in.Ta = "40";
         in.acloss = in.lossfit = 1;
         in.tsw = "50";
       },
       "ALtol\t= 10\r\nTa\t= 40\r\nacloss\t= 1\r\nlossfit\t= 1\r\ntsw\t= 50\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DesignInputs inputs = StartingValues();
    c.set(inputs);
    ASSERT_EQ(WriteDesignFile("o.sav", inputs), std::nullopt);
    EXPECT_EQ(ReadFile("o.sav"), PlainFile() + c.lines);
    DesignInputs read;
    ASSERT_TRUE(ReadDesignFile("o.sav", read));
    // Composing again after the read gives the same text, so every option survives the round trip.
    EXPECT_EQ(ComposeDesignFile(read), PlainFile() + c.lines) << "reads back as written";
  }
}

// A file without the options, or with damaged values: the texts are kept for
// the calculation to read and refuse, an empty one is the default; a switch
// is on when its leading whole number is not 0.
TEST_F(OptionLines, ReadAsTheDefaultsWhenMissingAndByTheLineRulesWhenEdited) {
  WriteFile("plain.sav", PlainFile());
  DesignInputs read;
  // The option fields start away from their defaults. The plain file must reset them to "0", "25",
  // "0" and off, which leaves no options to store.
  read.ALtol = read.tsw = "5";
  read.Ta = "40";
  read.acloss = read.lossfit = 1;
  ASSERT_TRUE(ReadDesignFile("plain.sav", read));
  EXPECT_TRUE(StoredOptions(read).empty());
  EXPECT_EQ((std::array{read.ALtol, read.Ta, read.tsw}), (std::array<std::string, 3>{"0", "25", "0"}));

  const struct {
    const char* line;
    std::function<bool(const DesignInputs&)> read;
  } edited[] = {
      {"Ta\t=\r\n", [](const DesignInputs& in) { return in.Ta == "25"; }},
      {"Ta\t= -40,5\r\n", [](const DesignInputs& in) { return in.Ta == "-40,5"; }},
      {"ALtol\t= 99\r\n", [](const DesignInputs& in) { return in.ALtol == "99"; }},
      {"tsw = lots\r\n", [](const DesignInputs& in) { return in.tsw == "lots"; }},
      {"acloss\t= yes\r\n", [](const DesignInputs& in) { return in.acloss == 0; }},
      {"acloss\t= 2\r\n", [](const DesignInputs& in) { return in.acloss == 1; }},
      {"lossfit\t= -1\r\n", [](const DesignInputs& in) { return in.lossfit == 1; }},
      {"LOSSFIT\t= 1\r\n", [](const DesignInputs& in) { return in.lossfit == 0; }},
  };
  for (const auto& c : edited) {
    SCOPED_TRACE(c.line);
    WriteFile("e.sav", PlainFile() + c.line);
    DesignInputs inputs;
    ASSERT_TRUE(ReadDesignFile("e.sav", inputs));
    EXPECT_TRUE(c.read(inputs));
    // An option line never disturbs the sixteen fixed fields or the stack.
    ExpectSameFields(inputs, StartingValues());
  }
}

TEST(OptionKeys, FollowTheFileLinesAndAreSetLikeThem) {
  std::string listed;
  for (const std::string_view key : OptionKeys()) listed += std::string(key) + " ";
  EXPECT_EQ(listed, "ALtol Ta acloss lossfit tsw ");

  DesignInputs inputs;
  // " 8 " is trimmed, "1x" turns the switch on and an empty Ta becomes "25". StoredOptions then
  // lists only the non-default options, in key order, with the switch written as "1".
  ASSERT_TRUE(SetDesignValue("ALtol", " 8 ", inputs));
  ASSERT_TRUE(SetDesignValue("acloss", "1x", inputs));
  ASSERT_TRUE(SetDesignValue("Ta", "", inputs));
  EXPECT_EQ(inputs.ALtol, "8");
  EXPECT_EQ(inputs.acloss, 1);
  EXPECT_EQ(inputs.Ta, "25");
  EXPECT_EQ(StoredOptions(inputs),
            (std::vector<std::pair<std::string_view, std::string>>{{"ALtol", "8"}, {"acloss", "1"}}));
  EXPECT_FALSE(SetDesignValue("altol", "8", inputs));

  // UnwritableKey checks the option texts as well.
  inputs.tsw = "5\n";
  EXPECT_EQ(UnwritableKey(inputs), "tsw");
}

TEST(DesignFileName, ComposesCoreMaterialAndInputs) {
  const std::string mater26(std::string("-26 желтый-белый MicroMetals"_w));
  const struct {
    const char* what;
    std::string_view core, mater, F, Umin, U2, I2;
    std::string expected;
  } cases[] = {
      {"starting values", "T106", mater26, "100", "10.8", "19", "6.8",
       "T106 -26  100\xEA\xC3\xF6, 10,8\xC2, 19\xC2\xF5"
       "6,8\xC0.sav"},
      {"\"/\" in the core name only", "40/25/11", "125u Kool Mu", "1/2", "5", "12", "1",
       std::string("40x25x11 125u Kool Mu  1/2кГц, 5В, 12Вх1А.sav"_w)},
      {"no marker", "T50", "", "100", "5", "12", "1", std::string("T50 100кГц, 5В, 12Вх1А.sav"_w)},
      {"Cyrillic marker, points of the core name", "K1.5", "МП100 Россия"_w, "50", "5", "12", "1",
       std::string("K1,5 МП100  50кГц, 5В, 12Вх1А.sav"_w)},
      {"control characters, DEL and the unassigned 0x98",
       "T\x01\x0B\x1B"
       "1\x7F\x98",
       "", "1\t0", "5", "12", "1", std::string("T___1__ 1_0кГц, 5В, 12Вх1А.sav"_w)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ComposeDesignFileName(c.core, c.mater, c.F, c.Umin, c.U2, c.I2), c.expected);
  }
  // Measures the starting values' name in bytes, which matches the byte string of the first case.
  EXPECT_EQ(ComposeDesignFileName("T106", mater26, "100", "10.8", "19", "6.8").size(), 37u);
}

}  // namespace
}  // namespace velmora
