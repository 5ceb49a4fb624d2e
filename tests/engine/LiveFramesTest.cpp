#include "support/ShaperHarness.h"

#include "DrumLoop.h"

#include <gtest/gtest.h>

// The frames the signal path hands the live view: what each holds, measured from the
// audio itself, and the queue that carries them.
namespace vantrel::testing
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int frameLength = 96; // 2 ms at 48 kHz
constexpr double stepSeconds = 0.125; // the drum loop's sixteenth notes

struct Run
{
    juce::AudioBuffer<float> input, output;
    std::vector<LiveFrame> frames;
};

Run run (const Plain& plain, int blockSize)
{
    Run result { makeDrumLoop (sampleRate, 2.0), {}, {} };
    TransientShaper shaper;
    result.output = runShaper (shaper, result.input, sampleRate, blockSize, 512, [&] (int)
    {
        for (LiveFrame frame; shaper.getLiveFrames().pop (frame);)
            result.frames.push_back (frame);
        return plain;
    });
    for (LiveFrame frame; shaper.getLiveFrames().pop (frame);)
        result.frames.push_back (frame);
    return result;
}

float peakOf (const juce::AudioBuffer<float>& buffer, int frame)
{
    float peak = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        peak = std::max (peak, buffer.getMagnitude (ch, frame * frameLength, frameLength));
    return peak;
}

TEST (LiveFrames, EachFrameHoldsThePeaksOfItsTwoMillisecondsWhateverTheBlocks)
{
    const auto plain = withValues (defaultPlainValues(), { { listenIndex, (float) Listen::delta } });
    for (const auto blockSize : { 100, 96, 1, 4096 })
    {
        SCOPED_TRACE (blockSize);
        const auto result = run (plain, blockSize);
        ASSERT_EQ ((int) result.frames.size(), result.input.getNumSamples() / frameLength);
        for (int f = 0; f < (int) result.frames.size(); ++f)
        {
            ASSERT_EQ (result.frames[(size_t) f].inputPeak, peakOf (result.input, f)) << f;
            ASSERT_EQ (result.frames[(size_t) f].outputPeak, peakOf (result.output, f)) << f;
        }
    }
}

TEST (LiveFrames, TheGainIsUnityWhereNothingIsShapedAndFollowsTheSettingsElsewhere)
{
    const auto defaults = withValues (defaultPlainValues(), { { punchIndex, 0.0f }, { clipIndex, 0.0f } });
    struct Row { const char* name; Plain plain; float lowest, highest; };
    const Row table[] {
        { "neutral", withValues (defaults, { { attackIndex, 0.0f }, { sustainIndex, 0.0f } }), 0.99999f, 1.00001f },
        { "power off", withValues (defaults, { { powerIndex, 0.0f }, { attackIndex, 12.0f } }), 1.0f, 1.0f },
        { "attack up", withValues (defaults, { { attackIndex, 12.0f }, { sustainIndex, 0.0f } }), 1.0f, 4.0f },
        { "sustain down", withValues (defaults, { { attackIndex, 0.0f }, { sustainIndex, -12.0f } }), 0.25f, 1.0f },
        { "dry", withValues (defaults, { { attackIndex, 12.0f }, { mixIndex, 0.0f }, { outputIndex, -6.0f } }), 0.5f, 0.502f },
    };

    for (const auto& row : table)
    {
        const auto frames = run (row.plain, 256).frames;
        const auto [lowest, highest] = std::minmax_element (frames.begin(), frames.end(),
                                                            [] (const auto& a, const auto& b) { return a.gain < b.gain; });
        EXPECT_GE (lowest->gain, row.lowest) << row.name;
        EXPECT_LE (highest->gain, row.highest) << row.name;
    }

    const auto boosted = run (table[2].plain, 256).frames;
    EXPECT_GT (std::max_element (boosted.begin(), boosted.end(), [] (const auto& a, const auto& b) { return a.gain < b.gain; })->gain, 2.0f)
        << "the hits are lifted";
}

// Onsets come only just after the loop's hits, and every kick and snare has one.
TEST (LiveFrames, OnsetsMarkTheHits)
{
    const auto frames = run (defaultPlainValues(), 256).frames;
    const auto framesPerStep = stepSeconds * sampleRate / frameLength;

    int onsets = 0;
    for (int f = 0; f < (int) frames.size(); ++f)
    {
        if (! frames[(size_t) f].onset)
            continue;
        ++onsets;
        const auto sinceStep = std::fmod ((double) f, framesPerStep);
        EXPECT_LE (sinceStep, 5.0) << "an onset " << sinceStep * 2 << " ms after a step";
    }
    EXPECT_LE (onsets, (int) (2.0 / stepSeconds));

    for (const auto kickOrSnare : { 0, 4, 8, 10, 12 })
    {
        const auto first = (int) (kickOrSnare * framesPerStep);
        bool marked = false;
        for (int f = first; f <= first + 3; ++f)
            marked = marked || frames[(size_t) f].onset;
        EXPECT_TRUE (marked) << "step " << kickOrSnare;
    }
}

TEST (LiveFrameQueue, KeepsOrderAndRefusesAFrameWhenFullWithoutWaiting)
{
    LiveFrameQueue queue;
    LiveFrame frame;
    EXPECT_FALSE (queue.pop (frame));

    for (std::uint32_t k = 0; k < LiveFrameQueue::capacity; ++k)
        ASSERT_TRUE (queue.push ({ (float) k, 0.0f, 1.0f, false }));
    EXPECT_FALSE (queue.push ({ -1.0f, 0.0f, 1.0f, false }));

    for (std::uint32_t k = 0; k < LiveFrameQueue::capacity; ++k)
    {
        ASSERT_TRUE (queue.pop (frame));
        ASSERT_EQ (frame.inputPeak, (float) k);
    }
    EXPECT_FALSE (queue.pop (frame));
    EXPECT_TRUE (queue.push ({ 7.0f, 0.0f, 1.0f, true }));
    ASSERT_TRUE (queue.pop (frame));
    EXPECT_TRUE (frame.onset);
}
} // namespace
} // namespace vantrel::testing
