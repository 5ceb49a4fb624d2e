#pragma once

#include "engine/Parameters.h"

#include <optional>

// The text of a knob's value label and the reading of what the user types into it.
// Plain functions; message thread, or anywhere.
namespace vantrel
{
// One decimal after the number; dB with a sign, "%", or nothing, by the parameter's unit.
juce::String formatValueText (ValueUnit unit, double value);

// What a key on a knob of that unit steps its value by: half a dB, one per cent, one.
double displayStepOf (ValueUnit unit) noexcept;

// The number in a text typed under a knob of that unit: an optional sign, digits with
// at most one decimal point, then optionally the unit ("dB" in any letter case, or "%"),
// with or without a blank before it; blanks around the whole are ignored.
// Any other text is no number, so that a slip of the keys never sets a value.
std::optional<double> parseTypedValue (ValueUnit unit, const juce::String& text);
} // namespace vantrel
