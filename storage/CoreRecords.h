#pragma once
// The ring-core database read once into records, for what needs every core
// (the window's core list, the adviser, velmora-calc --sweep): a lookup per
// core, even through the index, scans each entry again for each of its keys.

#include <array>
#include <atomic>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "CoreDatabase.h"
#include "CoreGeometry.h"
#include "StopView.h"

namespace velmora {

// One listed entry. For a name listed twice, or one whose first "[name]"
// stands inside an earlier name, what looking the name up gives: the
// values of where "[name]" first stands, as the window loads it.
struct CoreRecord {
  std::string_view name;  // Windows-1251
  // "OD", "ID", "H", "Ae" and "le" exactly as CoreDatabase::Value gives them,
  std::array<std::string_view, 5> values;
  // and read as CoreDatabase::ReadRing reads them: each value's commas
  // points, its leading number.
  std::array<double, 5> numbers{};

  // OD..le of the ring; the rest as a new CoreGeometry has it.
  CoreGeometry Ring() const;
};

class CoreRecords {
 public:
  // Every entry CoreDatabase::EntryNames lists, in its order, in one pass
  // over the text. Holds on to the database's text, which must stay
  // unchanged while the records are used. A stop request ends the reading
  // soon, with the records read so far; `read`, when given, counts the
  // bytes of the text read as it goes (Text().size() at the end).
  explicit CoreRecords(const CoreDatabase& db, StopView stop = {}, std::atomic<std::size_t>* read = nullptr);
  CoreRecords(const CoreRecords&) = delete;
  CoreRecords& operator=(const CoreRecords&) = delete;

  std::span<const CoreRecord> All() const { return records_; }

  // The places of the records in the window's sorted core list: ignoring
  // case, equal names in the order of the text. With `eachNameOnce`, a
  // repeated name only at its first entry's place: one design of a core is
  // enough.
  std::vector<std::size_t> ListOrder(bool eachNameOnce) const;

 private:
  std::vector<CoreRecord> records_;
};

}  // namespace velmora
