#pragma once
// velmora-calc as a function, so tests can run it in-process.

#include <iosfwd>
#include <string>
#include <vector>

namespace velmora::cli {

// Parses `args` (UTF-8, without the program name), runs one calculation and
// prints its report to `out`. Returns 0 when the run completed, 1 when it
// stopped with a message, 2 for bad usage, an unreadable file or no core,
// and 2 with a message on `err` when memory ran out (std::bad_alloc).
int RunCalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace velmora::cli
