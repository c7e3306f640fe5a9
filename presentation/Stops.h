#pragma once
// The kinds of stop as the window and velmora-calc tell them apart, with
// everything either says about them.

#include <cstddef>
#include <iterator>
#include <string_view>

#include "Calculation.h"
#include "Cp1251.h"

namespace velmora {

enum class StopKind { Validation, OutputTooLow, OutputTooHigh, FieldTooHigh, NoFit };

// When the window shows the stored texts relative to the stop message.
enum class Refresh { BeforeMessage, AfterMessage };

struct StopKindInfo {
  StopKind kind;
  std::string_view name;     // for programs
  std::string_view summary;  // for people, Windows-1251
  Refresh refresh;
};

// Every kind, in the order of StopKind.
inline constexpr StopKindInfo kStopKinds[] = {
    {StopKind::Validation, "validation", "недопустимые исходные данные"_w, Refresh::BeforeMessage},
    {StopKind::OutputTooLow, "output_too_low", "выходное напряжение слишком мало"_w, Refresh::BeforeMessage},
    {StopKind::OutputTooHigh, "output_too_high", "выходное напряжение слишком велико"_w, Refresh::BeforeMessage},
    // The window shows the stack's texts after this message, not before.
    {StopKind::FieldTooHigh, "field_too_high", "напряженность поля слишком велика"_w, Refresh::AfterMessage},
    {StopKind::NoFit, "no_fit", "обмотка не помещается в окно"_w, Refresh::BeforeMessage},
};
inline constexpr std::size_t kStopKindCount = std::size(kStopKinds);

constexpr const StopKindInfo& Describe(StopKind kind) {
  return kStopKinds[static_cast<std::size_t>(kind)];
}

// The kind of an engine's stop; every refusal of the inputs is Validation.
StopKind KindOf(Stop stop);

}  // namespace velmora
