#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The text of a knob's value label and the reading of what the user types into it.
// Plain functions; message thread, or anywhere.
namespace vantrel
{
// By the knob's name in lower case: dB with a sign for gains, "%" for amounts.
juce::String formatValueText (const juce::String& knobName, double value);

// The number in a text typed under the knob of that name: an optional sign, digits with
// at most one decimal point, then optionally the knob's own unit ("dB" in any letter case,
// or "%"), with or without a blank before it; blanks around the whole are ignored.
// Any other text is no number, so that a slip of the keys never sets a value.
std::optional<double> parseTypedValue (const juce::String& knobName, const juce::String& text);
} // namespace vantrel
