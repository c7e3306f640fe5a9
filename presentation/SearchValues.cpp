/*
 * Turns each SearchValue into the matching SearchRow field, either as a double for sorting
 * (ValueOf) or as text with a fixed number of decimals (ValueText). It also decides which values a
 * search gives under its options and builds the wire text and the range-edge notice. ValueText
 * hands its grouped cases to ValueOf, so a new enumerator needs a case in both switches.
 */
#include "SearchValues.h"

#include "Cp1251.h"
#include "NumberText.h"

namespace velmora {

bool ValueCounted(SearchValue value, const CalcOptions& options) {
  // The AC loss value exists only when options.acloss is set.
  if (value == SearchValue::Pac) return options.acloss;
  // Both switching-loss values need a positive tsw; a tsw of zero or below drops them from the
  // tables.
  if (value == SearchValue::Psw || value == SearchValue::Pconv) return options.tsw > 0;
  return true;
}

// Whole-number fields come back converted to double; ripple reads rippleReached, not a field named
// ripple.
double ValueOf(const SearchRow& r, SearchValue value) {
  switch (value) {
    case SearchValue::rings:
      return r.rings;
    case SearchValue::F:
      return r.F;
    case SearchValue::ripple:
      return r.rippleReached;
    case SearchValue::N:
      return r.N;
    case SearchValue::L:
      return r.L;
    case SearchValue::L0:
      return r.L0;
    case SearchValue::Lpk:
      return r.Lpk;
    case SearchValue::LpkRatio:
      return r.LpkRatio;
    case SearchValue::muRatio:
      return r.muRatio;
    case SearchValue::layers:
      return r.layers;
    case SearchValue::Tw:
      return r.Tw;
    case SearchValue::Pac:
      return r.Pac;
    case SearchValue::Psw:
      return r.Psw;
    case SearchValue::Pconv:
      return r.Pconv;
    case SearchValue::Bpk:
      return r.Bpk;
    case SearchValue::Bac:
      return r.Bac;
    case SearchValue::fill:
      return r.fill;
    case SearchValue::Jmax:
      return r.Jmax;
    case SearchValue::Pcore:
      return r.Pcore;
    case SearchValue::Pw:
      return r.Pw;
    case SearchValue::Ptot:
      return r.Ptot;
    case SearchValue::dT:
      return r.dT;
    case SearchValue::ODw:
      return r.ODw;
    case SearchValue::Hw:
      return r.Hw;
    case SearchValue::volume:
      return r.volume;
  }
  // Reached only for a value outside the listed enumerators, which then sorts as 0.
  return 0;
}

// Each case picks a fixed count of decimals: for example, an ODw of 12.34 gives "12.3", and dT and
// Tw show no decimals. rings, N and layers go through FormatInt, and F keeps its round-trip form.
std::string ValueText(const SearchRow& r, SearchValue value) {
  switch (value) {
    case SearchValue::rings:
      return FormatInt(r.rings);
    case SearchValue::N:
      return FormatInt(r.N);
    case SearchValue::layers:
      return FormatInt(r.layers);
    case SearchValue::F:
      return FormatRoundTrip(r.F);
    case SearchValue::ripple:
      return FormatFixed(r.rippleReached, 1);
    case SearchValue::LpkRatio:
    case SearchValue::muRatio:
    case SearchValue::Tw:
      return FormatFixed(ValueOf(r, value), 0);
    case SearchValue::L:
    case SearchValue::L0:
    case SearchValue::Lpk:
    case SearchValue::Jmax:
    case SearchValue::volume:
      return FormatFixed(ValueOf(r, value), 2);
    case SearchValue::Bpk:
    case SearchValue::Bac:
    case SearchValue::fill:
    case SearchValue::Pcore:
    case SearchValue::Pw:
    case SearchValue::Ptot:
    case SearchValue::Pac:
    case SearchValue::Psw:
    case SearchValue::Pconv:
      return FormatFixed(ValueOf(r, value), 3);
    case SearchValue::dT:
      return FormatFixed(r.dT, 0);
    case SearchValue::ODw:
    case SearchValue::Hw:
      return FormatFixed(ValueOf(r, value), 1);
  }
  // A value outside the enumerators gives an empty text.
  return {};
}

// Strand count, then `times`, then the diameter with two decimals: Ns 2, dw 1.32 and "×" give
// "2×1.32".
std::string WireText(const SearchRow& r, std::string_view times) {
  return FormatInt(r.Ns) + std::string(times) + FormatFixed(r.dw, 2);
}

// `end` picks the lower or upper wording. Any range other than frequency is worded as ripple, with
// a percent unit instead of kHz, and the edge value is shown in round-trip form.
std::string EdgeNotice(const SearchEdge& edge) {
  const bool frequency = edge.range == SearchEdge::Range::frequency;
  std::string text(edge.end == SearchEdge::End::lower ? "Первая строка лежит на нижней границе диапазона "_w
                                                      : "Первая строка лежит на верхней границе диапазона "_w);
  text += frequency ? "частот ("_w : "пульсаций ("_w;
  text += FormatRoundTrip(edge.value);
  text += frequency ? " кГц)"_w : " %)"_w;
  text += ": лучший вариант может лежать за ней, расширьте диапазон."_w;
  return text;
}

}  // namespace velmora
