// The core database on damaged text, through its file: whatever the text
// holds (NUL bytes, brackets in values or names, a "[" that nothing closes),
// the listing covers every entry of the loaded file, and additions and
// removals rewrite it without losing any entry the listing saw, nor any that
// another program added to the file in between.
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "CoreDatabase.h"
#include "Encoding.h"
#include "FileStore.h"
#include "FuzzCheck.h"
#include "TextCompare.h"

namespace {

namespace fs = std::filesystem;
using velmora::CoreDatabase;
using Result = CoreDatabase::Change::Result;

// One folder for the whole run, on a memory file system where there is one:
// every input writes the file a few times.
class Folder {
 public:
  Folder() {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "velmora-fuzz-XXXXXX").string();
    FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
    path_ = pattern;
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// What the listing sees, worked out here independently: each entry from its
// "[" up to the next listed "[" (or the end), and whether it has its "]".
struct Entry {
  std::string name;
  std::string bytes;
  bool closed;
  bool operator==(const Entry&) const = default;
};

struct Listing {
  std::string before;  // the text ahead of the first "["
  std::vector<Entry> entries;
};

Listing List(const std::string& text) {
  Listing listing;
  std::size_t open = text.find('[');
  listing.before = text.substr(0, open);
  while (open != std::string::npos) {
    const std::size_t close = text.find(']', open + 1);
    const std::size_t next = close == std::string::npos ? std::string::npos : text.find('[', close);
    const std::size_t end = next == std::string::npos ? text.size() : next;
    listing.entries.push_back({close == std::string::npos ? "" : text.substr(open + 1, close - open - 1),
                               text.substr(open, end - open), close != std::string::npos});
    open = next;
  }
  return listing;
}

std::vector<std::string> Names(const Listing& listing) {
  std::vector<std::string> names;
  for (const auto& e : listing.entries) names.push_back(e.name);
  return names;
}

// Writes `file` as another program would have, an hour ago: the database
// then takes it as it is, without waiting for a writer to finish it.
void WriteOutside(const fs::path& file, const std::string& bytes) {
  FUZZ_CHECK(!velmora::WriteWholeFile(file, bytes).has_value());
  const timespec past[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  FUZZ_CHECK(::utimensat(AT_FDCWD, file.c_str(), past, 0) == 0);
}

std::string FileBytes(const fs::path& file) {
  auto bytes = velmora::ReadWholeFile(file);
  FUZZ_CHECK(bytes.has_value());
  return *bytes;
}

// The file holds the text, and the text lists what `expected` lists.
void CheckRewritten(const CoreDatabase& db, const Listing& expected) {
  FUZZ_CHECK(FileBytes(db.File()) == db.Text());
  const Listing now = List(db.Text());
  FUZZ_CHECK(now.before == expected.before);
  FUZZ_CHECK(now.entries == expected.entries);
  FUZZ_CHECK(db.EntryNames() == Names(now));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Folder folder;
  FuzzedDataProvider input(data, size);
  std::string name = input.ConsumeRandomLengthString(24);
  const int operations = input.ConsumeIntegralInRange(0, 4);
  const bool readOnly = input.ConsumeIntegralInRange(0, 15) == 0;
  std::vector<std::uint8_t> choices;
  for (int i = 0; i < operations; ++i) choices.push_back(input.ConsumeIntegral<std::uint8_t>());
  const std::string text = input.ConsumeRemainingBytesAsString();
  if (CoreDatabase::CheckEntry(name, "1", "2", "3", "4", "5") != CoreDatabase::Refusal::None) name = "Fz";

  const fs::path file = folder.Path() / CoreDatabase::kFileName;
  ::unlink(file.c_str());
  WriteOutside(file, text);
  if (readOnly) ::chmod(file.c_str(), 0444);

  CoreDatabase db(file);
  const auto loaded = db.Load();
  if (velmora::DetectUnicodeForm(text) != velmora::UnicodeForm::None) {
    // UTF-8 or UTF-16 text is neither listed nor ever written.
    FUZZ_CHECK(loaded.status == CoreDatabase::LoadStatus::NotCp1251 && db.EntryNames().empty());
    FUZZ_CHECK(db.AddEntry(name, "1", "2", "3", "4", "5").result == Result::Refused);
    FUZZ_CHECK(FileBytes(file) == text);
    return 0;
  }
  FUZZ_CHECK(loaded.status == (readOnly ? CoreDatabase::LoadStatus::ReadOnly : CoreDatabase::LoadStatus::Loaded));
  FUZZ_CHECK(db.Text() == text);  // whole, NUL bytes included
  Listing listing = List(text);
  FUZZ_CHECK(db.EntryNames() == Names(listing));
  const bool open = !listing.entries.empty() && !listing.entries.back().closed;
  FUZZ_CHECK((db.AdditionGuard() == CoreDatabase::Guard::OpenBracket) == (open && !readOnly));

  // Whether another program has written the file since the database last
  // read or wrote it: its next change must take that in.
  bool changedOutside = false;
  for (const std::uint8_t choice : choices) {
    const std::string before = db.Text();
    if (readOnly) {
      FUZZ_CHECK(db.AddEntry(name, "1", "2", "3", "4", "5").result == Result::Refused);
      if (!listing.entries.empty()) FUZZ_CHECK(db.RemoveEntry(listing.entries.front().name).result == Result::Refused);
      FUZZ_CHECK(db.Text() == before && FileBytes(file) == text);
      break;
    }
    if (choice % 4 == 3) {  // another program appends an entry of its own
      const std::string now = FileBytes(file) + CoreDatabase::ComposeEntry("Other", "7", "2", "3", "4", "5");
      WriteOutside(file, now);
      listing = List(now);
      changedOutside = true;
      continue;
    }
    const std::string fileBefore = FileBytes(file);
    // An entry added or cut can leave text that reads as UTF-8 or UTF-16:
    // then nothing is written any more, on the text or as read back.
    const auto unicode = [](const std::string& t) {
      return velmora::DetectUnicodeForm(t) != velmora::UnicodeForm::None;
    };
    if (unicode(before) || (changedOutside && unicode(fileBefore))) {
      FUZZ_CHECK(db.AddEntry(name, "1,5", "2", "3", "4", "5").result == Result::Refused);
      FUZZ_CHECK(FileBytes(file) == fileBefore);
      return 0;
    }
    if (choice % 2 == 0 || List(before).entries.empty()) {
      const auto endsOpen = [](const Listing& l) { return !l.entries.empty() && !l.entries.back().closed; };
      const auto added = db.AddEntry(name, "1,5", "2", "3", "4", "5");
      if (endsOpen(List(before))) {  // refused before the file is looked at
        FUZZ_CHECK(added.result == Result::Refused && !added.reloaded && db.Text() == before);
        FUZZ_CHECK(FileBytes(file) == fileBefore);
        continue;
      }
      const bool guarded = endsOpen(listing);
      bool taken = false;
      for (const auto& e : listing.entries) taken = taken || velmora::CompareIgnoringCase(e.name, name) == 0;
      FUZZ_CHECK(added.reloaded == changedOutside);
      changedOutside = false;
      if (guarded || taken) {
        FUZZ_CHECK(added.result == (guarded ? Result::Refused : Result::NameTaken));
        FUZZ_CHECK(db.Text() == fileBefore && FileBytes(file) == fileBefore);
        continue;
      }
      FUZZ_CHECK(added.result == Result::Saved);
      // A last line without its line end gets one first.
      std::string& last = listing.entries.empty() ? listing.before : listing.entries.back().bytes;
      if (!last.empty() && last.back() != '\n' && last.back() != '\r') last += "\r\n";
      listing.entries.push_back({name, CoreDatabase::ComposeEntry(name, "1,5", "2", "3", "4", "5"), true});
    } else {
      // The first listed entry of a name the database lists goes, and nothing
      // else; one that only the unclosed "[" lists is no entry to cut.
      const Listing own = List(before);
      const std::string removed = own.entries[choice / 4 % own.entries.size()].name;
      const auto first = [&](const Listing& l) {
        std::size_t at = 0;
        while (at < l.entries.size() && !(l.entries[at].closed && l.entries[at].name == removed)) ++at;
        return at;
      };
      const auto change = db.RemoveEntry(removed);
      if (first(own) == own.entries.size()) {
        FUZZ_CHECK(change.result == Result::NotListed && !change.reloaded && db.Text() == before);
        continue;
      }
      FUZZ_CHECK(change.reloaded == changedOutside);
      changedOutside = false;
      const std::size_t at = first(listing);
      if (at == listing.entries.size()) {
        FUZZ_CHECK(change.result == Result::Gone && db.Text() == fileBefore && FileBytes(file) == fileBefore);
        continue;
      }
      FUZZ_CHECK(change.result == Result::Saved);
      listing.entries.erase(listing.entries.begin() + static_cast<std::ptrdiff_t>(at));
    }
    CheckRewritten(db, listing);
  }
  return 0;
}
