#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The text of a knob's value label and the reading of what the user types into it.
// Plain functions; message thread, or anywhere.
namespace vantrel
{
// By the knob's name in lower case: dB with a sign for gains, "%" for amounts.
juce::String formatValueText (const juce::String& knobName, double value);

// The number in a typed text, with any "dB" (in any case) or "%" and everything after
// it cut off and blanks removed. A text with no digit is no number: "+", "-" and "."
// would otherwise read as 0.
std::optional<double> parseTypedValue (const juce::String& text);

// The characters the value editor accepts.
inline constexpr const char* typedValueCharacters = "-+.0123456789dDBb% ";
} // namespace vantrel
