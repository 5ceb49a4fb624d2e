#include "Parameters.h"

namespace vantrel
{
namespace
{
std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParameterDefinition& spec)
{
    const juce::ParameterID id { spec.id, 1 };

    switch (spec.kind)
    {
        case ParameterKind::toggle:
            return std::make_unique<juce::AudioParameterBool> (id, spec.name, spec.defaultValue >= 0.5f);

        case ParameterKind::choice:
        {
            juce::StringArray names;
            for (auto* choice : spec.choices)
                names.add (choice);
            return std::make_unique<juce::AudioParameterChoice> (id, spec.name, names, (int) spec.defaultValue);
        }

        case ParameterKind::decimal:
            break;
    }

    return std::make_unique<juce::AudioParameterFloat> (id, spec.name,
                                                        juce::NormalisableRange<float> (spec.minimum, spec.maximum, 0.01f),
                                                        spec.defaultValue);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& spec : parameterTable)
        layout.add (makeParameter (spec));

    return layout;
}

int choiceIndex (float storedValue) noexcept
{
    // The float just below one half, so that 0.5 rounds up and 0.49999997 stays.
    const auto rounded = (int) (storedValue + std::copysign (0.49999997f, storedValue));
    return juce::jlimit (0, 2, rounded);
}

bool isPowerOn (float storedValue) noexcept
{
    return storedValue >= 0.5f;
}

const ParameterDefinition* findParameter (const juce::String& id) noexcept
{
    for (const auto& spec : parameterTable)
        if (id == spec.id)
            return &spec;

    return nullptr;
}
} // namespace vantrel
