#pragma once
// The cores of the database for velmora-calc --sweep.

#include <vector>

#include "CoreDatabase.h"
#include "Search.h"

namespace velmora::cli {

// Every database name once, in the window's list order, with its ring data
// read as the window reads them.
std::vector<SearchCore> SweepCores(const CoreDatabase& db);

}  // namespace velmora::cli
