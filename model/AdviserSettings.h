#pragma once
// What the core adviser asks of a search, as its fields hold it: the main
// window keeps it from one opening of the adviser to the next, and the
// settings file from one run to the next.

#include <string>
#include <vector>

namespace velmora {

// The largest stack the adviser searches, and its settings accept.
inline constexpr int kAdviserMaxRings = 10;

struct AdviserSettings {
  // A range of the frequency (kHz) or of the ripple (%): its switch and the
  // texts of its fields.
  struct Range {
    int on = 0;
    std::string from, to, step;

    bool operator==(const Range&) const = default;
  };
  // A limit: its switch and the text of its field.
  struct Limit {
    int on = 0;
    std::string value;

    bool operator==(const Limit&) const = default;
  };

  // Match keys of the catalogue's materials left out (Windows-1251); a key
  // the catalogue does not hold is passed over.
  std::vector<std::string> materialsOff;
  std::string maxRings = "3";
  Range frequency{0, "50", "500", "25"};  // kHz
  Range ripple{0, "10", "60", "5"};       // %
  // The fill's and µ/µi's limits are on unless turned off, as in the search.
  Limit maxFill{1, "0.4"};
  Limit minMuRatio{1, "50"};   // %
  Limit minLpkRatio{0, "90"};  // %, of the required L
  Limit maxDT{0, "50"};        // °C
  Limit maxOD{0, "30"};        // mm
  Limit maxTw{1, "120"};       // °C, the winding's temperature
  int ironBelowAging = 1;      // iron powder below its ageing temperature
  // %: rows whose loss is within this much of the least rank by wound volume.
  Limit band{1, "2"};
  // Keys of the table's columns the user hid; an unknown key is passed over.
  std::vector<std::string> hiddenColumns;

  bool operator==(const AdviserSettings&) const = default;
};

}  // namespace velmora
