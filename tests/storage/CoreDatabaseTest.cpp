#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <random>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

#include "CoreDatabase.h"
#include "CoreRecords.h"
#include "FileBytes.h"
#ifndef _WIN32
#include "FileSizeLimit.h"
#endif
#include "InPlaceWriter.h"
#include "NumberText.h"
#include "OtherProgram.h"
#include "TempFolder.h"

namespace velmora {
namespace {

using Names = std::vector<std::string>;
using Status = CoreDatabase::LoadStatus;
using Guard = CoreDatabase::Guard;
using Result = CoreDatabase::Change::Result;
using testing::FolderEntries;
using testing::ReadFile;
using testing::WriteFile;

std::string Entry(std::string_view name, std::string_view od = "1", std::string_view le = "5") {
  return CoreDatabase::ComposeEntry(name, od, "2", "3", "4", le);
}

CoreDatabase::Change Add(CoreDatabase& db, std::string_view name) {
  return db.AddEntry(name, "1", "2", "3", "4", "5");
}

const std::string kLockFile = std::string(CoreDatabase::kFileName) + ".lock";

TEST(CoreDatabaseListing, ListsEveryBracketedNameInTextOrder) {
  const struct {
    const char* what;
    std::string text;
    Names names;
  } cases[] = {
      {"empty text", "", {}},
      {"no \"[\"", "OD = 1\r\nle = 2\r\n", {}},
      {"\"[\" without \"]\" lists an empty name and ends the listing", "[A]\r\n[B\r\n", {"A", ""}},
      {"an empty name", "[]", {""}},
      {"spaces and case kept", "[ Big Ring  x]\r\n[big ring]", {" Big Ring  x", "big ring"}},
      {"duplicates", Entry("A") + Entry("B") + Entry("A"), {"A", "B", "A"}},
      {"a \"[\" in text between entries", "[A]\r\nOD = 1 [x]\r\n", {"A", "x"}},
      {"a \"[\" inside a name", "[A[B]\r\n[C]", {"A[B", "C"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CoreDatabase db;
    db.SetText(c.text);
    EXPECT_EQ(db.EntryNames(), c.names);
  }
}

TEST(CoreDatabaseLookup, ReadsTheValuesOfTheNamedEntry) {
  CoreDatabase db;
  db.SetText(Entry("T50-2", "9", "99") + Entry("T50", "1,5", "7") + Entry("Ring 2 big", "12.7"));
  EXPECT_EQ(db.Value("T50", "OD"), "1,5");  // stored as typed, comma kept
  EXPECT_EQ(db.Value("T50", "le"), "7");
  EXPECT_EQ(db.Value("T50-2", "le"), "99");
  EXPECT_EQ(db.Value("Ring 2 big", "OD"), "12.7");
  EXPECT_EQ(db.Value("T5", "OD"), "");
  EXPECT_EQ(db.Value("T50", "Bs"), "");
}

TEST(CoreDatabaseLookup, ReadsARingAsTheWindowShowsAndUsesIt) {
  CoreDatabase db;
  db.SetText(CoreDatabase::ComposeEntry("K", "26,9", "14.5mm", "", "66.7", "x"));
  ControlTexts texts;
  CoreGeometry ring;
  ring.rings = 3;
  db.ReadRing("K", texts, ring);
  EXPECT_EQ(texts, (ControlTexts{
                       {ctl::kOD, "26.9"}, {ctl::kID, "14.5mm"}, {ctl::kH, ""}, {ctl::kAe, "66.7"}, {ctl::kLe, "x"}}));
  EXPECT_EQ(ring.OD, 26.9);
  EXPECT_EQ(ring.ID, 14.5);
  EXPECT_EQ(ring.H, 0);
  EXPECT_EQ(ring.Ae, 66.7);
  EXPECT_EQ(ring.le, 0);
  EXPECT_EQ(ring.rings, 3);  // only the five ring values change
}

// The records read in one pass hold, for every listed entry in the listing's
// order, what the plain lookup and ReadRing give for its name.
void ExpectRecordsAgree(const CoreDatabase& db) {
  const CoreRecords records(db);
  const Names names = db.EntryNames();
  ASSERT_EQ(records.All().size(), names.size());
  constexpr std::pair<int, const char*> kKeys[] = {
      {ctl::kOD, "OD"}, {ctl::kID, "ID"}, {ctl::kH, "H"}, {ctl::kAe, "Ae"}, {ctl::kLe, "le"}};
  for (std::size_t i = 0; i < names.size(); ++i) {
    const CoreRecord& record = records.All()[i];
    ASSERT_EQ(record.name, names[i]);
    ControlTexts texts;
    CoreGeometry ring;
    db.ReadRing(names[i], texts, ring);
    for (std::size_t k = 0; k < 5; ++k) {
      ASSERT_EQ(record.values[k], db.Value(names[i], kKeys[k].second))
          << "name " << names[i] << ", key " << kKeys[k].second;
      std::string text(record.values[k]);
      ReplaceCommas(text);
      ASSERT_EQ(text, texts[kKeys[k].first]);
    }
    const CoreGeometry read = record.Ring();
    ASSERT_EQ(std::tie(read.OD, read.ID, read.H, read.Ae, read.le),
              std::tie(ring.OD, ring.ID, ring.H, ring.Ae, ring.le));
  }
}

// The sweep and the adviser read every core from the records, which look a
// name that holds "[" up through the index: both must agree with the plain
// lookup wherever a name stands, also where the text is damaged.
TEST(CoreDatabaseLookup, TheIndexGivesWhatTheDatabaseGives) {
  CoreDatabase db;
  db.SetText("junk OD = 9\r\n" + Entry("A", "1") + "[X[N]\r\nOD = 2\r\n[]\r\nOD = 3\r\n" + Entry("N", "4") +
             Entry("A", "5") + "[B]\r\nOD = [N]\r\nle = 6\r\n" + std::string("\0", 1) + Entry("C", "7", "8,5") +
             "[Z\r\nOD = 10\r\n");
  const CoreDatabase::Index index(db);
  Names probes = db.EntryNames();
  for (const char* other : {"X", "[N", "Z", "missing", "OD"}) probes.push_back(other);
  for (const auto& name : probes) {
    SCOPED_TRACE(name);
    for (const char* key : {"OD", "ID", "H", "Ae", "le", "Bs"}) EXPECT_EQ(index.Value(name, key), db.Value(name, key));
    ControlTexts viaIndex, viaText;
    CoreGeometry a, b;
    index.ReadRing(name, viaIndex, a);
    db.ReadRing(name, viaText, b);
    EXPECT_EQ(viaIndex, viaText);
    EXPECT_EQ(std::tie(a.OD, a.ID, a.H, a.Ae, a.le), std::tie(b.OD, b.ID, b.H, b.Ae, b.le));
  }
  EXPECT_EQ(index.Value("N", "OD"), "2") << "the first \"[N]\" stands inside the name \"X[N\"";
  EXPECT_EQ(index.Value("C", "le"), "8,5") << "after the NUL";
  ExpectRecordsAgree(db);
  const CoreRecords records(db);
  const auto n = std::ranges::find(records.All(), std::string_view("N"), &CoreRecord::name);
  ASSERT_NE(n, records.All().end());
  EXPECT_EQ(n->values[0], "2") << "\"N\" as looked up, inside \"X[N\"";
}

// The records in the window's list order: sorted ignoring case, equal names
// in the text's order; each name once where one design of a core is enough.
TEST(CoreDatabaseLookup, TheRecordsComeInTheListsOrder) {
  CoreDatabase db;
  db.SetText(Entry("b") + Entry("A", "1") + Entry("a") + Entry("B") + Entry("A", "2") + Entry("c"));
  const CoreRecords records(db);
  const auto names = [&](bool eachNameOnce) {
    Names listed;
    for (const std::size_t at : records.ListOrder(eachNameOnce)) listed.emplace_back(records.All()[at].name);
    return listed;
  };
  EXPECT_EQ(names(false), (Names{"A", "a", "A", "b", "B", "c"}));
  EXPECT_EQ(names(true), (Names{"A", "a", "b", "B", "c"}));
  EXPECT_EQ(records.All()[records.ListOrder(true)[0]].values[0], "1") << "the first entry of \"A\"";
}

// Runs of "[" and names holding "[": the first "[name]" of the text may
// stand inside an earlier name, at any of its "[".
TEST(CoreDatabaseLookup, TheIndexAgreesOnBracketsInNamesAndRunsOfThem) {
  std::vector<std::string> texts = {
      std::string(40, '[') + "]\r\nOD = 1\r\n" + Entry("[", "2") + Entry("", "3") + Entry("[[", "4"),
      "[a[b[c]\r\nOD = 1\r\n" + Entry("c", "2") + Entry("b[c", "3") + Entry("a[b[c", "4") + "[x[b[c]\r\nOD = 5\r\n",
      "[[]]\r\nOD = 1\r\n[]]\r\nOD = 2\r\n[[[]\r\nOD = 3\r\n",
  };
  // And short texts of brackets, letters and key lines, the same for every run.
  std::mt19937 random(16);
  const std::string_view alphabet = "[[]]ab\r\nOD = 1";
  for (int i = 0; i < 300; ++i) {
    std::string text(random() % 40, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    texts.push_back(std::move(text));
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    CoreDatabase db;
    db.SetText(text);
    const CoreDatabase::Index index(db);
    // Every text between a "[" and the next "]", listed or not, and a few others.
    Names probes = {"", "a", "b", "[", "missing"};
    for (std::size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1))
      if (const std::size_t close = text.find(']', open); close != std::string::npos)
        probes.push_back(text.substr(open + 1, close - open - 1));
    for (const std::string& name : probes)
      for (const char* key : {"OD", "a", "b"})
        ASSERT_EQ(index.Value(name, key), db.Value(name, key)) << "name " << name << ", key " << key;
    ExpectRecordsAgree(db);
  }
}

class CoreDatabaseFile : public testing::InTempFolder {
 protected:
  CoreDatabase db_;  // the bare name in the current folder
  const std::string file_{CoreDatabase::kFileName};
};

// An entry after a last line without its line end would glue onto it: the
// cut entry of a half-written file once swallowed the new one ("OD =[RACE]").
TEST_F(CoreDatabaseFile, AnAdditionNeverGluesOntoALastLineWithoutItsLineEnd) {
  const std::string unterminated = "[A]\r\nOD = 1\r\nID = 2\r\nH = 3\r\nAe = 4\r\nle = 5";
  const std::string added = "[B]\r\nOD = 10,2\r\nID =  5.1\r\nH = 4 \r\nAe = 9.8\r\nle = 22\r\n\r\n";
  const struct {
    const char* what;
    std::string text, expected;
  } cases[] = {
      {"no line end: CR LF first", unterminated, unterminated + "\r\n" + added},
      {"a CR LF", unterminated + "\r\n", unterminated + "\r\n" + added},
      {"an LF only", unterminated + "\n", unterminated + "\n" + added},
      {"empty", "", added},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db_.SetText(c.text);
    ASSERT_EQ(db_.AddEntry("B", "10,2", " 5.1", "4 ", "9.8", "22").result, Result::Saved);
    EXPECT_EQ(db_.Text(), c.expected);
    EXPECT_EQ(ReadFile(file_), c.expected);
    EXPECT_EQ(db_.Value("B", "OD"), "10,2");
    if (!c.text.empty()) {
      EXPECT_EQ(db_.Value("A", "le"), "5");
    }
  }
}

TEST(CoreDatabaseReadBack, ATextEndsAtAnEntrysEndUnlessCutInsideItsNameOrBeforeAValue) {
  const std::string whole = Entry("A") + Entry("B");
  const struct {
    std::string text;
    bool ends;
  } cases[] = {
      {"", false},  // truncated, not written yet
      {whole, true},
      {whole.substr(0, whole.size() - 2), true},  // the last line without its CR LF
      {whole.substr(0, whole.size() - 4), true},  // "le = 5"
      {whole + "\r\n", true},
      {"no entries\r\n", true},
      {whole + "[", false},
      {whole + "[T1", false},
      {whole + "[T1]", false},
      {whole + "[T1]\r", true},                    // a name line ends here: the quiet rule covers the rest
      {whole.substr(0, whole.size() - 5), false},  // "le = "
      {whole.substr(0, whole.size() - 7), false},  // "le"
      {Entry("A") + "[B]\r\nOD =", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CoreDatabase::EndsAtEntryEnd(c.text), c.ends);
  }
}

std::string ManyEntries(int count, std::string_view prefix) {
  std::string text;
  for (int i = 0; i < count; ++i) text += Entry(std::string(prefix) + std::to_string(i), "12,5", "31.4");
  return text;
}

// Each addition is made to the whole file, never to a picture of it taken in
// the middle of another program's write: no core is lost, none is cut. A
// reader such as velmora-calc gets the whole file as well.
TEST_F(CoreDatabaseFile, AnAdditionWhileAnotherProgramRewritesTheFileInPlaceLosesNothing) {
  const std::string full = ManyEntries(1500, "Ring ");
  WriteFile(file_, full);
  ASSERT_EQ(db_.Load().status, Status::Loaded);
  // Chunks that end neither at a line nor at an entry.
  const testing::InPlaceWriter writer(
      file_, [&](int) { return full; }, std::chrono::milliseconds(250), 7001);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const std::string name = "New " + std::to_string(i);
    // Added to the writer's file, or to this one's own when the writer has
    // not rewritten it since.
    const std::string before = db_.Text();
    const auto change = Add(db_, name);
    ASSERT_EQ(change.result, Result::Saved);
    EXPECT_TRUE(db_.Text() == full + Entry(name) || db_.Text() == before + Entry(name)) << db_.Text().size();
    CoreDatabase reader;
    bool steady = false;
    ASSERT_TRUE(reader.Read(nullptr, &steady));
    EXPECT_TRUE(steady);
    EXPECT_TRUE(reader.Text() == full || reader.Text() == db_.Text()) << reader.Text().size();
  }
}

// A file that ends in "[" is being written, not broken, as long as it changes.
TEST_F(CoreDatabaseFile, AFileEndingInAnOpenBracketMidWriteIsWaitedFor) {
  WriteFile(file_, Entry("A"));
  ASSERT_EQ(db_.Load().status, Status::Loaded);
  const std::string now = ManyEntries(50, "T");
  const std::size_t cut = now.rfind('[') + 1;
  std::ofstream out(file_, std::ios::binary | std::ios::trunc);
  ASSERT_TRUE(out.write(now.data(), static_cast<std::streamsize>(cut)).flush());
  std::thread rest([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    out.write(now.data() + cut, static_cast<std::streamsize>(now.size() - cut));
    out.close();
  });
  const auto change = Add(db_, "New");
  rest.join();
  EXPECT_EQ(change.result, Result::Saved);
  EXPECT_EQ(change.guard, Guard::None);
  EXPECT_TRUE(ReadFile(file_) == now + Entry("New")) << ReadFile(file_).size();
}

// A program that never stops writing: after the wait, the change is refused
// and nothing is written; a reader takes the last version it read and says so.
TEST_F(CoreDatabaseFile, AFileThatKeepsChangingIsNotWrittenAndItsReaderIsTold) {
  WriteFile(file_, Entry("A"));
  ASSERT_EQ(db_.Load().status, Status::Loaded);
  // Ends inside a name at every moment but that of the truncation, and is
  // another version every few milliseconds.
  const testing::InPlaceWriter writer(
      file_, [](int i) { return Entry("A") + "[T" + std::to_string(i); }, std::chrono::milliseconds(5));
  auto read = std::async(std::launch::async, [] {
    CoreDatabase reader;
    bool steady = true;
    const bool done = reader.Read(nullptr, &steady);
    return done && !steady;
  });
  const auto start = std::chrono::steady_clock::now();
  const auto change = Add(db_, "New");
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(read.get()) << "read, but not steady";
  EXPECT_EQ(change.result, Result::BeingWritten);
  EXPECT_GE(waited, CoreDatabase::kWait);
  EXPECT_EQ(ReadFile(file_).find("[New]"), std::string::npos);
}

TEST_F(CoreDatabaseFile, FirstAdditionAfterAFailedLoadCreatesTheFile) {
  ASSERT_EQ(db_.Load().status, Status::Missing);
  ASSERT_EQ(db_.AddEntry("T106", "26.9", "14.5", "11.1", "66.7", "61.1").result, Result::Saved);
  EXPECT_EQ(ReadFile(file_), "[T106]\r\nOD = 26.9\r\nID = 14.5\r\nH = 11.1\r\nAe = 66.7\r\nle = 61.1\r\n\r\n");
  ASSERT_EQ(Add(db_, "T50").result, Result::Saved) << "from now on the file is the database's";
  EXPECT_EQ(db_.EntryNames(), (Names{"T106", "T50"}));

  // A file put there since the failed load is read, and added to.
  CoreDatabase late;
  std::filesystem::remove(file_);
  ASSERT_EQ(late.Load().status, Status::Missing);
  WriteFile(file_, Entry("Other"));
  const auto change = Add(late, "T106");
  EXPECT_EQ(change.result, Result::Saved);
  EXPECT_TRUE(change.reloaded);
  EXPECT_EQ(ReadFile(file_), Entry("Other") + Entry("T106"));
  EXPECT_EQ(late.Text(), Entry("Other") + Entry("T106"));
  EXPECT_EQ(FolderEntries(Folder()), (std::set<std::string>{file_, kLockFile}));
}

TEST_F(CoreDatabaseFile, DuplicateNamesAreReachedFirstOneFirst) {
  db_.SetText(Entry("A", "1") + Entry("A", "2"));
  EXPECT_EQ(db_.EntryNames(), (Names{"A", "A"}));
  EXPECT_EQ(db_.Value("A", "OD"), "1");
  ASSERT_EQ(db_.RemoveEntry("A").result, Result::Saved);
  EXPECT_EQ(db_.Text(), Entry("A", "2"));
}

TEST_F(CoreDatabaseFile, RemovingCutsExactlyThatEntryAndSaves) {
  const std::string a = Entry("A"), b = Entry("T50-2"), c = Entry("T50"), hand = "[Z]\r\nOD = 1";
  const struct {
    const char* what;
    std::string text;
    std::string_view name;
    std::string expected;
  } cases[] = {
      {"first", a + b + c, "A", b + c},
      {"middle", a + b + c, "T50-2", a + c},
      {"last, whose name begins an earlier one", a + b + c, "T50", a + b},
      {"only", a, "A", ""},
      {"hand-written, up to the next \"[\" on the same line", hand + "[Y]\r\n", "Z", "[Y]\r\n"},
      {"hand-written, to the end of the text", a + hand, "Z", a},
      {"not a \"[T50]\" inside another name", "[X[T50]\r\n" + c, "T50", "[X[T50]\r\n"},
  };
  for (const auto& r : cases) {
    SCOPED_TRACE(r.what);
    db_.SetText(r.text);
    ASSERT_EQ(db_.RemoveEntry(r.name).result, Result::Saved);
    EXPECT_EQ(db_.Text(), r.expected);
    EXPECT_EQ(ReadFile(file_), r.expected);
  }
}

TEST_F(CoreDatabaseFile, RemovingAnUnknownNameChangesNothing) {
  db_.SetText(Entry("T50-2"));
  EXPECT_EQ(db_.RemoveEntry("T50").result, Result::NotListed);
  EXPECT_EQ(db_.Text(), Entry("T50-2"));
  EXPECT_FALSE(std::filesystem::exists(file_));
}

// The name is checked against the file as read back, not against what this
// database last knew: another may have removed it.
TEST_F(CoreDatabaseFile, ANameIsTakenWhileTheFileListsIt) {
  WriteFile(file_, Entry("T106"));
  CoreDatabase a, b;
  ASSERT_EQ(a.Load().status, Status::Loaded);
  ASSERT_EQ(b.Load().status, Status::Loaded);
  const auto taken = Add(a, "t106");
  EXPECT_EQ(taken.result, Result::NameTaken);
  EXPECT_FALSE(taken.reloaded);
  EXPECT_EQ(taken.taken, "T106");
  ASSERT_EQ(a.RemoveEntry("T106").result, Result::Saved);
  const auto added = Add(b, "t106");
  EXPECT_EQ(added.result, Result::Saved);
  EXPECT_TRUE(added.reloaded);
  EXPECT_EQ(ReadFile(file_), Entry("t106"));
}

// A file saved as UTF-8 or UTF-16 would list garbled names, and an entry in
// Windows-1251 would damage it: nothing is listed, nothing written.
TEST_F(CoreDatabaseFile, ADatabaseInUtf8OrUtf16IsNeitherListedNorWritten) {
  const struct {
    std::string bytes;
    UnicodeForm form;
  } cases[] = {{"\xEF\xBB\xBF" + Entry("T106"), UnicodeForm::Utf8},
               {std::string("\xFF\xFE[\0T\0]\0\r\0\n\0", 12), UnicodeForm::Utf16}};
  for (const auto& c : cases) {
    WriteFile(file_, c.bytes);
    CoreDatabase db;
    const auto loaded = db.Load();
    EXPECT_EQ(loaded.status, Status::NotCp1251);
    EXPECT_EQ(loaded.form, c.form);
    EXPECT_TRUE(db.EntryNames().empty());
    EXPECT_EQ(db.RemovalGuard(), CoreDatabase::Guard::NotCp1251);
    const auto change = Add(db, "A1");
    EXPECT_EQ(change.result, Result::Refused);
    EXPECT_EQ(change.guard, CoreDatabase::Guard::NotCp1251);
    EXPECT_EQ(ReadFile(file_), c.bytes);

    // Saved so by an editor after a Windows-1251 file was loaded: read back,
    // and left alone.
    WriteFile(file_, Entry("T50"));
    CoreDatabase before;
    ASSERT_EQ(before.Load().status, Status::Loaded);
    WriteFile(file_, c.bytes);
    for (const auto& later : {Add(before, "A1"), before.RemoveEntry("T50")}) {
      EXPECT_EQ(later.result, Result::Refused);
      EXPECT_EQ(later.guard, CoreDatabase::Guard::NotCp1251);
    }
    EXPECT_EQ(ReadFile(file_), c.bytes);
  }
}

TEST(CoreDatabaseCheck, RefusesWhatWouldBreakTheFile) {
  using R = CoreDatabase::Refusal;
  const struct {
    const char* what;
    std::string_view name, od, le;
    R expected;
  } cases[] = {
      {"plain texts", "K20x12x6", "20,0", "48.1", R::None},
      {"\"[\" in the name", "A[1", "1", "1", R::NameBrackets},
      {"\"]\" in the name", "A]", "1", "1", R::NameBrackets},
      {"brackets in a value", "A", "[1]", "1", R::ValueBrackets},
      {"the name is checked before the values", "A]", "[1]", "1", R::NameBrackets},
      {"LF in the name", "A\nB", "1", "1", R::LineBreak},
      {"CR in the last value", "A", "1", "1\r", R::LineBreak},
      {"NUL in a value", "A", std::string_view("1\0", 2), "1", R::LineBreak},
      {"brackets before line breaks", "A\n", "1", "]", R::ValueBrackets},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CoreDatabase::CheckEntry(c.name, c.od, "2", "3", "4", c.le), c.expected);
  }
}

TEST_F(CoreDatabaseFile, AddingARefusedEntryChangesNothing) {
  db_.SetText(Entry("A"));
  EXPECT_THROW(db_.AddEntry("B]", "1", "2", "3", "4", "5"), std::invalid_argument);
  EXPECT_THROW(db_.AddEntry("B", "1", "2", "3", "4", "5\r\n[C]"), std::invalid_argument);
  EXPECT_EQ(db_.Text(), Entry("A"));
  EXPECT_FALSE(std::filesystem::exists(file_));
}

// One NUL byte before an entry once hid every entry after it, and the next
// addition wrote the file without them.
TEST_F(CoreDatabaseFile, ANulByteNeitherHidesNorLosesTheEntriesAfterIt) {
  const std::string text = Entry("A") + std::string("\0", 1) + Entry("T106") + Entry("T130");
  WriteFile(file_, text);
  ASSERT_EQ(db_.Load().status, Status::Loaded);
  EXPECT_EQ(db_.Text(), text);
  EXPECT_EQ(db_.EntryNames(), (Names{"A", "T106", "T130"}));
  EXPECT_EQ(db_.Value("T130", "le"), "5");

  ASSERT_EQ(Add(db_, "B").result, Result::Saved);
  EXPECT_EQ(ReadFile(file_), text + Entry("B"));
  ASSERT_EQ(db_.RemoveEntry("T106").result, Result::Saved);
  EXPECT_EQ(ReadFile(file_), Entry("A") + std::string("\0", 1) + Entry("T130") + Entry("B"));
}

// A rename replaces a read-only file in a writable folder: a database that
// cannot be written, or was not read, must never be rewritten. Runs as root
// and, in the tests' ordinary user's run, without root's powers.
TEST_F(CoreDatabaseFile, AReadOnlyOrUnreadableDatabaseIsNeverRewritten) {
  namespace fs = std::filesystem;
  [[maybe_unused]] const bool root = testing::IsRoot();  // for the modes POSIX alone has
  const std::string text = Entry("A") + Entry("B");
  const struct {
    const char* what;
    std::function<void()> make;
    Status status;
    Guard guard;
  } cases[] = {
      {"read-only", [&] { WriteFile(file_, text), fs::permissions(file_, fs::perms(0444)); }, Status::ReadOnly,
       Guard::ReadOnly},
#ifndef _WIN32  // Windows has neither a mode without read rights nor FIFOs
      {"unreadable (root reads it, but it has no write bit)",
       [&] { WriteFile(file_, text), ::chmod(file_.c_str(), 0); }, root ? Status::ReadOnly : Status::Unreadable,
       root ? Guard::ReadOnly : Guard::NotLoaded},
      {"a FIFO, which must not block the load", [&] { ::mkfifo(file_.c_str(), 0644); }, Status::NotRegular,
       Guard::NotLoaded},
#endif
      {"a folder", [&] { std::filesystem::create_directory(file_); }, Status::NotRegular, Guard::NotLoaded},
      {"larger than the limit", [&] { testing::WriteSparseFile(file_, CoreDatabase::kSizeLimit + 1, text); },
       Status::TooLarge, Guard::NotLoaded},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(file_);
    c.make();
    CoreDatabase db;
    db.SetText("kept");
    const auto loaded = db.Load();
    EXPECT_EQ(loaded.status, c.status);
    EXPECT_EQ(loaded.reason.empty(), c.status != Status::Unreadable);
    const std::string before = db.Text();
    EXPECT_EQ(before, c.status == Status::ReadOnly ? text : "kept");
    EXPECT_EQ(db.AdditionGuard(), c.guard);
    EXPECT_EQ(db.RemovalGuard(), c.guard);
    const auto added = Add(db, "C");
    const auto removed = db.RemoveEntry("A");
    for (const auto& change : {added, removed}) {
      EXPECT_EQ(change.result, Result::Refused);
      EXPECT_EQ(change.guard, c.guard);
    }
    EXPECT_EQ(db.Text(), before);
    EXPECT_EQ(FolderEntries(Folder()), std::set<std::string>{file_});
    if (c.status == Status::TooLarge) {
      EXPECT_EQ(std::filesystem::file_size(file_), CoreDatabase::kSizeLimit + 1);
    } else if (std::filesystem::is_regular_file(file_)) {
      fs::permissions(file_, fs::perms(0644));
      EXPECT_EQ(ReadFile(file_), text);
    }
  }

  // A reader that never saves needs read access only.
  std::filesystem::remove_all(file_);
  WriteFile(file_, "[A]\r\n");
  fs::permissions(file_, fs::perms(0444));
  EXPECT_TRUE(db_.Read());
  EXPECT_EQ(db_.Text(), "[A]\r\n");
  EXPECT_EQ(db_.RemovalGuard(), Guard::ReadOnly);
}

// Where the listing stops at a "[" without "]", an appended entry would merge
// with it into one name; removing the entries before it loses nothing.
TEST_F(CoreDatabaseFile, NoEntryIsAppendedToAnUnclosedBracket) {
  const std::string tail = "[T200\r\nOD = 50.8\r\n";
  WriteFile(file_, Entry("A") + Entry("B") + tail);
  ASSERT_EQ(db_.Load().status, Status::Loaded);
  EXPECT_EQ(db_.EntryNames(), (Names{"A", "B", ""}));
  EXPECT_EQ(db_.AdditionGuard(), Guard::OpenBracket);
  EXPECT_EQ(db_.RemovalGuard(), Guard::None);
  const auto added = Add(db_, "C");
  EXPECT_EQ(added.result, Result::Refused);
  EXPECT_EQ(added.guard, Guard::OpenBracket);
  EXPECT_EQ(ReadFile(file_), Entry("A") + Entry("B") + tail);
  ASSERT_EQ(db_.RemoveEntry("A").result, Result::Saved);
  EXPECT_EQ(ReadFile(file_), Entry("B") + tail);
  EXPECT_FALSE(db_.CutEntry("")) << "the unclosed \"[\" is listed, but is no entry to cut";
}

TEST_F(CoreDatabaseFile, ADatabaseOfMoreThan100000BytesLoadsAndSavesWhole) {
  std::string big;
  for (int i = 0; big.size() < 150000; ++i) big += Entry("Ring " + std::to_string(i));
  WriteFile(file_, big);
  ASSERT_EQ(db_.Load().status, Status::Loaded);
  ASSERT_EQ(db_.Text(), big);
  const std::string last = db_.EntryNames().back();

  ASSERT_EQ(Add(db_, "New").result, Result::Saved);
  EXPECT_EQ(ReadFile(file_), big + Entry("New"));
  EXPECT_EQ(db_.Value(last, "le"), "5");
  ASSERT_EQ(db_.RemoveEntry("Ring 0").result, Result::Saved);
  EXPECT_EQ(ReadFile(file_), big.substr(Entry("Ring 0").size()) + Entry("New"));
}

// The text stays what the file holds: a core that was not written is not
// listed, and one whose removal failed still is.
TEST_F(CoreDatabaseFile, AFailedSaveIsReportedAndLeavesTheFileAndTheText) {
  const std::string before = Entry("A") + Entry("B");
  WriteFile(file_, before);
  ASSERT_EQ(db_.Load().status, Status::Loaded);
  for (const bool adding : {true, false}) {
    SCOPED_TRACE(adding ? "adding" : "removing");
    CoreDatabase::Change change;
    {
#ifdef _WIN32
      const testing::OtherProgramsReadOnlyHandle held(file_);
      ASSERT_TRUE(held.Open());
#else
      testing::FileSizeLimit limit(Entry("A").size() - 1);
#endif
      change = adding ? Add(db_, "C") : db_.RemoveEntry("A");
    }
    ASSERT_EQ(change.result, Result::Failed);
    ASSERT_TRUE(change.error.has_value());
    EXPECT_EQ(change.error->file, std::filesystem::path(file_));
    EXPECT_FALSE(change.error->reason.empty());
    EXPECT_FALSE(change.reloaded);
    EXPECT_EQ(ReadFile(file_), before);
    EXPECT_EQ(db_.Text(), before);
    EXPECT_EQ(FolderEntries(Folder()), (std::set<std::string>{file_, kLockFile}));
  }
}

// Two programs on one file, each adding and removing in turn, or a text
// editor's change in between: each change is made to what the file holds
// then, and neither loses the other's. A name that appeared meanwhile, or an
// entry already gone, is told and not written; the text then follows the file.
TEST_F(CoreDatabaseFile, TwoDatabasesOnOneFileKeepEachOthersChanges) {
  const std::string start = Entry("T50") + Entry("T106") + Entry("T130");
  WriteFile(file_, start);
  CoreDatabase a, b;
  ASSERT_EQ(a.Load().status, Status::Loaded);
  ASSERT_EQ(b.Load().status, Status::Loaded);
  enum class Op { Add, Remove, EditOutside, RemoveOutside };
  const struct {
    const char* what;
    CoreDatabase* db;
    Op op;
    std::string name;
    Result result;
    bool reloaded;
    std::string file;  // afterwards
    std::string taken = {};
  } steps[] = {
      {"A adds", &a, Op::Add, "AAA-one", Result::Saved, false, start + Entry("AAA-one")},
      {"B adds to what A wrote", &b, Op::Add, "BBB-two", Result::Saved, true,
       start + Entry("AAA-one") + Entry("BBB-two")},
      {"A removes from what B wrote", &a, Op::Remove, "T106", Result::Saved, true,
       Entry("T50") + Entry("T130") + Entry("AAA-one") + Entry("BBB-two")},
      {"B removes what A removed", &b, Op::Remove, "T106", Result::Gone, true,
       Entry("T50") + Entry("T130") + Entry("AAA-one") + Entry("BBB-two")},
      {"A adds", &a, Op::Add, "Ring", Result::Saved, false,
       Entry("T50") + Entry("T130") + Entry("AAA-one") + Entry("BBB-two") + Entry("Ring")},
      {"B adds the name A added, in other case", &b, Op::Add, "RING", Result::NameTaken, true,
       Entry("T50") + Entry("T130") + Entry("AAA-one") + Entry("BBB-two") + Entry("Ring"), "Ring"},
      {"a text editor replaces the file", nullptr, Op::EditOutside, "", Result::Saved, false,
       Entry("T50") + "[Edited]\r\nOD = 9\r\n"},
      {"A adds to the edited file", &a, Op::Add, "CCC", Result::Saved, true,
       Entry("T50") + "[Edited]\r\nOD = 9\r\n" + Entry("CCC")},
      {"B removes from it", &b, Op::Remove, "T50", Result::Saved, true, "[Edited]\r\nOD = 9\r\n" + Entry("CCC")},
      {"B adds with the file as it wrote it", &b, Op::Add, "DDD", Result::Saved, false,
       "[Edited]\r\nOD = 9\r\n" + Entry("CCC") + Entry("DDD")},
      {"the file is removed", nullptr, Op::RemoveOutside, "", Result::Saved, false, ""},
      {"A adds to no file: it is made anew", &a, Op::Add, "EEE", Result::Saved, true, Entry("EEE")},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.op == Op::EditOutside) {
      WriteFile(file_, step.file);
      continue;
    }
    if (step.op == Op::RemoveOutside) {
      std::filesystem::remove(file_);
      continue;
    }
    const auto change = step.op == Op::Add ? Add(*step.db, step.name) : step.db->RemoveEntry(step.name);
    EXPECT_EQ(change.result, step.result);
    EXPECT_EQ(change.reloaded, step.reloaded);
    EXPECT_EQ(change.taken, step.taken);
    EXPECT_EQ(ReadFile(file_), step.file);
    EXPECT_EQ(step.db->Text(), step.file);
  }
}

// Another program's change holds the lock beside the file: this one waits
// for it, and then reads the file back as that one left it.
TEST_F(CoreDatabaseFile, AChangeWaitsWhileAnotherHoldsTheLock) {
  WriteFile(file_, Entry("A"));
  ASSERT_EQ(db_.Load().status, Status::Loaded);
  testing::OtherProgramsLock lock(kLockFile);
  ASSERT_TRUE(lock.Held());
  std::promise<CoreDatabase::Change> done;
  std::thread adding([&] { done.set_value(Add(db_, "B")); });
  auto change = done.get_future();
  EXPECT_EQ(change.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  EXPECT_EQ(ReadFile(file_), Entry("A"));
  WriteFile(file_, Entry("A") + Entry("Other"));  // what the holder wrote
  lock.Release();
  adding.join();
  const auto result = change.get();
  EXPECT_EQ(result.result, Result::Saved);
  EXPECT_TRUE(result.reloaded);
  EXPECT_EQ(ReadFile(file_), Entry("A") + Entry("Other") + Entry("B"));
}

// A change that finds the file changed into something it must not write, or
// cannot read, writes nothing.
TEST_F(CoreDatabaseFile, AChangedFileThatMustNotBeWrittenIsLeftAlone) {
  const std::string start = Entry("A") + Entry("B");
  const struct {
    const char* what;
    std::string now;  // what the file holds now; empty: a folder in its place
    Result result;
    Guard guard;
  } cases[] = {
      {"now ends in an unclosed \"[\"", start + "[C\r\n", Result::Refused, Guard::OpenBracket},
      {"a folder in its place", "", Result::Failed, Guard::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(file_);
    WriteFile(file_, start);
    CoreDatabase db;
    ASSERT_EQ(db.Load().status, Status::Loaded);
    std::filesystem::remove(file_);
    if (c.now.empty())
      std::filesystem::create_directory(file_);
    else
      WriteFile(file_, c.now);
    const auto change = Add(db, "D");
    EXPECT_EQ(change.result, c.result);
    EXPECT_EQ(change.guard, c.guard);
    EXPECT_EQ(db.Text(), c.now.empty() ? start : c.now);
    if (c.now.empty()) {
      ASSERT_TRUE(change.error.has_value());
      EXPECT_FALSE(change.error->reason.empty());
      EXPECT_TRUE(std::filesystem::is_directory(file_));
    } else {
      EXPECT_EQ(ReadFile(file_), c.now);
    }
  }
}

// The lock file is never followed, nor taken for a lock when it is no plain
// file: a dangling link once made an addition create the file it named.
TEST_F(CoreDatabaseFile, ALockFileThatIsALinkOrAFolderIsRefusedAndNothingIsCreated) {
  WriteFile("elsewhere.txt", "a user's file");
  const struct {
    const char* what;
    std::function<void()> make;
    LockFileProblem problem;
  } cases[] = {
#ifndef _WIN32  // a symbolic link needs a privilege on Windows, and it has no FIFOs
      {"a dangling link", [] { std::filesystem::create_symlink("made-by-the-lock.txt", kLockFile); },
       LockFileProblem::Link},
      {"a link to a file", [] { std::filesystem::create_symlink("elsewhere.txt", kLockFile); }, LockFileProblem::Link},
      {"a FIFO", [] { ::mkfifo(kLockFile.c_str(), 0644); }, LockFileProblem::NotRegular},
#endif
      {"a folder", [] { std::filesystem::create_directory(kLockFile); }, LockFileProblem::NotRegular},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(kLockFile);
    WriteFile(file_, Entry("A"));
    c.make();
    CoreDatabase db;
    ASSERT_EQ(db.Load().status, Status::Loaded);
    for (const auto& change : {Add(db, "B"), db.RemoveEntry("A")}) {
      EXPECT_EQ(change.result, Result::NotLocked);
      ASSERT_TRUE(change.lock.has_value());
      EXPECT_EQ(change.lock->problem, c.problem);
      EXPECT_EQ(change.lock->lockFile.filename(), kLockFile);
    }
    EXPECT_EQ(ReadFile(file_), Entry("A"));
    EXPECT_EQ(ReadFile("elsewhere.txt"), "a user's file");
    EXPECT_FALSE(std::filesystem::exists("made-by-the-lock.txt"));
  }
}

// As the ordinary user: a lock file nobody may open, and a folder where none
// can be made, are told as what they are, not as a missing file.
TEST_F(CoreDatabaseFile, AnUnreadableLockFileOrAReadOnlyFolderIsToldAsSuch) {
#ifdef _WIN32
  GTEST_SKIP() << "a file nobody may open and a folder nobody may write are POSIX modes; Windows's rights are ACLs";
#endif
  if (testing::IsRoot()) GTEST_SKIP() << "permissions do not bind root; the ordinary user's run covers this";
  WriteFile(file_, Entry("A"));
  WriteFile(kLockFile, "");
  std::filesystem::permissions(kLockFile, std::filesystem::perms::none);
  ASSERT_EQ(db_.Load().status, Status::Loaded);
  auto change = Add(db_, "B");
  EXPECT_EQ(change.result, Result::NotLocked);
  ASSERT_TRUE(change.lock.has_value());
  EXPECT_EQ(change.lock->problem, LockFileProblem::Unreadable);
  EXPECT_EQ(change.lock->system, SystemErrorKind::PermissionDenied);

  std::filesystem::remove(kLockFile);
  std::filesystem::create_directory("locked");
  WriteFile("locked/" + file_, Entry("A"));
  std::filesystem::permissions("locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  CoreDatabase inLocked("locked/" + file_);
  ASSERT_EQ(inLocked.Load().status, Status::Loaded) << "the file itself may be written";
  change = Add(inLocked, "B");
  EXPECT_EQ(change.result, Result::NotLocked);
  ASSERT_TRUE(change.lock.has_value());
  EXPECT_EQ(change.lock->problem, LockFileProblem::Failed);
  EXPECT_EQ(change.lock->system, SystemErrorKind::PermissionDenied);
  EXPECT_EQ(change.lock->reason, std::system_category().message(EACCES));
}

}  // namespace
}  // namespace velmora
