#include "ValueText.h"

#include <cmath>
#include <regex>

namespace vantrel
{
namespace
{
// The unit as the label writes it after the number.
juce::String unitSuffix (ValueUnit unit)
{
    switch (unit)
    {
        case ValueUnit::decibels: return " dB";
        case ValueUnit::percent:  return "%";
        case ValueUnit::none:     break;
    }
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

// Where the comma is the decimal separator it is the one typed; no value here is large
// enough to be written with a thousands separator.
juce::String withDecimalPoint (const juce::String& text)
{
    return text.replaceCharacter (',', '.');
}
} // namespace

juce::String formatValueText (ValueUnit unit, double value)
{
    return withOneDecimal (value, unit == ValueUnit::decibels) + unitSuffix (unit);
}

std::optional<double> parseTypedValue (ValueUnit unit, const juce::String& text)
{
    const auto number = withDecimalPoint (withoutUnit (text.trim(), unitSuffix (unit).trim()));
    if (! isPlainNumber (number))
        return std::nullopt;
    return number.getDoubleValue();
}
double wheelStep (ValueUnit unit, bool fine) noexcept
{
    return fine ? 0.1 : (unit == ValueUnit::decibels ? 0.5 : 1.0);
}

// A stored value is a float on a step of 0.01, so it may sit a little off the mark it shows.
double nextOnGrid (double value, double step, int marks) noexcept
{
    const auto position = value / step;
    const auto nearest = std::round (position);
    const auto from = std::abs (position - nearest) < 0.001 ? nearest
                                                            : (marks > 0 ? std::floor (position) : std::ceil (position));
    return (from + marks) * step;
}
} // namespace vantrel
