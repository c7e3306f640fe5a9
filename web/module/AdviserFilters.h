#pragma once
// The adviser's filters as the page holds them, the JSON of AdviserSettings:
// {"texts": {"<control id>": "<text>"}, "checks": {"<id>": 0|1},
//  "materialsOff": ["<match key>", ...], "hiddenColumns": ["<key>", ...]},
// texts UTF-8. The adviser's window shows them; the main window's
// setAdviserFilters keeps them in the settings file.

#include "AdviserSettings.h"
#include "Command.h"

namespace velmora::web {

Json FiltersJson(const AdviserSettings& settings);

// `settings` with what `filters` holds; a text that Windows-1251 cannot
// show, or a value of the wrong type, is passed over.
AdviserSettings FiltersOf(const Json& filters, AdviserSettings settings = {});

}  // namespace velmora::web
