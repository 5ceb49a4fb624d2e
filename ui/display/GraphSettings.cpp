#include "GraphSettings.h"

namespace vantrel
{
bool GraphSettings::operator== (const GraphSettings& other) const noexcept
{
    return attack == other.attack && sustain == other.sustain && sensitivity == other.sensitivity
        && punch == other.punch && clip == other.clip && mix == other.mix
        && focus == other.focus && mode == other.mode && power == other.power;
}

GraphSettings makeGraphSettings (const PlainValues& plain) noexcept
{
    GraphSettings settings;
    settings.attack = plain[attackIndex];
    settings.sustain = plain[sustainIndex];
    settings.sensitivity = plain[sensitivityIndex];
    settings.punch = plain[punchIndex];
    settings.clip = plain[clipIndex];
    settings.mix = plain[mixIndex];
    settings.focus = (float) choiceIndex (plain[focusIndex]);
    settings.mode = (float) choiceIndex (plain[modeIndex]);
    settings.power = isPowerOn (plain[powerIndex]) ? 1.0f : 0.0f;
    return settings;
}
} // namespace vantrel
