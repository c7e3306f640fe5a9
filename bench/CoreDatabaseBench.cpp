// The core database on texts where the work could grow faster than the text:
// - the index, reading every listed core through it, and the records read
//   in one pass (as velmora-calc's sweep and the adviser read the cores), on
//   a megabyte of "[" closed by one "]", alone and after the shipped
//   database, and on a megabyte of "[" and "]" at random;
// - an addition and a removal, each reading the file back and rewriting it,
//   on a generated database of 200,000 cores in random order.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <unordered_set>

#include "CoreDatabase.h"
#include "CoreRecords.h"
#include "FileStore.h"
#include "RandomOrderDatabase.h"

namespace velmora {
namespace {

constexpr std::size_t kMegabyte = 1 << 20;

// Builds the index and reads the ring of every listed name once, as the sweep does.
void IndexAndReadEveryCore(benchmark::State& state, const std::string& text) {
  CoreDatabase db;
  db.SetText(text);
  for (auto _ : state) {
    const CoreDatabase::Index index(db);
    std::unordered_set<std::string> seen;
    for (const std::string& name : db.EntryNames()) {
      if (!seen.insert(name).second) continue;
      ControlTexts texts;
      CoreGeometry ring;
      index.ReadRing(name, texts, ring);
      benchmark::DoNotOptimize(ring.OD);
    }
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}

// Reads the records of every listed entry, and their list order.
void ReadRecords(benchmark::State& state, const std::string& text) {
  CoreDatabase db;
  db.SetText(text);
  for (auto _ : state) {
    const CoreRecords records(db);
    benchmark::DoNotOptimize(records.ListOrder(true).data());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}

std::string RandomBrackets() {
  std::string text(kMegabyte, '[');
  std::mt19937 random(5);
  for (char& c : text) c = random() % 2 == 0 ? '[' : ']';
  return text;
}

void BM_IndexRunOfOpeningBrackets(benchmark::State& state) {
  IndexAndReadEveryCore(state, std::string(kMegabyte, '[') + "]");
}
BENCHMARK(BM_IndexRunOfOpeningBrackets)->Unit(benchmark::kMillisecond);

void BM_IndexShippedDatabaseAndARunOfOpeningBrackets(benchmark::State& state) {
  IndexAndReadEveryCore(state, ReadWholeFile(VELMORA_SHIPPED_DB).value_or("") + std::string(kMegabyte, '[') + "]");
}
BENCHMARK(BM_IndexShippedDatabaseAndARunOfOpeningBrackets)->Unit(benchmark::kMillisecond);

void BM_IndexRandomBrackets(benchmark::State& state) {
  IndexAndReadEveryCore(state, RandomBrackets());
}
BENCHMARK(BM_IndexRandomBrackets)->Unit(benchmark::kMillisecond);

void BM_RecordsRunOfOpeningBrackets(benchmark::State& state) {
  ReadRecords(state, ReadWholeFile(VELMORA_SHIPPED_DB).value_or("") + std::string(kMegabyte, '[') + "]");
}
BENCHMARK(BM_RecordsRunOfOpeningBrackets)->Unit(benchmark::kMillisecond);

void BM_RecordsRandomBrackets(benchmark::State& state) {
  ReadRecords(state, RandomBrackets());
}
BENCHMARK(BM_RecordsRandomBrackets)->Unit(benchmark::kMillisecond);

// 200,000 cores in random order, as the window and the sweep read them.
void BM_Records200k(benchmark::State& state) {
  ReadRecords(state, bench::RandomOrderDatabase(200000));
}
BENCHMARK(BM_Records200k)->Unit(benchmark::kMillisecond);

// A folder of its own holding the generated database, for one benchmark.
class DatabaseFolder {
 public:
  DatabaseFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    file_ = folder_ / CoreDatabase::kFileName;
    if (WriteWholeFile(file_, bench::RandomOrderDatabase(200000))) file_.clear();
  }
  ~DatabaseFolder() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  DatabaseFolder(const DatabaseFolder&) = delete;
  DatabaseFolder& operator=(const DatabaseFolder&) = delete;
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path folder_, file_;
};

// Each addition is removed again, outside the timing, so that the file stays
// the same size.
void BM_DatabaseAddition200k(benchmark::State& state) {
  const DatabaseFolder folder;
  CoreDatabase db(folder.File());
  if (folder.File().empty() || db.Load().status != CoreDatabase::LoadStatus::Loaded) {
    state.SkipWithError("cannot write the generated database");
    return;
  }
  for (auto _ : state) {
    if (db.AddEntry("Bench ring", "26.9", "14.5", "11.1", "66.7", "61.1").result != CoreDatabase::Change::Result::Saved)
      state.SkipWithError("the addition failed");
    state.PauseTiming();
    db.RemoveEntry("Bench ring");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DatabaseAddition200k)->Unit(benchmark::kMillisecond)->UseRealTime();

// The entry removed is the one in the middle of the text, put back outside the timing.
void BM_DatabaseRemoval200k(benchmark::State& state) {
  const DatabaseFolder folder;
  CoreDatabase db(folder.File());
  if (folder.File().empty() || db.Load().status != CoreDatabase::LoadStatus::Loaded) {
    state.SkipWithError("cannot write the generated database");
    return;
  }
  const std::string name = db.EntryNames()[100000];
  for (auto _ : state) {
    if (db.RemoveEntry(name).result != CoreDatabase::Change::Result::Saved) state.SkipWithError("the removal failed");
    state.PauseTiming();
    db.AddEntry(name, "26.9", "14.5", "11.1", "66.7", "61.1");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DatabaseRemoval200k)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velmora
