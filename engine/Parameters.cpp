/*
 * Turns the parameter table into the host's parameters, and their stored values into the signal
 * path's targets. At start-up createParameterLayout builds one JUCE parameter per row. After that,
 * PlainValueReader::read takes the values in table order and makeShaperTargets converts them,
 * through controlRoutes for toggles and decimals and through choiceIndex for choices. Both ends
 * index by table position, so rows, ParameterIndex and PlainValues have to keep the same order.
 */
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
            for (int k = 0; k < spec.numChoices(); ++k)
                names.add (spec.choices[(size_t) k]);
            return std::make_unique<juce::AudioParameterChoice> (id, spec.name, names, (int) spec.defaultValue);
        }

        case ParameterKind::decimal:
            break;
    }

    return std::make_unique<juce::AudioParameterFloat> (id, spec.name, rangeOf (spec), spec.defaultValue);
}

// Per cent becomes a fraction, so 60 gives 0.6, and 0 dB becomes a gain of 1. Attack and sustain
// are routed with none and stay in dB.
float convert (TargetConversion conversion, float plain) noexcept
{
    switch (conversion)
    {
        case TargetConversion::fraction: return plain * 0.01f;
        case TargetConversion::gain:     return juce::Decibels::decibelsToGain (plain);
        case TargetConversion::toggle:   return isPowerOn (plain) ? 1.0f : 0.0f;
        case TargetConversion::none:     break;
    }
    return plain;
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& spec : parameterTable)
        layout.add (makeParameter (spec));

    return layout;
}

// The cast truncates towards zero, so adding almost a half with the value's own sign rounds it:
// 1.5 gives 2. Clamping comes last, so 3.7 with three choices becomes 4, then 2.
int choiceIndex (float storedValue, int numChoices) noexcept
{
    // The float just below one half, so that 0.5 rounds up and 0.49999997 stays.
    const auto rounded = (int) (storedValue + std::copysign (0.49999997f, storedValue));
    return juce::jlimit (0, numChoices - 1, rounded);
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

juce::NormalisableRange<float> rangeOf (const ParameterDefinition& definition) noexcept
{
    return { definition.minimum, definition.maximum, definition.kind == ParameterKind::decimal ? 0.01f : 1.0f };
}

ShaperTargets makeShaperTargets (const PlainValues& plain) noexcept
{
    ShaperTargets t;
    for (const auto& route : controlRoutes)
        t[route.control] = convert (route.conversion, plain[route.parameter]);
    t.mode = choiceIndex (plain[modeIndex]);
    t.focus = choiceIndex (plain[focusIndex]);
    // Listen and stereo have four choices, so the count is passed; the default of three would turn
    // index 3 into 2.
    t.hear (static_cast<Listen> (choiceIndex (plain[listenIndex], parameterTable[listenIndex].numChoices())));
    t.stereo = static_cast<Stereo> (choiceIndex (plain[stereoIndex], parameterTable[stereoIndex].numChoices()));
    return t;
}

// The string lookups and casts happen once here, leaving read() only pointers to follow. The state
// owns the parameters and must outlive this reader. An unknown id leaves both pointers null.
PlainValueReader::PlainValueReader (const juce::AudioProcessorValueTreeState& state) noexcept
{
    for (size_t k = 0; k < sources.size(); ++k)
    {
        sources[k].parameter = state.getParameter (parameterTable[k].id);
        sources[k].decimal = dynamic_cast<const juce::AudioParameterFloat*> (sources[k].parameter);
    }
}

PlainValues PlainValueReader::read() const noexcept
{
    PlainValues plain {};
    for (size_t k = 0; k < plain.size(); ++k)
    {
        const auto& source = sources[k];
        if (source.decimal != nullptr)
            plain[k] = source.decimal->get();
        else if (source.parameter != nullptr)
            plain[k] = source.parameter->convertFrom0to1 (source.parameter->getValue());
    }
    return plain;
}
} // namespace vantrel
