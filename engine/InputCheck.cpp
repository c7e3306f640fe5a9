/*
 * Turns the text inputs into numbers, clamps the ripple, and returns a message for the first rule
 * the numbers break.
 */
#include "InputCheck.h"

#include <array>
#include <cmath>
#include <utility>

#include "Messages.h"
#include "NumberText.h"

namespace velmora {
namespace {

// Rewrites the caller's text in place, commas to points, before parsing its leading number, so the
// stored text changes too.
double ConvertText(std::string& text) {
  ReplaceCommas(text);
  return ParseLeadingDouble(text);
}

}  // namespace

void ConvertInputs(DesignInputs& inputs) {
  auto& num = inputs.num;
  num.Umin = ConvertText(inputs.Umin);
  num.Umax = ConvertText(inputs.Umax);
  num.U2 = ConvertText(inputs.U2);
  num.I2 = ConvertText(inputs.I2);
  num.Irip = ConvertText(inputs.Irip);
  num.F = ConvertText(inputs.F);
  num.Rds = ConvertText(inputs.Rds);
  num.Unas = ConvertText(inputs.Unas);
  num.Ud = ConvertText(inputs.Ud);
  num.j = ConvertText(inputs.j);
  num.dprov = ConvertText(inputs.dprov);
  // Read as an integer, without ReplaceCommas.
  num.rings = ParseLeadingInt(inputs.rings);
}

// The text is rewritten only when a limit applies. NaN fails both tests and stays as entered.
void LimitRipple(DesignInputs& inputs) {
  double& Irip = inputs.num.Irip;  // %
  if (Irip < 1) {
    Irip = 1;
    inputs.Irip = FormatFixed(Irip, 0);
  } else if (Irip > 200) {
    Irip = 200;
    inputs.Irip = FormatFixed(Irip, 0);
  }
}

// The order is fixed: divisors, supply range, ring dimensions, ring count, then finiteness, and
// the first failure wins. The negated tests send NaN to MustBePositive, while an infinity passes
// them and is refused only by the last loop. Irip, Rds, Unas, Ud and dprov are checked for
// finiteness only.
std::optional<Message> CheckInputs(const DesignInputs::Numbers& num, const CoreGeometry& core) {
  using enum InputField;
  using Value = std::pair<InputField, double>;
  // Divisors first, in the order the refusals are reported.
  for (const auto& [field, value] :
       std::array<Value, 5>{{{F, num.F}, {I2, num.I2}, {j, num.j}, {Umin, num.Umin}, {U2, num.U2}}})
    if (!(value > 0)) return MustBePositiveMessage(field);
  if (!(num.Umax >= num.Umin)) return UmaxBelowUminMessage();
  if (!(core.ID > 0)) return MustBePositiveMessage(ID);
  if (!(core.OD > core.ID)) return OuterNotAboveInnerMessage();
  for (const auto& [field, value] : std::array<Value, 3>{{{H, core.H}, {Ae, core.Ae}, {le, core.le}}})
    if (!(value > 0)) return MustBePositiveMessage(field);
  if (num.rings < 0) return MustNotBeNegativeMessage(rings);

  // A text such as 1e999 converts to an infinity.
  const std::array<Value, 16> all = {{
      {Umin, num.Umin},
      {Umax, num.Umax},
      {U2, num.U2},
      {I2, num.I2},
      {Irip, num.Irip},
      {F, num.F},
      {Rds, num.Rds},
      {Unas, num.Unas},
      {Ud, num.Ud},
      {j, num.j},
      {dprov, num.dprov},
      {OD, core.OD},
      {ID, core.ID},
      {H, core.H},
      {Ae, core.Ae},
      {le, core.le},
  }};
  for (const auto& [field, value] : all)
    if (!std::isfinite(value)) return TooLargeMessage(field);
  return std::nullopt;
}

}  // namespace velmora
