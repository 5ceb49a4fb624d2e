#include "ValueText.h"

namespace vantrel
{
namespace
{
juce::String beforeFirst (const juce::String& text, const juce::String& marker)
{
    const auto index = text.indexOfIgnoreCase (marker);
    return index < 0 ? text : text.substring (0, index);
}

// The sign follows the text shown, so a value that reads 0.0 gets neither "+" nor "-".
juce::String withOneDecimal (double value, bool signed_)
{
    auto text = juce::String (value, 1);
    if (text == "-0.0")
        text = "0.0";
    return signed_ && text.getDoubleValue() > 0.0 ? "+" + text : text;
}
} // namespace

juce::String formatValueText (const juce::String& knobName, double value)
{
    static const juce::StringArray gains { "attack", "sustain", "output" };
    static const juce::StringArray amounts { "sensitivity", "punch", "clip", "mix" };

    if (gains.contains (knobName))
        return withOneDecimal (value, true) + " dB";
    if (amounts.contains (knobName))
        return withOneDecimal (value, false) + "%";
    return withOneDecimal (value, false);
}

std::optional<double> parseTypedValue (const juce::String& text)
{
    const auto number = beforeFirst (beforeFirst (text, "dB"), "%").removeCharacters (" \t");
    if (! number.containsAnyOf ("0123456789"))
        return std::nullopt;
    return number.getDoubleValue();
}
} // namespace vantrel
