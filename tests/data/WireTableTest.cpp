/*
 * Checks the wire table: its bare, insulated and area columns rise strictly from row to row, and
 * the diameter and area lookups round up to a row index.
 */
#include <gtest/gtest.h>

#include "WireTable.h"

namespace velmora {
namespace {

TEST(WireTable, ColumnsAscendStrictly) {
  const auto rows = WireTable();
  EXPECT_EQ(rows.front().bare, 0.063);
  EXPECT_EQ(rows[48].insulated, 1.155);
  EXPECT_EQ(rows.back().area, 1.767146);
  // The lookups look for a strictly larger entry, which holds only if every column is sorted.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(rows[i - 1].bare, rows[i].bare);
    EXPECT_LT(rows[i - 1].insulated, rows[i].insulated);
    EXPECT_LT(rows[i - 1].area, rows[i].area);
  }
}

TEST(WireTable, ByDiameterRoundsUpWithATolerance) {
  struct Case {
    double d;
    int row;
  };
  // Exactly 0.001 mm above a size is no longer that size: the scan wants a
  // strictly greater diameter.
  const Case cases[] = {{1.06, 48}, {1.0605, 48}, {1.061, 49}, {1.07, 49},  {0.05, 0},
                        {0, 0},     {0.0639, 0},  {0.064, 1},  {1.499, 56}, {1.5, 56}};
  // Diameters of zero or below the first size give row 0, and 1.5 stays at row 56.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    EXPECT_EQ(wire_by_diameter(c.d), c.row);
  }
}

TEST(WireTable, ByAreaTakesTheFirstStrictlyLargerArea) {
  struct Case {
    double a;
    int row;
  };
  // An area equal to a row's goes to the next row, as 0.882473 to 49, while areas beyond the last
  // give row 56 and negative ones row 0.
  const Case cases[] = {{0.0031, 0}, {0.003117, 1}, {0.8, 48}, {0.882473, 49}, {1.767146, 56}, {2.0, 56}, {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    EXPECT_EQ(wire_by_area(c.a), c.row);
  }
}

}  // namespace
}  // namespace velmora
