#pragma once
// Choosing a ring core from the database as the window's core list does.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CoreDatabase.h"

namespace velmora::cli {

// The database names in the order of the window's sorted list (ignoring case;
// equal names keep their database order).
std::vector<std::string> SortedCoreNames(const CoreDatabase& db);

// The first name that begins with `wanted` ignoring case; without one, the
// seventh name; nullopt when the list is too short for that.
std::optional<std::size_t> ChooseCore(const std::vector<std::string>& sorted, std::string_view wanted);

}  // namespace velmora::cli
