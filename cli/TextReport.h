#pragma once
// The default output of velmora-calc: the window's groups with its labels.

#include <string>

#include "DesignRun.h"

namespace velmora::cli {

// UTF-8: the run's messages, then the inputs, the core and the results as
// the window shows them after the run.
std::string TextReport(const api::DesignRun& run);

}  // namespace velmora::cli
