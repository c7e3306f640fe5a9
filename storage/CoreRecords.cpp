#include "CoreRecords.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "KeyValue.h"
#include "NumberText.h"
#include "TextCompare.h"

namespace velmora {
namespace {

// The ring's keys, in the order of CoreRecord's values.
constexpr std::array<std::string_view, 5> kRingKeys = {"OD", "ID", "H", "Ae", "le"};

// Progress and the stop request are looked at once per this many entries.
constexpr std::size_t kEntriesPerLook = 4096;

bool IsLineBreak(char c) {
  return c == '\r' || c == '\n';
}

// The ring's values in an entry's body (the text after its "]" up to the next
// "["), each from the first line of its key, as GetKeyValue reads them: the
// rest of the header's own line holds no key.
std::array<std::string_view, 5> BodyValues(std::string_view body) {
  std::array<std::string_view, 5> values{};
  constexpr unsigned kAll = (1u << kRingKeys.size()) - 1;
  unsigned found = 0;
  std::size_t at = 0;
  while (at < body.size() && !IsLineBreak(body[at])) ++at;
  while (at < body.size() && found != kAll) {
    const std::size_t start = ++at;
    while (at < body.size() && !IsLineBreak(body[at])) ++at;
    const std::string_view line = body.substr(start, at - start);
    for (std::size_t k = 0; k < kRingKeys.size(); ++k) {
      if (found >> k & 1) continue;
      if (const auto value = ValueOnLine(line, kRingKeys[k])) {
        values[k] = *value;
        found |= 1u << k;
        break;  // the keys differ in their first letters: a line is of one key at most
      }
    }
  }
  return values;
}

// The values of the entry whose "]" stands at `close`: its body runs to the
// next "[".
std::array<std::string_view, 5> ValuesAfter(std::string_view text, std::size_t close) {
  const std::size_t next = text.find('[', close);
  return BodyValues(text.substr(close + 1, (next == std::string_view::npos ? text.size() : next) - close - 1));
}

void ReadNumbers(CoreRecord& record) {
  for (std::size_t k = 0; k < kRingKeys.size(); ++k)
    record.numbers[k] = ParseFieldNumber(std::string(record.values[k]));
}

}  // namespace

CoreGeometry CoreRecord::Ring() const {
  CoreGeometry ring;
  ring.OD = numbers[0];
  ring.ID = numbers[1];
  ring.H = numbers[2];
  ring.Ae = numbers[3];
  ring.le = numbers[4];
  return ring;
}

CoreRecords::CoreRecords(const CoreDatabase& db, StopView stop, std::atomic<std::size_t>* read) {
  // A lookup takes the first "[name]" of the text. Each "[" of the text
  // opens a listed entry or stands inside a listed name, so for a name
  // without "[" that is the first entry whose name is the name, or ends in
  // "[name", which comes no later than the name's own first entry: one pass
  // finds it. A name that holds "[" is looked up through the index, once
  // every entry is read.
  const std::string_view text = db.Text();
  // Each entry but one that ends the listing takes a "]" of its own.
  const auto entries =
      static_cast<std::size_t>(std::min(std::ranges::count(text, '['), std::ranges::count(text, ']') + 1));
  records_.reserve(entries);
  std::unordered_map<std::string_view, std::size_t> firstEndingIn;  // by what a name ends in after its last "["
  firstEndingIn.reserve(entries);
  std::vector<std::size_t> bracketed;  // records of names holding "["
  for (std::size_t open = text.find('['); open != std::string_view::npos;) {
    if (records_.size() % kEntriesPerLook == 0) {
      if (stop.Requested()) break;
      if (read) read->store(open, std::memory_order_relaxed);
    }
    const std::size_t close = text.find(']', open + 1);
    if (close == std::string_view::npos) {  // lists an empty name and ends the listing
      CoreRecord& record = records_.emplace_back();
      if (const auto found = firstEndingIn.find(record.name); found != firstEndingIn.end())
        record.values = records_[found->second].values;
      ReadNumbers(record);
      break;
    }
    CoreRecord record;
    record.name = text.substr(open + 1, close - open - 1);
    record.values = ValuesAfter(text, close);
    const std::size_t lastOpen = record.name.rfind('[');
    const bool plain = lastOpen == std::string_view::npos;
    const auto [first, isFirst] =
        firstEndingIn.try_emplace(plain ? record.name : record.name.substr(lastOpen + 1), records_.size());
    // The earlier entry's values are still its own: a plain name's lookup
    // finds its own first entry, and the others are looked up below.
    if (plain && !isFirst) record.values = records_[first->second].values;
    if (!plain) bracketed.push_back(records_.size());
    ReadNumbers(record);
    records_.push_back(record);
    open = text.find('[', close);
  }
  if (!bracketed.empty()) {
    const CoreDatabase::Index index(db);
    for (const std::size_t at : bracketed) {
      CoreRecord& record = records_[at];
      const std::optional<std::size_t> first = index.Find(record.name);
      record.values = first ? ValuesAfter(text, *first + record.name.size() + 1) : std::array<std::string_view, 5>{};
      ReadNumbers(record);
    }
  }
  if (read) read->store(text.size(), std::memory_order_relaxed);
}

std::vector<std::size_t> CoreRecords::ListOrder(bool eachNameOnce) const {
  std::vector<std::string_view> names(records_.size());
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = records_[i].name;
  std::vector<std::size_t> order = SortedOrderIgnoringCase(names);
  if (!eachNameOnce) return order;
  // Equal names stand among the names equal to them ignoring case, which
  // stand together: each is looked for among the ones kept of those.
  std::size_t kept = 0, run = 0;  // `run`: where the kept names equal to the last ignoring case begin
  for (const std::size_t at : order) {
    if (kept == 0 || !EqualIgnoringCase(names[order[kept - 1]], names[at])) run = kept;
    if (std::none_of(order.begin() + static_cast<std::ptrdiff_t>(run),
                     order.begin() + static_cast<std::ptrdiff_t>(kept),
                     [&](std::size_t other) { return names[other] == names[at]; }))
      order[kept++] = at;
  }
  order.resize(kept);
  return order;
}

}  // namespace velmora
