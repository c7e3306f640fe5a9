#pragma once
// Core database texts built from rings, entry by entry as the window adds them.

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "CoreDatabase.h"
#include "Rings.h"

namespace velmora::testing {

// One entry: a name and its texts OD, ID, H, Ae and le (Windows-1251), exactly
// as the file is to hold them.
struct RingEntry {
  // Not explicit: a ring in a list stands for its own entry.
  RingEntry(const Ring& ring) : RingEntry(ring.name, ring) {}
  RingEntry(std::string_view entryName, const Ring& ring)
      : RingEntry(entryName, ring.texts.OD, ring.texts.ID, ring.texts.H, ring.texts.Ae, ring.texts.le) {}
  RingEntry(std::string_view entryName, std::string_view od, std::string_view id, std::string_view h,
            std::string_view ae, std::string_view le)
      : name(entryName), texts{std::string(od), std::string(id), std::string(h), std::string(ae), std::string(le)} {}

  std::string name;
  std::array<std::string, 5> texts;
};

// The ring's entry with decimal commas, as a user may type them.
inline RingEntry WithDecimalCommas(const Ring& ring) {
  RingEntry entry(ring);
  for (std::string& text : entry.texts) std::replace(text.begin(), text.end(), '.', ',');
  return entry;
}

// A database text holding these entries in this order.
inline std::string DatabaseText(std::initializer_list<RingEntry> entries) {
  std::string text;
  for (const RingEntry& e : entries)
    text += CoreDatabase::ComposeEntry(e.name, e.texts[0], e.texts[1], e.texts[2], e.texts[3], e.texts[4]);
  return text;
}

}  // namespace velmora::testing
