#pragma once
// Choosing a ring core from the database as the window's core list does, and
// the names to offer when a name the user gave matches none.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CoreDatabase.h"

namespace velmora::api {

// The database names in the order of the window's sorted list (ignoring case;
// equal names keep their database order).
std::vector<std::string> SortedCoreNames(const CoreDatabase& db);

// The first name that begins with `wanted` ignoring case; without one, the
// seventh name; nullopt when the list is too short for that.
std::optional<std::size_t> ChooseCore(const std::vector<std::string>& sorted, std::string_view wanted);

// Up to `count` of `names` nearest to `wanted`, nearest first: by the fewest
// single-character edits that make `wanted` appear somewhere in the name (so
// "106" finds "T106" and "T1066" finds it too), ignoring case and taking a
// Cyrillic letter for the Latin one it looks like (К and K), then the
// longer beginning shared with it, then the shorter name, then the order of
// `names`. One pass over the names, each
// given up as soon as it cannot beat the ones kept.
std::vector<std::string> ClosestNames(const std::vector<std::string>& names, std::string_view wanted,
                                      std::size_t count);

}  // namespace velmora::api
