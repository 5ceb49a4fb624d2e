#pragma once

#include "ShaperTargets.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// The plug-in's automatable parameters: one table that drives the layout, the
// engine's and the editor's reads, the value texts, the tests and the renderer's
// parameter list. Ids never change once shipped.
namespace vantrel
{
enum class ParameterKind { toggle, choice, decimal };

// How a value is written under its knob and read back from what the user types:
// dB with a sign, a percentage, or the bare number.
enum class ValueUnit { none, decibels, percent };

struct ParameterDefinition
{
    const char* id;
    const char* name; // the host's name; the panel's caption is the name in capitals
    ParameterKind kind;
    float minimum;
    float maximum;
    float defaultValue;
    ValueUnit unit;
    std::array<const char*, 4> choices;
    // A parameter added after the first ten is written into documents only once moved from
    // its default, so that the documents of a plug-in that never used it stay as they were.
    bool storedAtDefault = true;
    // Monitoring, not sound: presets neither store nor change it, and moving it leaves the
    // current preset unmodified. The host's state still keeps it.
    bool inPresets = true;

    constexpr int numChoices() const noexcept
    {
        int n = 0;
        while (n < (int) choices.size() && choices[(size_t) n] != nullptr)
            ++n;
        return n;
    }
};

// Positions in parameterTable, named after the ids: code reaches a parameter by these, never by its id.
enum ParameterIndex
{
    powerIndex, modeIndex, attackIndex, sustainIndex, sensitivityIndex,
    focusIndex, punchIndex, clipIndex, mixIndex, outputIndex, listenIndex, stereoIndex,
    numParameters
};

inline constexpr std::array<ParameterDefinition, numParameters> parameterTable { {
    { "power",       "Power",       ParameterKind::toggle,  0.0f,    1.0f,   1.0f,   ValueUnit::none,     {} },
    { "mode",        "Mode",        ParameterKind::choice,  0.0f,    2.0f,   1.0f,   ValueUnit::none,     { "Tight", "Punch", "Smooth" } },
    { "attack",      "Attack",      ParameterKind::decimal, -12.0f,  12.0f,  5.0f,   ValueUnit::decibels, {} },
    { "sustain",     "Sustain",     ParameterKind::decimal, -12.0f,  12.0f,  -2.5f,  ValueUnit::decibels, {} },
    { "sensitivity", "Sensitivity", ParameterKind::decimal, 0.0f,    100.0f, 60.0f,  ValueUnit::percent,  {} },
    { "focus",       "Focus",       ParameterKind::choice,  0.0f,    2.0f,   1.0f,   ValueUnit::none,     { "Low", "Full", "High" } },
    { "punch",       "Punch",       ParameterKind::decimal, 0.0f,    100.0f, 30.0f,  ValueUnit::percent,  {} },
    { "clip",        "Clip",        ParameterKind::decimal, 0.0f,    100.0f, 25.0f,  ValueUnit::percent,  {} },
    { "mix",         "Mix",         ParameterKind::decimal, 0.0f,    100.0f, 100.0f, ValueUnit::percent,  {} },
    { "output",      "Output",      ParameterKind::decimal, -12.0f,  12.0f,  0.0f,   ValueUnit::decibels, {} },
    { "listen",      "Listen",      ParameterKind::choice,  0.0f,    3.0f,   0.0f,   ValueUnit::none,     { "Output", "Delta", "Transient", "Sustain" }, false, false },
    { "stereo",      "Stereo",      ParameterKind::choice,  0.0f,    3.0f,   0.0f,   ValueUnit::none,     { "Dual", "Linked", "Mid", "Side" }, false },
} };
static_assert (parameterTable.back().id != nullptr, "one row for each index");

// Every parameter's plain value, in table order.
using PlainValues = std::array<float, numParameters>;

// Every parameter at its default: what a fresh instance holds.
constexpr PlainValues defaultPlainValues() noexcept
{
    PlainValues values {};
    for (size_t k = 0; k < parameterTable.size(); ++k)
        values[k] = parameterTable[k].defaultValue;
    return values;
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// A stored choice value as an index: rounded half away from zero, clamped to the choices.
int choiceIndex (float storedValue, int numChoices = 3) noexcept;

// The power switch counts as on from 0.5 upwards.
bool isPowerOn (float storedValue) noexcept;

const ParameterDefinition* findParameter (const juce::String& id) noexcept;

// The range the parameter's store keeps values in: its limits and its step (0.01 for
// decimals, whole numbers for choices and toggles).
juce::NormalisableRange<float> rangeOf (const ParameterDefinition& definition) noexcept;

// How a toggle's or a decimal's plain value becomes the signal path's control: as it is, from
// per cent to a fraction, from dB to a linear gain, or as 0 or 1.
enum class TargetConversion { none, fraction, gain, toggle };

struct ControlRoute
{
    ParameterIndex parameter;
    ShaperControl control;
    TargetConversion conversion;
};

// Every toggle and decimal drives one smoothed control; the choices pick a mode, a focus and
// what is heard.
inline constexpr std::array<ControlRoute, 8> controlRoutes { {
    { powerIndex,       powerControl,       TargetConversion::toggle },
    { attackIndex,      attackControl,      TargetConversion::none },
    { sustainIndex,     sustainControl,     TargetConversion::none },
    { sensitivityIndex, sensitivityControl, TargetConversion::fraction },
    { punchIndex,       punchControl,       TargetConversion::fraction },
    { clipIndex,        clipControl,        TargetConversion::fraction },
    { mixIndex,         mixControl,         TargetConversion::fraction },
    { outputIndex,      outputGainControl,  TargetConversion::gain },
} };

constexpr bool everyToggleAndDecimalIsRoutedOnce() noexcept
{
    for (int k = 0; k < numParameters; ++k)
    {
        int routes = 0;
        for (const auto& route : controlRoutes)
            routes += route.parameter == k ? 1 : 0;
        if (routes != (parameterTable[(size_t) k].kind == ParameterKind::choice ? 0 : 1))
            return false;
    }
    return true;
}
static_assert (everyToggleAndDecimalIsRoutedOnce(), "a route for each toggle and decimal, none for a choice");

// One block's targets for the signal path, from one snapshot of plain values.
ShaperTargets makeShaperTargets (const PlainValues& plain) noexcept;

// Takes snapshots of a parameter state's plain values from the parameters' own atomics,
// looked up once, without a lock: any thread, the audio thread included. A value a wrapper
// set without notifying (as the LV2 wrapper does on the audio thread) is read at once,
// before the state's listeners hear of it. An id the state lacks reads as 0.
class PlainValueReader
{
public:
    explicit PlainValueReader (const juce::AudioProcessorValueTreeState& state) noexcept;

    PlainValues read() const noexcept;

private:
    struct Source
    {
        const juce::RangedAudioParameter* parameter = nullptr;
        // A decimal's plain value as it keeps it; converted back from 0..1 it could differ
        // in the last bit.
        const juce::AudioParameterFloat* decimal = nullptr;
    };

    std::array<Source, numParameters> sources {};
};
} // namespace vantrel
