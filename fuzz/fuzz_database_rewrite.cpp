// The core database on damaged text, through its file: whatever the text
// holds (NUL bytes, brackets in values or names, a "[" that nothing closes),
// the listing covers every entry of the loaded file, and additions and
// removals rewrite it without losing any entry the listing saw.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "CoreDatabase.h"
#include "FileStore.h"
#include "FuzzCheck.h"

namespace {

namespace fs = std::filesystem;
using velmora::CoreDatabase;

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
  FUZZ_CHECK(!velmora::WriteWholeFile(file, text).has_value());
  if (readOnly) ::chmod(file.c_str(), 0444);

  CoreDatabase db(file);
  const auto loaded = db.Load();
  FUZZ_CHECK(loaded.status == (readOnly ? CoreDatabase::LoadStatus::ReadOnly : CoreDatabase::LoadStatus::Loaded));
  FUZZ_CHECK(db.Text() == text);  // whole, NUL bytes included
  Listing listing = List(text);
  FUZZ_CHECK(db.EntryNames() == Names(listing));
  const bool open = !listing.entries.empty() && !listing.entries.back().closed;
  FUZZ_CHECK((db.AdditionGuard() == CoreDatabase::Guard::OpenBracket) == (open && !readOnly));

  for (const std::uint8_t choice : choices) {
    const std::string before = db.Text();
    if (readOnly) {
      FUZZ_CHECK(db.AddEntry(name, "1", "2", "3", "4", "5").has_value());
      if (!listing.entries.empty()) FUZZ_CHECK(db.RemoveEntry(listing.entries.front().name).has_value());
      FUZZ_CHECK(db.Text() == before && FileBytes(file) == text);
      break;
    }
    if (choice % 2 == 0 || listing.entries.empty()) {
      const bool guarded = db.AdditionGuard() == CoreDatabase::Guard::OpenBracket;
      const auto added = db.AddEntry(name, "1,5", "2", "3", "4", "5");
      if (guarded) {
        FUZZ_CHECK(added.has_value() && db.Text() == before && FileBytes(file) == before);
        continue;
      }
      FUZZ_CHECK(!added.has_value());
      listing.entries.push_back({name, CoreDatabase::ComposeEntry(name, "1,5", "2", "3", "4", "5"), true});
    } else {
      // The first listed entry of a listed name goes, and nothing else.
      const std::string removed = listing.entries[choice / 2 % listing.entries.size()].name;
      std::size_t at = 0;
      while (at < listing.entries.size() && !(listing.entries[at].closed && listing.entries[at].name == removed)) ++at;
      FUZZ_CHECK(!db.RemoveEntry(removed).has_value());
      if (at == listing.entries.size()) {  // only the unclosed "[" lists it: no entry to cut
        FUZZ_CHECK(db.Text() == before);
        continue;
      }
      listing.entries.erase(listing.entries.begin() + static_cast<std::ptrdiff_t>(at));
    }
    CheckRewritten(db, listing);
  }
  return 0;
}
