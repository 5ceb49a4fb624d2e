#include "FactoryPresets.h"

namespace vantrel
{
namespace
{
//                                          power mode attack sustain sens focus punch clip  mix   output
constexpr std::array<FactoryPreset, (size_t) numFactoryPresets> factoryPresets { {
    { "Punchy Kicks",   { 1.0f, 1.0f,  7.5f, -1.5f, 72.0f, 0.0f, 48.0f, 26.0f, 100.0f, 0.5f } },
    { "Snare Snap",     { 1.0f, 1.0f,  8.5f, -3.0f, 70.0f, 2.0f, 38.0f, 18.0f, 100.0f, 0.0f } },
    { "Loop Tightener", { 1.0f, 0.0f,  4.5f, -4.5f, 62.0f, 1.0f, 20.0f, 10.0f,  92.0f, 0.0f } },
    { "Bass Knock",     { 1.0f, 0.0f,  5.5f,  1.0f, 68.0f, 0.0f, 30.0f, 12.0f, 100.0f, 0.8f } },
    { "Smooth Rooms",   { 1.0f, 2.0f,  1.5f,  3.5f, 42.0f, 1.0f, 10.0f,  6.0f,  88.0f, 0.0f } },
    { "Aggro Parallel", { 1.0f, 1.0f, 10.0f, -6.0f, 82.0f, 1.0f, 56.0f, 34.0f,  42.0f, 0.0f } },
    { "Tame Pokey",     { 1.0f, 2.0f, -4.5f,  1.5f, 58.0f, 2.0f,  8.0f,  0.0f, 100.0f, 0.0f } },
    { "Guitar Push",    { 1.0f, 0.0f,  3.0f,  2.5f, 55.0f, 2.0f, 24.0f, 14.0f, 100.0f, 0.5f } },
} };

constexpr FactoryPreset fallbackPreset { "", { 1.0f, 1.0f, 5.0f, -2.5f, 60.0f, 1.0f, 30.0f, 25.0f, 100.0f, 0.0f } };
} // namespace

juce::StringArray getFactoryPresetNames()
{
    juce::StringArray names;
    for (const auto& preset : factoryPresets)
        names.add (preset.name);
    return names;
}

int indexOfFactoryPreset (const juce::String& name) noexcept
{
    for (size_t k = 0; k < factoryPresets.size(); ++k)
        if (name == factoryPresets[k].name)
            return (int) k;

    return -1;
}

const FactoryPreset& findFactoryPreset (const juce::String& name)
{
    const auto index = indexOfFactoryPreset (name);
    return index < 0 ? fallbackPreset : factoryPresets[(size_t) index];
}
} // namespace vantrel
