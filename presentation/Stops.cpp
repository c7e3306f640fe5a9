/*
 * Maps an engine Stop to the StopKind the window and velmora-calc tell apart. At compile time it
 * checks that kStopKinds is indexed by kind, which Describe relies on.
 */
#include "Stops.h"

namespace velmora {

// The build fails if any entry's kind differs from its index in the table.
static_assert([] {
  for (std::size_t i = 0; i < kStopKindCount; ++i)
    if (static_cast<std::size_t>(kStopKinds[i].kind) != i) return false;
  return true;
}());

// Only four stops keep a kind of their own; None and every refusal of the inputs fall to
// Validation.
StopKind KindOf(Stop stop) {
  switch (stop) {
    case Stop::OutputTooLow:
      return StopKind::OutputTooLow;
    case Stop::OutputTooHigh:
      return StopKind::OutputTooHigh;
    case Stop::FieldTooHigh:
      return StopKind::FieldTooHigh;
    case Stop::NoFit:
      return StopKind::NoFit;
    case Stop::None:
    case Stop::NotPositive:
    case Stop::Negative:
    case Stop::OptionOutOfRange:
    case Stop::TooLarge:
    case Stop::UmaxBelowUmin:
    case Stop::OuterNotAboveInner:
    case Stop::AboveLimit:
    case Stop::SectionAboveRing:
      break;
  }
  return StopKind::Validation;
}

}  // namespace velmora
