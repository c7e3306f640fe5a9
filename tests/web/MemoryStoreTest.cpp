// The core database on the module's store in memory: each change read back
// and merged with what the page handed in meanwhile (another tab's change),
// written whole, and handed back once.

#include <gtest/gtest.h>

#include "CoreDatabase.h"
#include "DatabaseText.h"
#include "MemoryStore.h"

namespace velmora::testing {
namespace {

constexpr const char* kFile = "BaseRingCores.txt";

class MemoryStore : public ::testing::Test {
 protected:
  void SetUp() override { memory_store::Clear(); }

  static std::map<std::string, std::string> Written() { return memory_store::TakeChanges().written; }
};

TEST_F(MemoryStore, AddsAndDeletesCoresReadBackAndMergedWithTheStore) {
  memory_store::Put(kFile, DatabaseText({kT106, kT50}));
  CoreDatabase db;
  ASSERT_EQ(db.Load().status, CoreDatabase::LoadStatus::Loaded);
  EXPECT_EQ(db.EntryNames(), (std::vector<std::string>{"T106", "T50"}));
  EXPECT_TRUE(Written().empty()) << "reading writes nothing";

  const auto& t = kT80.texts;
  auto change = db.AddEntry("T80", t.OD, t.ID, t.H, t.Ae, t.le);
  EXPECT_EQ(change.result, CoreDatabase::Change::Result::Saved);
  EXPECT_FALSE(change.reloaded);
  EXPECT_EQ(Written(), (std::map<std::string, std::string>{{kFile, DatabaseText({kT106, kT50, kT80})}}));

  // Another tab added T157 and the page hands in the file it now holds: the
  // next change reads it back and keeps both.
  memory_store::Put(kFile, DatabaseText({kT106, kT50, kT80, kT157}));
  change = db.RemoveEntry("T50");
  EXPECT_EQ(change.result, CoreDatabase::Change::Result::Saved);
  EXPECT_TRUE(change.reloaded);
  EXPECT_EQ(Written(), (std::map<std::string, std::string>{{kFile, DatabaseText({kT106, kT80, kT157})}}));
  EXPECT_EQ(db.Text(), DatabaseText({kT106, kT80, kT157}));

  // A name the other tab took meanwhile is not added twice.
  memory_store::Put(kFile, DatabaseText({kT106, kT80, kT157, kT200}));
  const auto& u = kT200.texts;
  change = db.AddEntry("t200", u.OD, u.ID, u.H, u.Ae, u.le);
  EXPECT_EQ(change.result, CoreDatabase::Change::Result::NameTaken);
  EXPECT_TRUE(Written().empty());
}

TEST_F(MemoryStore, CreatesAMissingDatabase) {
  CoreDatabase db;
  EXPECT_EQ(db.Load().status, CoreDatabase::LoadStatus::Missing);
  const auto& t = kT106.texts;
  EXPECT_EQ(db.AddEntry("T106", t.OD, t.ID, t.H, t.Ae, t.le).result, CoreDatabase::Change::Result::Saved);
  EXPECT_EQ(Written(), (std::map<std::string, std::string>{{kFile, DatabaseText({kT106})}}));
}

}  // namespace
}  // namespace velmora::testing
