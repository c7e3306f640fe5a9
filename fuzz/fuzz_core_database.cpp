// The core database in memory: listing, lookup of every listed name (plain,
// through the index and in the records read in one pass), removal of each of
// them, and an appended entry.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "CoreDatabase.h"
#include "CoreRecords.h"
#include "FuzzCheck.h"

namespace {

using velmora::CoreDatabase;
using velmora::fuzz::AsStored;

constexpr const char* kKeys[] = {"OD", "ID", "H", "Ae", "le"};
constexpr std::size_t kMaxNames = 32;  // keeps each run quick on long inputs

// Where the listing puts the first entry `name`: a "[name]" inside another
// entry's name is part of that name.
std::size_t ListedAt(const std::string& text, const std::string& name) {
  for (std::size_t open = text.find('['); open != std::string::npos;) {
    const std::size_t close = text.find(']', open + 1);
    if (close == std::string::npos) break;
    if (text.compare(open + 1, close - open - 1, name) == 0) return open;
    open = text.find('[', close);
  }
  return std::string::npos;
}

void CheckRemoval(const CoreDatabase& db, const std::string& name) {
  const std::string& text = db.Text();
  const std::string header = "[" + name + "]";
  const std::size_t at = ListedAt(text, name);
  CoreDatabase copy = db;
  FUZZ_CHECK(copy.CutEntry(name) == (at != std::string::npos));
  if (at == std::string::npos) return;

  // Exactly one entry is gone: from its "[" up to the next "[" or the end.
  const std::string& after = copy.Text();
  FUZZ_CHECK(after.size() < text.size());
  const std::size_t removed = text.size() - after.size();
  FUZZ_CHECK(after.compare(0, at, text, 0, at) == 0);
  FUZZ_CHECK(text.compare(at, header.size(), header) == 0 && removed >= header.size());
  FUZZ_CHECK(text.find('[', at + header.size()) >= at + removed);
  FUZZ_CHECK(at + removed == text.size() || text[at + removed] == '[');
  FUZZ_CHECK(after.compare(at, std::string::npos, text, at + removed, std::string::npos) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string od = input.ConsumeRandomLengthString(16);
  CoreDatabase db("/nonexistent/velmora-fuzz/BaseRingCores.txt");  // never saved
  db.SetText(input.ConsumeRemainingBytesAsString());

  const auto names = db.EntryNames();
  const CoreDatabase::Index index(db);
  const velmora::CoreRecords records(db);
  FUZZ_CHECK(records.All().size() == names.size());
  for (std::size_t i = 0; i < names.size() && i < kMaxNames; ++i) {
    const velmora::CoreRecord& record = records.All()[i];
    FUZZ_CHECK(record.name == names[i]);
    velmora::ControlTexts texts;
    velmora::CoreGeometry ring;
    db.ReadRing(names[i], texts, ring);
    const velmora::CoreGeometry read = record.Ring();
    FUZZ_CHECK(read.OD == ring.OD && read.ID == ring.ID && read.H == ring.H && read.Ae == ring.Ae &&
               read.le == ring.le);
    for (std::size_t k = 0; k < 5; ++k) FUZZ_CHECK(record.values[k] == db.Value(names[i], kKeys[k]));
    // A name's tail after a "[" in it is looked up too: its first "[tail]"
    // may stand inside that name.
    const std::string tail = names[i].substr(names[i].rfind('[') + 1);
    for (const char* key : kKeys) {
      const std::string value = db.Value(names[i], key);
      FUZZ_CHECK(value == AsStored(value));
      FUZZ_CHECK(index.Value(names[i], key) == value);
      FUZZ_CHECK(index.Value(tail, key) == db.Value(tail, key));
    }
    CheckRemoval(db, names[i]);
  }

  // An entry that passes the check reads back as typed once appended, unless
  // an earlier "[Fz 1]" stands in the text.
  constexpr const char* kName = "Fz 1";
  if (CoreDatabase::CheckEntry(kName, od, "2", "3", "4", "5") == CoreDatabase::Refusal::None &&
      db.Text().find("[Fz 1]") == std::string::npos) {
    CoreDatabase added = db;
    added.SetText(db.Text() + CoreDatabase::ComposeEntry(kName, od, "2", "3", "4", "5"));
    FUZZ_CHECK(added.Value(kName, "OD") == AsStored(od));
    FUZZ_CHECK(added.Value(kName, "le") == "5");
    CheckRemoval(added, kName);
  }
  return 0;
}
