/*
 * Pins down the parameters as the host sees them and the steps from a stored value to what the
 * signal path uses. A stored value is a plain float, even for switches and choices, so choiceIndex
 * and isPowerOn settle what an in-between one means. makeShaperTargets follows the same rules and
 * converts the units as well. The checks find parameters by their place in the processor's list,
 * so a change of order fails here.
 */
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

namespace vantrel
{
namespace
{
struct Expected
{
    const char* id;
    const char* name;
    float minimum, maximum, defaultValue;
    float interval;
};

// What hosts see, in host order: written out here independently of the table.
const Expected expected[] {
    { "power", "Power", 0.0f, 1.0f, 1.0f, 1.0f },
    { "mode", "Mode", 0.0f, 2.0f, 1.0f, 1.0f },
    { "attack", "Attack", -12.0f, 12.0f, 5.0f, 0.01f },
    { "sustain", "Sustain", -12.0f, 12.0f, -2.5f, 0.01f },
    { "sensitivity", "Sensitivity", 0.0f, 100.0f, 60.0f, 0.01f },
    { "focus", "Focus", 0.0f, 2.0f, 1.0f, 1.0f },
    { "punch", "Punch", 0.0f, 100.0f, 30.0f, 0.01f },
    { "clip", "Clip", 0.0f, 100.0f, 25.0f, 0.01f },
    { "mix", "Mix", 0.0f, 100.0f, 100.0f, 0.01f },
    { "output", "Output", -12.0f, 12.0f, 0.0f, 0.01f },
    { "listen", "Listen", 0.0f, 3.0f, 0.0f, 1.0f },
    { "stereo", "Stereo", 0.0f, 3.0f, 0.0f, 1.0f },
};

TEST (Parameters, HostSeesTheParametersInOrderWithTheirIdsNamesRangesAndDefaults)
{
    VantrelAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // A mismatch has to end the test here, because the loop below indexes expected by the
    // processor's own count.
    ASSERT_EQ (parameters.size(), (int) std::size (expected));

    for (int k = 0; k < parameters.size(); ++k)
    {
        const auto& want = expected[k];
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[k]);
        ASSERT_NE (parameter, nullptr);
        const auto& range = parameter->getNormalisableRange();

        EXPECT_EQ (parameter->getParameterID(), want.id);
        EXPECT_EQ (parameter->getName (100), want.name);
        EXPECT_EQ (parameter->getLabel(), "");
        EXPECT_EQ (range.start, want.minimum) << want.id;
        EXPECT_EQ (range.end, want.maximum) << want.id;
        // The parameter gives its default scaled to 0 to 1, so it is taken back through the range:
        // 5 in -12 to 12 is held as 17/24, about 0.708. The raw value checked below is already in
        // plain units.
        EXPECT_FLOAT_EQ (range.convertFrom0to1 (parameter->getDefaultValue()), want.defaultValue) << want.id;
        EXPECT_FLOAT_EQ (range.interval, want.interval) << want.id;
        EXPECT_EQ (range.skew, 1.0f) << want.id;
        EXPECT_EQ (processor.getParameterState().getRawParameterValue (want.id)->load(), want.defaultValue) << want.id;
    }

    auto* mode = dynamic_cast<juce::AudioParameterChoice*> (parameters[1]);
    auto* focus = dynamic_cast<juce::AudioParameterChoice*> (parameters[5]);
    ASSERT_NE (mode, nullptr);
    ASSERT_NE (focus, nullptr);
    // A choice is stored as its index, so the order of the names carries meaning: swapping two
    // would change what an existing value selects.
    EXPECT_EQ (mode->choices, juce::StringArray ({ "Tight", "Punch", "Smooth" }));
    EXPECT_EQ (focus->choices, juce::StringArray ({ "Low", "Full", "High" }));
    auto* listen = dynamic_cast<juce::AudioParameterChoice*> (parameters[10]);
    ASSERT_NE (listen, nullptr);
    EXPECT_EQ (listen->choices, juce::StringArray ({ "Output", "Delta", "Transient", "Sustain" }));
    auto* stereo = dynamic_cast<juce::AudioParameterChoice*> (parameters[11]);
    ASSERT_NE (stereo, nullptr);
    EXPECT_EQ (stereo->choices, juce::StringArray ({ "Dual", "Linked", "Mid", "Side" }));
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (parameters[0]), nullptr);
}

TEST (Parameters, StoredChoiceValuesRoundHalfAwayFromZeroWithinTheChoices)
{
    struct Row { float stored; int numChoices, index; };
    // 2.5 of four choices gives 3, where rounding half to even would give 2. Values beyond either
    // end are held to the first or last index, so -3 gives 0 and 7 gives 2 of three or 3 of four.
    const Row table[] { { 0.0f, 3, 0 }, { 0.49f, 3, 0 }, { 0.5f, 3, 1 }, { 1.0f, 3, 1 }, { 1.49f, 3, 1 }, { 1.5f, 3, 2 },
                        { 2.0f, 3, 2 }, { 7.0f, 3, 2 }, { -0.4f, 3, 0 }, { -0.5f, 3, 0 }, { -3.0f, 3, 0 },
                        { 2.5f, 4, 3 }, { 3.0f, 4, 3 }, { 7.0f, 4, 3 }, { -1.0f, 4, 0 } };
    for (const auto& row : table)
        EXPECT_EQ (choiceIndex (row.stored, row.numChoices), row.index) << row.stored << " of " << row.numChoices;
}

TEST (Parameters, PowerIsOnFromOneHalf)
{
    EXPECT_TRUE (isPowerOn (0.5f));
    EXPECT_TRUE (isPowerOn (1.0f));
    EXPECT_FALSE (isPowerOn (0.49f));
    EXPECT_FALSE (isPowerOn (0.0f));
}

TEST (Parameters, SetParamValueTakesPlainValuesLimitedByTheRange)
{
    struct Row { const char* id; float value; float stored; };
    const Row table[] { { "attack", 7.25f, 7.25f }, { "attack", 40.0f, 12.0f }, { "sustain", -99.0f, -12.0f },
                        { "mix", 33.3f, 33.3f }, { "mode", 2.0f, 2.0f }, { "power", 0.0f, 0.0f } };

    VantrelAudioProcessor processor;
    for (const auto& row : table)
    {
        processor.setParamValue (row.id, row.value);
        // The tolerance leaves room for float rounding and is still far below the 0.01 interval.
        EXPECT_NEAR (processor.getParameterState().getRawParameterValue (row.id)->load(), row.stored, 1e-4) << row.id;
    }

    processor.setParamValue ("nonexistent", 1.0f); // ignored
    EXPECT_EQ (processor.getParameterState().getParameter ("nonexistent"), nullptr);
}

TEST (Parameters, TargetsAreConvertedToTheUnitsOfTheSignalPath)
{
    // The values stand in host order. Power at 0.4 is below one half and gives 0, mode at 1.6
    // rounds to 2, percentages become fractions, and the output of -6 dB becomes the gain
    // 10^(-6/20), about 0.501.
    PlainValues plain { 0.4f, 1.6f, -3.0f, 4.0f, 50.0f, 0.0f, 20.0f, 0.0f, 75.0f, -6.0f };
    const auto targets = makeShaperTargets (plain);
    EXPECT_EQ (targets[powerControl], 0.0f);
    EXPECT_EQ (targets.mode, 2);
    EXPECT_EQ (targets[attackControl], -3.0f);
    EXPECT_EQ (targets[sustainControl], 4.0f);
    EXPECT_FLOAT_EQ (targets[sensitivityControl], 0.5f);
    EXPECT_EQ (targets.focus, 0);
    EXPECT_FLOAT_EQ (targets[punchControl], 0.2f);
    EXPECT_EQ (targets[clipControl], 0.0f);
    EXPECT_FLOAT_EQ (targets[mixControl], 0.75f);
    EXPECT_NEAR (targets[outputGainControl], 0.501187f, 1e-6);
    // An output of 0 dB has to give a gain of exactly 1, with no rounding error left in the
    // signal.
    EXPECT_EQ (makeShaperTargets ({})[outputGainControl], 1.0f);
}
} // namespace
} // namespace vantrel
