#pragma once
// What the commands of the adviser, the plots and the report take: the main
// window's design as its design file writes it, and the core database of
// the store.

#include <optional>
#include <string>
#include <variant>

#include "Command.h"
#include "CoreDatabase.h"
#include "DesignInputs.h"
#include "DesignRun.h"

namespace velmora::web {

// The request's "design", [["key", "value"], ...] (UTF-8), each line set as a
// design file's line is, on the window's starting values; else why not
// (UTF-8).
std::variant<DesignInputs, std::string> DesignOf(const Json& request);

// The store's "BaseRingCores.txt", read as the window reads it; else why
// not (UTF-8).
std::variant<CoreDatabase, std::string> StoredDatabase();

// The design calculated on its core as velmora-calc calculates it (the
// core chosen from the database as the window's list chooses it); else why
// not (UTF-8).
std::variant<api::DesignRun, std::string> CalculatedDesign(const Json& request);

}  // namespace velmora::web
