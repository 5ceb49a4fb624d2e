#include "GraphSettings.h"

#include "engine/Parameters.h"

namespace vantrel
{
namespace
{
float plainValue (const juce::AudioProcessorValueTreeState& parameters, const char* id) noexcept
{
    const auto* value = parameters.getRawParameterValue (id);
    return value != nullptr ? value->load() : 0.0f;
}
} // namespace

bool GraphSettings::operator== (const GraphSettings& other) const noexcept
{
    return attack == other.attack && sustain == other.sustain && sensitivity == other.sensitivity
        && punch == other.punch && clip == other.clip && mix == other.mix
        && focus == other.focus && mode == other.mode && power == other.power;
}

GraphSettings getGraphSettings (const juce::AudioProcessorValueTreeState& parameters) noexcept
{
    GraphSettings settings;
    settings.attack = plainValue (parameters, "attack");
    settings.sustain = plainValue (parameters, "sustain");
    settings.sensitivity = plainValue (parameters, "sensitivity");
    settings.punch = plainValue (parameters, "punch");
    settings.clip = plainValue (parameters, "clip");
    settings.mix = plainValue (parameters, "mix");
    settings.focus = (float) choiceIndex (plainValue (parameters, "focus"));
    settings.mode = (float) choiceIndex (plainValue (parameters, "mode"));
    settings.power = isPowerOn (plainValue (parameters, "power")) ? 1.0f : 0.0f;
    return settings;
}
} // namespace vantrel
