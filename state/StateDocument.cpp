#include "StateDocument.h"

#include "DocumentLimits.h"
#include "engine/Parameters.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace vantrel
{
namespace
{
// On the parameter's step. The store leaves a value in its tree that rounds to the one it
// already has, so an off-step value would stay in the document beside the parameter's own.
// A value within float rounding of its step, as the store writes them, keeps its digits.
double onItsStep (double value, const ParameterDefinition& definition)
{
    const auto step = (double) rangeOf (definition).interval;
    const auto nearest = definition.minimum + step * std::round ((value - definition.minimum) / step);
    return std::abs (value - nearest) <= 0.001 * step ? value : nearest;
}

bool isAsciiDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

// Digits, a sign, a fraction and an exponent as a decimal number has them, and nothing after.
bool isDecimalNumber (juce::String::CharPointerType text)
{
    const auto digits = [&text]
    {
        int n = 0;
        for (; isAsciiDigit (*text); ++text)
            ++n;
        return n;
    };
    const auto skipSign = [&text]
    {
        if (*text == '+' || *text == '-')
            ++text;
    };

    skipSign();
    auto mantissa = digits();
    if (*text == '.')
    {
        ++text;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (*text == 'e' || *text == 'E')
    {
        ++text;
        skipSign();
        if (digits() == 0)
            return false;
    }
    return text.isEmpty();
}

// Absent or not a number, it is the default, as the store reads an absent one; held as
// the float the parameter is, which a written document's text gives exactly.
double usableValue (const juce::var& stored, const ParameterDefinition& definition)
{
    const auto value = documentNumber (stored).value_or ((double) definition.defaultValue);
    return std::isfinite (value) ? (double) (float) onItsStep (juce::jlimit ((double) definition.minimum, (double) definition.maximum, value), definition)
                                 : (double) definition.defaultValue;
}
} // namespace

std::optional<double> documentNumber (const juce::var& stored)
{
    if (stored.isDouble() || stored.isInt() || stored.isInt64() || stored.isBool())
        return (double) stored;

    if (! stored.isString())
        return std::nullopt;
    const auto text = stored.toString().trim();
    return isDecimalNumber (text.getCharPointer()) ? std::optional<double> (text.getDoubleValue()) : std::nullopt;
}

juce::ValueTree parseStateDocument (const void* text, size_t numBytes)
{
    if (text == nullptr)
        return {};

    const auto readable = withValuesCut ({ static_cast<const char*> (text), numBytes });
    if (readable.empty())
        return {};

    const auto xml = juce::parseXML (juce::String::fromUTF8 (readable.data(), (int) readable.size()));
    return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
}

juce::ValueTree parseStateBlob (const void* data, int numBytes)
{
    // The number AudioProcessor::copyXmlToBinary starts its blobs with.
    constexpr juce::uint32 magic = 0x21324356;
    if (data == nullptr || numBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return {};

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return {};

    return parseStateDocument (juce::addBytesToPointer (data, 8), (size_t) std::min (numBytes - 8, length));
}

namespace
{
template <typename LeftOut>
void leaveOutParameters (juce::ValueTree& document, LeftOut isLeftOut)
{
    for (int k = document.getNumChildren(); --k >= 0;)
    {
        const auto child = document.getChild (k);
        const auto* definition = findParameter (child.getProperty (StateIds::parameterId).toString());
        if (definition != nullptr && isLeftOut (*definition, child))
            document.removeChild (k, nullptr);
    }
}
} // namespace

void leaveOutUnmovedLaterParameters (juce::ValueTree& document)
{
    leaveOutParameters (document, [] (const ParameterDefinition& definition, const juce::ValueTree& child)
    {
        return ! definition.storedAtDefault && (float) child.getProperty (StateIds::parameterValue) == definition.defaultValue;
    });
}

namespace
{
// What the store holds once it reads `value`: JUCE's ranged parameter snaps a value to its
// step on the way to 0..1 and back, and the store's copy takes that way once more.
float heldAfterReading (const juce::NormalisableRange<float>& range, float value)
{
    const auto throughTheParameter = [&range] (float v)
    {
        return range.snapToLegalValue (range.convertFrom0to1 (range.convertTo0to1 (range.snapToLegalValue (v))));
    };
    return throughTheParameter (throughTheParameter (value));
}

// The fewest decimals that the store reads back as the value it holds, as it rounds to the
// step; else the shortest text of the float itself, for a value that is not on its step.
juce::String shortestText (const ParameterDefinition& definition, float value)
{
    if (value == 0.0f)
        return "0";

    // Whatever the locale a host has set: a document's decimal separator is a point.
    const auto range = rangeOf (definition);
    char text[64];
    for (int decimals = 0; decimals <= 6; ++decimals)
    {
        const auto written = std::to_chars (std::begin (text), std::end (text), value, std::chars_format::fixed, decimals);
        auto read = 0.0f;
        std::from_chars (text, written.ptr, read);
        if (heldAfterReading (range, read) == value)
            return juce::String (text, (size_t) (written.ptr - text));
    }
    const auto written = std::to_chars (std::begin (text), std::end (text), value);
    return juce::String (text, (size_t) (written.ptr - text));
}
} // namespace

void writeValuesAsShortestText (juce::ValueTree& document)
{
    for (auto child : document)
    {
        const auto* definition = findParameter (child.getProperty (StateIds::parameterId).toString());
        const auto& stored = child.getProperty (StateIds::parameterValue);
        if (definition != nullptr && child.hasType (StateIds::parameter) && (stored.isDouble() || stored.isInt()))
            child.setProperty (StateIds::parameterValue, shortestText (*definition, (float) (double) stored), nullptr);
    }
}

void leaveOutNonPresetParameters (juce::ValueTree& document)
{
    leaveOutParameters (document, [] (const ParameterDefinition& definition, const juce::ValueTree&) { return ! definition.inPresets; });
}

juce::ValueTree withCurrentNonPresetValues (const juce::ValueTree& preset, const PlainValues& current)
{
    auto document = preset.createCopy();
    leaveOutNonPresetParameters (document);
    for (size_t k = 0; k < parameterTable.size(); ++k)
        if (! parameterTable[k].inPresets)
            document.appendChild ({ StateIds::parameter, { { StateIds::parameterId, parameterTable[k].id },
                                                           { StateIds::parameterValue, current[k] } } }, nullptr);
    return document;
}

juce::String recordedPresetName (const juce::String& name)
{
    return name.isEmpty() ? juce::String (noPresetCaption) : name.substring (0, maxValueLength);
}

juce::ValueTree parameterTreeOf (const juce::ValueTree& document)
{
    juce::ValueTree tree (StateIds::document);
    const auto childFor = [&tree] (const char* id)
    {
        auto child = tree.getChildWithProperty (StateIds::parameterId, id);
        if (! child.isValid())
        {
            child = juce::ValueTree (StateIds::parameter, { { StateIds::parameterId, id } });
            tree.appendChild (child, nullptr);
        }
        return child;
    };

    for (const auto& child : document)
    {
        const auto* definition = findParameter (child.getProperty (StateIds::parameterId).toString());
        if (definition != nullptr && child.hasType (StateIds::parameter))
            childFor (definition->id).setProperty (StateIds::parameterValue, usableValue (child.getProperty (StateIds::parameterValue), *definition), nullptr);
    }

    for (const auto& definition : parameterTable)
    {
        auto child = childFor (definition.id);
        if (! child.hasProperty (StateIds::parameterValue))
            child.setProperty (StateIds::parameterValue, definition.defaultValue, nullptr);
    }

    return tree;
}

std::optional<StateDocument> readStateDocument (const juce::ValueTree& tree, const InstanceSettings& current)
{
    if (! tree.isValid())
        return std::nullopt;

    StateDocument document { parameterTreeOf (tree), current };
    for (const auto& rule : settingsTable)
        rule.read (tree, document.settings);
    return document;
}

juce::ValueTree writeStateDocument (const StateDocument& document)
{
    auto tree = document.parameters.createCopy();
    leaveOutUnmovedLaterParameters (tree);
    for (const auto& rule : settingsTable)
        if (! (rule.writtenOnlyAwayFromDefault && rule.isDefault (document.settings)))
            rule.write (tree, document.settings);
    return tree;
}
} // namespace vantrel
