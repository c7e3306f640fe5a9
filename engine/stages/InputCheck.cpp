/*
 * Refuses a design before calculation and names the first field that breaks a rule. The checks run
 * in a fixed order: the divisors must be positive, the voltage and diameter orderings must hold,
 * the ring dimensions and ring count must be in range, every input must be finite, and last come
 * CheckRing's upper limits. An empty Refusal means every check passed.
 */
#include "InputCheck.h"

#include <array>
#include <cmath>
#include <utility>

namespace velmora {

Refusal CheckInputs(const Design& d, double ripple, const CoreGeometry& ring) {
  using enum InputField;
  using Value = std::pair<InputField, double>;
  // Divisors first, in the order the refusals are reported.
  for (const auto& [field, value] : std::array<Value, 5>{{{F, d.F}, {I2, d.I2}, {j, d.j}, {Umin, d.Umin}, {U2, d.U2}}})
    if (!(value > 0)) return {Stop::NotPositive, field};
  if (!(d.Umax >= d.Umin)) return {Stop::UmaxBelowUmin, Umax};
  if (!(ring.ID > 0)) return {Stop::NotPositive, ID};
  if (!(ring.OD > ring.ID)) return {Stop::OuterNotAboveInner, OD};
  for (const auto& [field, value] : std::array<Value, 3>{{{H, ring.H}, {Ae, ring.Ae}, {le, ring.le}}})
    if (!(value > 0)) return {Stop::NotPositive, field};
  if (d.rings < 0) return {Stop::Negative, rings};
  if (d.rings > UpperLimit(rings)) return {Stop::AboveLimit, rings};

  // A text such as 1e999 converts to an infinity.
  const std::array<Value, 16> all = {{
      {Umin, d.Umin},
      {Umax, d.Umax},
      {U2, d.U2},
      {I2, d.I2},
      {Irip, ripple},
      {F, d.F},
      {Rds, d.Rds},
      {Unas, d.Unas},
      {Ud, d.Ud},
      {j, d.j},
      {dprov, d.dprov},
      {OD, ring.OD},
      {ID, ring.ID},
      {H, ring.H},
      {Ae, ring.Ae},
      {le, ring.le},
  }};
  // An infinity passes the earlier checks because it is greater than 0, so it is caught here; the
  // list's order decides which field is named.
  for (const auto& [field, value] : all)
    if (!std::isfinite(value)) return {Stop::TooLarge, field};

  // Values no ring can have, such as a hand-edited Ae of 1e300.
  return CheckRing(ring);
}

Refusal CheckRing(const CoreGeometry& ring) {
  using enum InputField;
  for (const auto& [field, value] : std::array<std::pair<InputField, double>, 5>{
           {{OD, ring.OD}, {ID, ring.ID}, {H, ring.H}, {Ae, ring.Ae}, {le, ring.le}}})
    if (value > UpperLimit(field)) return {Stop::AboveLimit, field};
  // The guard repeats OD > ID and H > 0 because CheckRing can also be called on its own. For
  // example, OD 20, ID 10 and H 5 give a 25 mm² rectangle before kSectionAllowance.
  if (ring.OD > ring.ID && ring.H > 0 && ring.Ae > (ring.OD - ring.ID) / 2 * ring.H * kSectionAllowance)
    return {Stop::SectionAboveRing, Ae};
  return {};
}

}  // namespace velmora
