/*
 * Renders a one-second drum loop, or in the last test a steady tone, through a new TransientShaper
 * for each set of plain values, then compares whole buffers with each other and with the dry
 * input. Because no shaper is reused, two renders differ only by their settings and can be
 * compared sample by sample. The values reach the shaper through an automation that is asked block
 * by block, which is how the last test changes the listen mode partway through a run.
 */
#include "support/ShaperHarness.h"

#include "DrumLoop.h"

#include <gtest/gtest.h>

// What each listen mode plays, by the identities that define it, and the crossfade between them.
namespace vantrel::testing
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int crossfadeSamples = 960; // 20 ms at 48 kHz

const juce::AudioBuffer<float>& drumLoop()
{
    // Built on the first call and shared by the later ones, so the returned reference stays valid
    // from test to test.
    static const auto loop = makeDrumLoop (sampleRate, 1.0);
    return loop;
}

juce::AudioBuffer<float> shape (const juce::AudioBuffer<float>& signal, const Automation& automation)
{
    TransientShaper shaper;
    return runShaper (shaper, signal, sampleRate, 256, 256, automation);
}

juce::AudioBuffer<float> heard (Plain plain, Listen listen)
{
    // The values came in as a copy, so setting the mode here leaves the caller's row ready for the
    // next mode.
    plain[listenIndex] = (float) listen;
    return shape (drumLoop(), constantly (plain));
}

// a + sign * b, sample by sample.
juce::AudioBuffer<float> sum (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, float sign = 1.0f)
{
    // The result takes its size from a, so b needs at least as many channels and no more samples.
    juce::AudioBuffer<float> result (a);
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        result.addFrom (ch, 0, b, ch, 0, b.getNumSamples(), sign);
    return result;
}

TEST (Listen, DeltaIsTheOutputLessTheDryInputAndTheTwoPortionsSumToTheOutput)
{
    const auto defaults = defaultPlainValues();
    // The two portions are expected to add up to the output only with punch and clip at zero and
    // the mix full, so the rows built on other settings skip that check.
    const auto unsaturated = withValues (defaults, { { punchIndex, 0.0f }, { clipIndex, 0.0f }, { mixIndex, 100.0f } });
    struct Row { const char* name; Plain plain; bool portionsSumToOutput; };
    const Row table[] {
        { "defaults", defaults, false },
        { "half mix", withValues (defaults, { { mixIndex, 50.0f }, { outputIndex, -4.0f } }), false },
        { "unsaturated", unsaturated, true },
        { "unsaturated, loud", withValues (unsaturated, { { attackIndex, 12.0f }, { sustainIndex, -12.0f }, { outputIndex, 9.0f } }), true },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.name);
        const auto output = heard (row.plain, Listen::output);
        // The tolerances scale with the output's peak, so a row with 9 dB of output gain is
        // allowed proportionally more rounding error.
        const auto peak = (double) output.getMagnitude (0, output.getNumSamples());
        EXPECT_LE (maxAbsDifference (sum (heard (row.plain, Listen::delta), drumLoop()), output), 1e-6 * peak);
        if (row.portionsSumToOutput)
        {
            EXPECT_LE (maxAbsDifference (sum (heard (row.plain, Listen::transient), heard (row.plain, Listen::sustain)), output),
                       1e-5 * peak);
        }
        EXPECT_GT (maxAbsDifference (heard (row.plain, Listen::transient), output), 1e-2) << "a portion is not the whole";
    }
}

TEST (Listen, DeltaIsSilentWhenNothingIsShapedAndEveryModeIsTheDryInputWithPowerOff)
{
    const auto defaults = defaultPlainValues();
    const auto neutral = withValues (defaults, { { attackIndex, 0.0f }, { sustainIndex, 0.0f }, { punchIndex, 0.0f },
                                                 { clipIndex, 0.0f }, { mixIndex, 100.0f }, { outputIndex, 0.0f } });
    // With the power on, a residue of up to 1e-6 is accepted; with it off, the checks below demand
    // exact equality.
    EXPECT_LE (heard (neutral, Listen::delta).getMagnitude (0, drumLoop().getNumSamples()), 1e-6f);

    const auto off = withValues (defaults, { { powerIndex, 0.0f } });
    EXPECT_EQ (heard (off, Listen::delta).getMagnitude (0, drumLoop().getNumSamples()), 0.0f);
    for (auto listen : { Listen::output, Listen::transient, Listen::sustain })
        EXPECT_EQ (maxAbsDifference (heard (off, listen), drumLoop()), 0.0) << (int) listen;
}

// A steady loud tone, switched between modes at a block boundary: a hard switch would jump by
// as much as the tone's peak, while the crossfade moves no faster than the tone itself does,
// is halfway after 10 ms and is the new mode alone after 20.
TEST (Listen, SwitchingCrossfadesOverTwentyMillisecondsWithoutAClick)
{
    juce::AudioBuffer<float> tone (2, 24000);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (ch, i, 0.8f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * i / sampleRate));

    const auto largestStep = [] (const juce::AudioBuffer<float>& b, int from, int to)
    {
        // Each step looks back one sample, so from must be at least 1. Only the first channel is
        // read, as both carry the same tone.
        float largest = 0.0f;
        for (int i = from; i < to; ++i)
            largest = std::max (largest, std::abs (b.getSample (0, i) - b.getSample (0, i - 1)));
        return largest;
    };

    const auto settings = withValues (defaultPlainValues(), { { attackIndex, 12.0f }, { sustainIndex, -12.0f } });
    const auto steadily = [&] (Listen listen) { return shape (tone, constantly (withValues (settings, { { listenIndex, (float) listen } }))); };
    const auto toneStep = largestStep (tone, 1, tone.getNumSamples());
    // The switch falls on sample 40 * 256 = 10240. Halfway is 10240 + 480 - 1 = 10719, the 480th
    // sample of the fade, where each mode should count for one half.
    constexpr int switchBlock = 40, switchSample = switchBlock * 256, halfway = switchSample + crossfadeSamples / 2 - 1;
    const auto all = { Listen::output, Listen::delta, Listen::transient, Listen::sustain };

    for (auto from : all)
        for (auto to : all)
        {
            if (from == to)
                continue;
            SCOPED_TRACE (std::to_string ((int) from) + " to " + std::to_string ((int) to));
            const auto output = shape (tone, [&] (int block)
            {
                return withValues (settings, { { listenIndex, (float) (block < switchBlock ? from : to) } });
            });
            const auto before = steadily (from), after = steadily (to);

            // The limit is the larger step of the two steady renders over the same 960 samples,
            // plus one percent of the tone's own step for the slope of the fade itself.
            const auto steadySteps = std::max (largestStep (before, switchSample, switchSample + crossfadeSamples),
                                               largestStep (after, switchSample, switchSample + crossfadeSamples));
            EXPECT_LE (largestStep (output, switchSample, switchSample + crossfadeSamples), steadySteps + 0.01f * toneStep);
            EXPECT_NEAR (output.getSample (0, halfway), 0.5f * (before.getSample (0, halfway) + after.getSample (0, halfway)), 1e-5f);
            // Starts at sample 11200, the first one past the fade, where nothing of the old mode
            // may remain.
            for (int i = switchSample + crossfadeSamples; i < switchSample + crossfadeSamples + 100; ++i)
                ASSERT_NEAR (output.getSample (0, i), after.getSample (0, i), 1e-6f) << i;
        }
}
} // namespace
} // namespace vantrel::testing
