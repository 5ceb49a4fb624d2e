/*
 * Checks TransientShaper against answers that need no model of its algorithm: the input itself, or
 * a second run that ought to come out the same. Many comparisons ask for a difference of exactly
 * zero, so the shaper has to do the same arithmetic however the signal is cut into blocks. The
 * shape helper makes a new shaper for each call, which keeps its runs independent, while tests
 * that drive or inspect a shaper directly hold their own.
 */
#include "support/ShaperHarness.h"

#include "DrumLoop.h"

#include <gtest/gtest.h>

// Behaviour whose right answer is known without the algorithm's details.
namespace vantrel::testing
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int powerRampSamples = 960; // 20 ms at 48 kHz

const juce::AudioBuffer<float>& drumLoop()
{
    static const auto loop = makeDrumLoop (sampleRate, 1.0);
    return loop;
}

// The announced size stays at 256 whatever the block size, so a caller asking for 512 or 4096 also
// tests blocks larger than announced.
juce::AudioBuffer<float> shape (const Automation& automation, int blockSize = 256)
{
    TransientShaper shaper;
    return runShaper (shaper, drumLoop(), sampleRate, blockSize, 256, automation);
}

// Looks only at samples from firstSample on, so that a fade can be left out. The sizes come from
// a, so b must have at least as many channels and samples.
double maxAbsDifferenceFrom (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int firstSample)
{
    double largest = 0.0;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = firstSample; i < a.getNumSamples(); ++i)
            largest = std::max (largest, (double) std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return largest;
}

TEST (EngineBehaviour, NeutralSettingsPassTheSignalThrough)
{
    struct Neutral { const char* name; Plain plain; double tolerance; };
    const auto defaults = defaultPlainValues();
    const Neutral table[] {
        // Unity gains: the transient and sustain portions add back up to the input.
        { "unity gains", withValues (defaults, { { attackIndex, 0.0f }, { sustainIndex, 0.0f }, { punchIndex, 0.0f },
                                                 { clipIndex, 0.0f }, { mixIndex, 100.0f }, { outputIndex, 0.0f } }), 1e-6 },
        // Fully dry at unity output: exactly the input, whatever the shaping.
        { "mix 0", withValues (defaults, { { attackIndex, 12.0f }, { sustainIndex, -12.0f }, { punchIndex, 100.0f },
                                           { clipIndex, 100.0f }, { mixIndex, 0.0f }, { outputIndex, 0.0f } }), 0.0 },
    };

    // A tolerance of 0 demands the input bit for bit; the unity gains are allowed the rounding of
    // splitting the signal and adding it up again.
    for (const auto& neutral : table)
        EXPECT_LE (maxAbsDifference (shape (constantly (neutral.plain)), drumLoop()), neutral.tolerance) << neutral.name;
}

TEST (EngineBehaviour, PowerOffFadesToTheExactInputAndBackWithoutLosingTheDetectors)
{
    const auto defaults = defaultPlainValues();
    const auto off = withValues (defaults, { { powerIndex, 0.0f } });

    // Compared from the very first sample, so a shaper that starts switched off must not fade from
    // the processed sound.
    const auto alwaysOff = shape (constantly (off));
    EXPECT_EQ (maxAbsDifference (alwaysOff, drumLoop()), 0.0);

    // Off at block 0 (ramping from on), back on at sample 24000.
    TransientShaper shaper;
    // Prepared with power on, so that the first block's request to switch off starts a fade at
    // sample 0.
    shaper.prepare (sampleRate, 256, makeShaperTargets (defaults));
    const auto offThenOn = runBlocks<float> (drumLoop(), 240, [&] (float* const* channels, int numChannels, int n, int block)
    {
        // 100 blocks of 240 samples put the switch back on at exactly sample 24000.
        shaper.process (channels, numChannels, n, makeShaperTargets (block < 100 ? off : defaults));
    });

    const auto alwaysOn = shape (constantly (defaults), 240);

    // Dry from the end of the fade until switched on again.
    for (int i = powerRampSamples; i < 24000; ++i)
        ASSERT_EQ (offThenOn.getSample (0, i), drumLoop().getSample (0, i)) << "sample " << i;

    // During the fade in, neither dry nor fully processed; after it, exactly the
    // always-on output, because filters and envelopes kept running.
    const auto midFade = 24000 + powerRampSamples / 2;
    // The first check finds a difference somewhere after the switch. The last looks at sample
    // 24480, halfway through the fade, where a fade that ended early would already match. From
    // sample 24960 on, nothing may differ.
    EXPECT_GT (maxAbsDifferenceFrom (offThenOn, alwaysOn, 24000), 1e-4);
    EXPECT_EQ (maxAbsDifferenceFrom (offThenOn, alwaysOn, 24000 + powerRampSamples), 0.0);
    EXPECT_NE (offThenOn.getSample (0, midFade), alwaysOn.getSample (0, midFade));
}

TEST (EngineBehaviour, EmptyBlocksAdvanceNothing)
{
    const auto defaults = defaultPlainValues();
    const auto louder = withValues (defaults, { { attackIndex, 12.0f }, { outputIndex, 6.0f } });

    const auto run = [&] (bool withEmptyBlocks)
    {
        TransientShaper shaper;
        shaper.prepare (sampleRate, 256, makeShaperTargets (defaults));
        return runBlocks<float> (drumLoop(), 100, [&] (float* const* channels, int numChannels, int n, int block)
        {
            const auto targets = makeShaperTargets (block < 3 ? defaults : louder);
            // The empty block comes first and already carries the new targets. At block 3, where
            // they change, an empty block that moved a ramp on would shift the samples after it.
            if (withEmptyBlocks)
                shaper.process (channels, numChannels, 0, targets);
            shaper.process (channels, numChannels, n, targets);
        });
    };

    EXPECT_EQ (maxAbsDifference (run (true), run (false)), 0.0);
}

TEST (EngineBehaviour, SplittingBlocksChangesNothingWhileParametersHold)
{
    // The values must be constant here: a change tied to a block number would fall on a different
    // sample for each block size.
    const auto automation = constantly (withValues (defaultPlainValues(), { { modeIndex, 0.0f }, { punchIndex, 70.0f } }));
    const auto reference = shape (automation, 256);

    // Covers single samples, a size that does not divide 256, and sizes above the announced one.
    for (const auto blockSize : { 1, 17, 64, 512, 4096 })
        EXPECT_EQ (maxAbsDifference (shape (automation, blockSize), reference), 0.0) << blockSize;
}

TEST (EngineBehaviour, MonoProcessesOnlyTheFirstChannelAndLeavesTheSecondChannelsStateAlone)
{
    const auto defaults = defaultPlainValues();
    const auto stereo = shape (constantly (defaults));

    juce::AudioBuffer<float> mono (1, drumLoop().getNumSamples());
    mono.copyFrom (0, 0, drumLoop(), 0, 0, drumLoop().getNumSamples());
    TransientShaper shaper;
    const auto shapedMono = runShaper (shaper, mono, sampleRate, 256, 256, constantly (defaults));

    // An exact match with the stereo run also shows that, at the default settings, the first
    // channel does not depend on the second.
    for (int i = 0; i < mono.getNumSamples(); ++i)
        ASSERT_EQ (shapedMono.getSample (0, i), stereo.getSample (0, i)) << i;
    // A mono run must leave the second channel's meters at zero.
    EXPECT_EQ (shaper.getPeaks().input[1], 0.0f);
    EXPECT_EQ (shaper.getPeaks().output[1], 0.0f);
}

TEST (EngineBehaviour, RecoversFromNonFiniteInputAtTheNextFiniteBlock)
{
    for (const auto poison : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity() })
    {
        // A copy, as the shared loop must stay clean for the other tests.
        auto signal = drumLoop();
        signal.setSample (0, 1000, poison);

        TransientShaper shaper;
        const auto shaped = runShaper (shaper, signal, sampleRate, 256, 256, constantly (defaultPlainValues()));

        // Sample 1000 lies in block 3, which covers 768 to 1023, so the first channel must be
        // finite from sample 1024. What it holds within the poisoned block is left open.
        const auto nextBlock = (1000 / 256 + 1) * 256;
        for (int i = nextBlock; i < shaped.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (shaped.getSample (0, i))) << "sample " << i << " after " << poison;

        // The second channel is checked from sample 0, so even the poisoned block may not spill
        // over into it.
        for (int i = 0; i < shaped.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (shaped.getSample (1, i))) << "the other channel is untouched";
    }
}

TEST (EngineBehaviour, ANewSampleRateRestartsCleanly)
{
    const auto automation = constantly (defaultPlainValues());
    for (const auto rate : { 44100.0, 96000.0, 192000.0 })
    {
        // One shaper has already run at 48 kHz and the other is new. The same loop is played to
        // both at the new rate without resampling, since only their agreement counts, and any
        // filter, envelope or ramp state left over would break it.
        TransientShaper reused, fresh;
        runShaper (reused, drumLoop(), sampleRate, 256, 256, automation);
        const auto afterRestart = runShaper (reused, drumLoop(), rate, 300, 300, automation);
        const auto fromNew = runShaper (fresh, drumLoop(), rate, 300, 300, automation);
        EXPECT_EQ (maxAbsDifference (afterRestart, fromNew), 0.0) << rate;
        EXPECT_EQ (reused.getSampleRate(), rate);
    }
}
} // namespace
} // namespace vantrel::testing
