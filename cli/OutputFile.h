#pragma once
// What --plot and --report may replace, in velmora-calc's words: the rule is
// storage's (OutputFileProblem), shared with the window.

#include <optional>
#include <string>

#include "OutputKind.h"

namespace velmora::cli {

// Why `file` must not be written as `kind`, for stderr, or nullopt.
// `database` is the run's core database.
std::optional<std::string> OutputFileRefusal(const std::string& file, OutputKind kind, const std::string& database);

}  // namespace velmora::cli
