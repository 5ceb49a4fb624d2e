#pragma once

#include "engine/Parameters.h"

#include <optional>

// The text of a knob's value label and the reading of what the user types into it.
// Plain functions; message thread, or anywhere.
namespace vantrel
{
// One decimal after the number; dB with a sign, "%", or nothing, by the parameter's unit.
juce::String formatValueText (ValueUnit unit, double value);

// The number in a text typed under a knob of that unit: an optional sign, digits with
// at most one decimal point or comma, then optionally the unit ("dB" in any letter case, or "%"),
// with or without a blank before it; blanks around the whole are ignored.
// Any other text is no number, so that a slip of the keys never sets a value.
std::optional<double> parseTypedValue (ValueUnit unit, const juce::String& text);

// The spacing of the marks a wheel notch or an arrow key moves a value of that unit between:
// 0.5 dB or 1 %, or with the fine modifier 0.1 of either, so that every step shows in the text.
double wheelStep (ValueUnit unit, bool fine) noexcept;

// The mark `marks` marks above `value` on a grid of `step`, or below it when negative: from a
// value between marks, counted from the nearest mark that way.
double nextOnGrid (double value, double step, int marks) noexcept;
} // namespace vantrel
