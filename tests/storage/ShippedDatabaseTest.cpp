/*
 * Loads a copy of the shipped core database and checks its 52 entry names. It then checks that
 * each ring in kSharedRings matches the file, both as stored texts and as the numbers and field
 * texts ReadRing gives. Last, it adds all 52 entries in EntryNames order to a fresh CoreDatabase
 * on rebuilt.txt and expects the shipped file's exact bytes. The fixture makes a new temporary
 * current folder for both files.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "CoreDatabase.h"
#include "Cp1251.h"
#include "FileBytes.h"
#include "Rings.h"
#include "TempFolder.h"

namespace velmora {
namespace {

class ShippedDatabase : public testing::InTempFolder {};

TEST_F(ShippedDatabase, HoldsTheFiftyTwoRingsInTheFormatAddEntryWrites) {
  const std::filesystem::path shipped = std::filesystem::path(VELMORA_RESOURCES_DIR) / CoreDatabase::kFileName;
  std::filesystem::copy_file(shipped, CoreDatabase::kFileName);  // Load wants a writable file
  CoreDatabase db;
  ASSERT_EQ(db.Load().status, CoreDatabase::LoadStatus::Loaded);

  const auto names = db.EntryNames();
  ASSERT_EQ(names.size(), 52u);
  EXPECT_EQ(names.front(), "T12");
  EXPECT_EQ(names[28], "К10,2х5,1х4"_w);
  EXPECT_EQ(names.back(), "К45х28х8"_w);

  // The rings the tests share are these rings, texts and numbers alike.
  for (const testing::Ring& ring : testing::kSharedRings) {
    SCOPED_TRACE(ring.name);
    const auto& t = ring.texts;
    // Compared as tuples, so a failing ring shows all five texts at once.
    EXPECT_EQ(std::tuple(t.OD, t.ID, t.H, t.Ae, t.le),
              std::tuple(db.Value(ring.name, "OD"), db.Value(ring.name, "ID"), db.Value(ring.name, "H"),
                         db.Value(ring.name, "Ae"), db.Value(ring.name, "le")));
    ControlTexts texts;
    CoreGeometry read;
    db.ReadRing(ring.name, texts, read);
    const CoreGeometry& g = ring.geometry;
    EXPECT_EQ(std::tuple(g.OD, g.ID, g.H, g.Ae, g.le), std::tuple(read.OD, read.ID, read.H, read.Ae, read.le));
    EXPECT_EQ(texts, testing::CoreFieldTexts(ring));
  }

  // Adding the same rings one by one writes the same bytes.
  CoreDatabase rebuilt(std::filesystem::path("rebuilt.txt"));
  for (const auto& name : names)
    ASSERT_EQ(rebuilt
                  .AddEntry(name, db.Value(name, "OD"), db.Value(name, "ID"), db.Value(name, "H"), db.Value(name, "Ae"),
                            db.Value(name, "le"))
                  .result,
              CoreDatabase::Change::Result::Saved);
  // Equal bytes cover separators and line ends as well as values, since every entry went through
  // AddEntry.
  EXPECT_EQ(testing::ReadFile("rebuilt.txt"), testing::ReadFile(shipped));
}

}  // namespace
}  // namespace velmora
