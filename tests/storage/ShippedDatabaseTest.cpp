#include <gtest/gtest.h>

#include "CoreDatabase.h"
#include "Cp1251.h"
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
  EXPECT_EQ(db.Value("T106", "OD"), "26.9");
  EXPECT_EQ(db.Value("T106", "ID"), "14.5");
  EXPECT_EQ(db.Value("T106", "H"), "11.1");
  EXPECT_EQ(db.Value("T106", "Ae"), "66.7");
  EXPECT_EQ(db.Value("T106", "le"), "61.1");

  // Adding the same rings one by one writes the same bytes.
  CoreDatabase rebuilt(std::filesystem::path("rebuilt.txt"));
  for (const auto& name : names)
    ASSERT_EQ(rebuilt.AddEntry(name, db.Value(name, "OD"), db.Value(name, "ID"), db.Value(name, "H"),
                               db.Value(name, "Ae"), db.Value(name, "le")),
              std::nullopt);
  EXPECT_EQ(ReadBytes("rebuilt.txt"), ReadBytes(shipped));
}

}  // namespace
}  // namespace velmora
