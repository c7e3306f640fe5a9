#pragma once
// The inputs as numbers: conversion of the texts, the ripple limit, and the
// refusal of inputs that would divide by zero or overflow later on.

#include <optional>

#include "Calculation.h"
#include "CoreGeometry.h"
#include "DesignInputs.h"

namespace velmora {

// Replaces the commas of the numeric texts by points (in the texts themselves)
// and fills inputs.num; the ring count is read as an integer, commas and all.
void ConvertInputs(DesignInputs& inputs);

// Keeps the ripple within 1..200 %; the text is rewritten only when limited.
void LimitRipple(DesignInputs& inputs);

// The first rule the inputs break, or nothing when they can be calculated.
std::optional<Message> CheckInputs(const DesignInputs::Numbers& num, const CoreGeometry& core);

}  // namespace velmora
