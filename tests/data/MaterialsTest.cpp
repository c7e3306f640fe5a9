/*
 * Checks the material catalogue's fourteen rows: each display name finds its own row, names are
 * held as Windows-1251 bytes, a row's key is matched anywhere in a name and case-sensitively, and
 * each roll-off curve stops at its last non-zero point.
 */
#include <gtest/gtest.h>

#include <string>

#include "Cp1251.h"
#include "Materials.h"

namespace velmora {
namespace {

TEST(MaterialCatalogue, EveryDisplayNameFindsItsOwnRow) {
  const auto rows = MaterialCatalogue();
  ASSERT_EQ(rows.size(), 14u);
  for (const CoreMaterial& row : rows) {
    SCOPED_TRACE(std::string(row.matchKey));
    // Compared by address, so the lookup must yield this very row and not an equal copy.
    EXPECT_EQ(FindMaterial(row.displayName), &row);
    EXPECT_EQ(IsIronPowder(row.displayName), row.family == LossFamily::ironPowder);
  }
}

TEST(MaterialCatalogue, NamesAreWindows1251Bytes) {
  const std::string_view name = MaterialCatalogue()[11].displayName;
  ASSERT_EQ(name.size(), 11u);
  EXPECT_EQ(static_cast<unsigned char>(name[0]), 0xCC);  // М
  EXPECT_EQ(static_cast<unsigned char>(name[1]), 0xCF);  // П
  EXPECT_EQ(MaterialCatalogue()[2].displayName, "-26 желтый-белый MicroMetals"_w);
}

TEST(MaterialCatalogue, FindsByKeyAnywhereInTheName) {
  const auto rows = MaterialCatalogue();
  struct Case {
    std::string_view name;
    const CoreMaterial* row;
  };
  // Names holding no row's key, and the empty name, must give nullptr.
  const Case cases[] = {
      {"МП100 Россия"_w, &rows[12]},
      {"МП100"_w, &rows[12]},
      {"-45 черный-черный MicroMetals"_w, &rows[3]},
      {"мой -26"_w, &rows[2]},
      {"125u Kool Mu Magnetics"_w, &rows[10]},
      {"мп60"_w, nullptr},  // case matters
      {"Феррит"_w, nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_EQ(FindMaterial(c.name), c.row);
  }
  EXPECT_TRUE(IsIronPowder("-45 черный-черный MicroMetals"_w));
  EXPECT_FALSE(IsIronPowder("МП60 Россия"_w));
}

// The curve points double in field, indices 7, 8 and 9 being 6400, 12800 and 25600 A/m; points
// past a curve's end hold 0.
TEST(MaterialCatalogue, CurvesEndAtTheirLastNonZeroPoint) {
  const auto rows = MaterialCatalogue();
  EXPECT_NE(rows[0].rolloff[9], 0);  // -8 runs to 25600 A/m
  EXPECT_NE(rows[8].rolloff[8], 0);  // 75u to 12800 A/m
  EXPECT_EQ(rows[8].rolloff[9], 0);
  EXPECT_NE(rows[11].rolloff[7], 0);  // МП60 to 6400 A/m
  EXPECT_EQ(rows[11].rolloff[8], 0);
}

}  // namespace
}  // namespace velmora
