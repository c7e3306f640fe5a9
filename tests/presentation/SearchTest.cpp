#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Cp1251.h"
#include "Search.h"

namespace velmora {
namespace {

// The ranking: smallest first, NaN last, −0 and 0 alike, ties in the plan's
// order (the order the rows come in).
TEST(Search, RanksRowsByTheirKeyWithTiesInThePlansOrder) {
  const double keys[] = {3, NAN, 1, 0, -0.0, 2, 1, NAN, -5, INFINITY, 2};
  std::vector<SearchRow> rows;
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    SearchRow row;
    row.core = i;  // the plan's order
    row.dT = keys[i];
    rows.push_back(row);
  }
  RankRows(rows, RankBy::dT);
  std::vector<std::size_t> order;
  for (const SearchRow& row : rows) order.push_back(row.core);
  EXPECT_EQ(order, (std::vector<std::size_t>{8, 3, 4, 2, 6, 5, 10, 0, 9, 1, 7}));
}

TEST(Search, RanksByEachKey) {
  SearchRow a, b;
  a.core = 0, b.core = 1;
  a.Ptot = 2, b.Ptot = 1;
  a.dT = 1, b.dT = 2;
  a.volume = 2, b.volume = 1;
  a.N = 1, b.N = 2;
  struct Case {
    RankBy key;
    std::size_t first;
  };
  for (const Case& c : {Case{RankBy::Ptot, 1}, Case{RankBy::dT, 0}, Case{RankBy::volume, 1}, Case{RankBy::N, 0}}) {
    std::vector<SearchRow> rows = {a, b};
    RankRows(rows, c.key);
    EXPECT_EQ(rows[0].core, c.first) << static_cast<int>(c.key);
  }
}

TEST(Search, ChoosesMaterialsByPartsOfTheirNames) {
  EXPECT_EQ(MaterialsMatching({}).size(), MaterialCatalogue().size());
  const auto kool = MaterialsMatching({"kool"});  // ignoring case
  ASSERT_EQ(kool.size(), 6u);
  EXPECT_EQ(kool.front(), &MaterialCatalogue()[5]);
  EXPECT_TRUE(MaterialsMatching({std::string("Феррит"_w)}).empty());
  EXPECT_EQ(MaterialsMatching({std::string("мп1"_w)}).size(), 2u);  // МП100 and МП140, Cyrillic folded too
}

}  // namespace
}  // namespace velmora
