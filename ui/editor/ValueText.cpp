#include "ValueText.h"

#include <regex>

namespace vantrel
{
namespace
{
// The unit as the label writes it after the number.
juce::String unitSuffix (const juce::String& knobName)
{
    static const juce::StringArray gains { "attack", "sustain", "output" };
    static const juce::StringArray amounts { "sensitivity", "punch", "clip", "mix" };

    if (gains.contains (knobName))
        return " dB";
    if (amounts.contains (knobName))
        return "%";
    return {};
}

// The sign follows the text shown, so a value that reads 0.0 gets neither "+" nor "-".
juce::String withOneDecimal (double value, bool signed_)
{
    auto text = juce::String (value, 1);
    if (text == "-0.0")
        text = "0.0";
    return signed_ && text.getDoubleValue() > 0.0 ? "+" + text : text;
}

juce::String withoutUnit (const juce::String& text, const juce::String& unit)
{
    return unit.isNotEmpty() && text.endsWithIgnoreCase (unit) ? text.dropLastCharacters (unit.length()).trimEnd() : text;
}

bool isPlainNumber (const juce::String& text)
{
    static const std::regex number (R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+))");
    return std::regex_match (text.toStdString(), number);
}
} // namespace

juce::String formatValueText (const juce::String& knobName, double value)
{
    const auto unit = unitSuffix (knobName);
    return withOneDecimal (value, unit == " dB") + unit;
}

std::optional<double> parseTypedValue (const juce::String& knobName, const juce::String& text)
{
    const auto number = withoutUnit (text.trim(), unitSuffix (knobName).trim());
    if (! isPlainNumber (number))
        return std::nullopt;
    return number.getDoubleValue();
}
} // namespace vantrel
