#pragma once
// The --json output of velmora-calc.

#include <nlohmann/json.hpp>
#include <string>

#include "DesignRun.h"

namespace velmora::api {

// The run as one JSON object (texts converted to UTF-8): status, stop,
// notices, core, inputs, results (only the fields of the stages the run
// completed) and texts.
nlohmann::ordered_json JsonReport(const DesignRun& run);

// Indented JSON with the numbers as FormatRoundTrip writes them (non-finite
// numbers as null) and arrays of plain values on one line.
std::string WriteJson(const nlohmann::ordered_json& value);

}  // namespace velmora::api
