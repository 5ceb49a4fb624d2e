#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// The plug-in's ten automatable parameters: one table that drives the layout,
// the engine's reads, the tests and the renderer's parameter list.
// Ids never change once shipped.
namespace vantrel
{
enum class ParameterKind { toggle, choice, decimal };

struct ParameterDefinition
{
    const char* id;
    const char* name;
    ParameterKind kind;
    float minimum;
    float maximum;
    float defaultValue;
    std::array<const char*, 3> choices;
};

inline constexpr std::array<ParameterDefinition, 10> parameterTable { {
    { "power",       "Power",       ParameterKind::toggle,  0.0f,    1.0f,   1.0f,  {} },
    { "mode",        "Mode",        ParameterKind::choice,  0.0f,    2.0f,   1.0f,  { "Tight", "Punch", "Smooth" } },
    { "attack",      "Attack",      ParameterKind::decimal, -12.0f,  12.0f,  5.0f,  {} },
    { "sustain",     "Sustain",     ParameterKind::decimal, -12.0f,  12.0f,  -2.5f, {} },
    { "sensitivity", "Sensitivity", ParameterKind::decimal, 0.0f,    100.0f, 60.0f, {} },
    { "focus",       "Focus",       ParameterKind::choice,  0.0f,    2.0f,   1.0f,  { "Low", "Full", "High" } },
    { "punch",       "Punch",       ParameterKind::decimal, 0.0f,    100.0f, 30.0f, {} },
    { "clip",        "Clip",        ParameterKind::decimal, 0.0f,    100.0f, 25.0f, {} },
    { "mix",         "Mix",         ParameterKind::decimal, 0.0f,    100.0f, 100.0f, {} },
    { "output",      "Output",      ParameterKind::decimal, -12.0f,  12.0f,  0.0f,  {} },
} };

// Positions in parameterTable, for readers that index plain-value arrays.
enum ParameterIndex
{
    powerIndex, modeIndex, attackIndex, sustainIndex, sensitivityIndex,
    focusIndex, punchIndex, clipIndex, mixIndex, outputIndex
};

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// A stored choice value as an index: rounded half away from zero, clamped to 0..2.
int choiceIndex (float storedValue) noexcept;

// The power switch counts as on from 0.5 upwards.
bool isPowerOn (float storedValue) noexcept;

const ParameterDefinition* findParameter (const juce::String& id) noexcept;
} // namespace vantrel
