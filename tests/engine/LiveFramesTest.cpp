/*
 * Runs whole signals through a TransientShaper and compares the live frames it queues with peaks,
 * gains and hits worked out from the same audio. The helpers collect the frames between blocks and
 * return them in order beside input and output, so frame f describes the 96 samples from f * 96
 * on. The hit threshold test first measures a transient amount, then computes the sensitivity that
 * puts it just either side of a limit. The last test uses the queue alone.
 */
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
// A step is 0.125 * 48000 = 6000 samples, or 62.5 frames, so odd steps begin in the middle of a
// frame.
constexpr double stepSeconds = 0.125; // the drum loop's sixteenth notes

struct Run
{
    juce::AudioBuffer<float> input, output;
    std::vector<LiveFrame> frames;
};

Run runOn (juce::AudioBuffer<float> input, const Plain& plain, int blockSize)
{
    Run result { std::move (input), {}, {} };
    TransientShaper shaper;
    result.output = runShaper (shaper, result.input, sampleRate, blockSize, 512, [&] (int)
    {
        // The queue refuses frames when full, so it is emptied each time the settings for a block
        // are asked for.
        for (LiveFrame frame; shaper.getLiveFrames().pop (frame);)
            result.frames.push_back (frame);
        return plain;
    });
    // The frames of the last block are still queued, as no further block asks for settings.
    for (LiveFrame frame; shaper.getLiveFrames().pop (frame);)
        result.frames.push_back (frame);
    return result;
}

Run run (const Plain& plain, int blockSize)
{
    return runOn (makeDrumLoop (sampleRate, 2.0), plain, blockSize);
}

float peakOf (const juce::AudioBuffer<float>& buffer, int frame)
{
    // The louder channel decides, so a frame holds one peak for both. The frame must lie wholly
    // inside the buffer.
    float peak = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        peak = std::max (peak, buffer.getMagnitude (ch, frame * frameLength, frameLength));
    return peak;
}

TEST (LiveFrames, EachFrameHoldsThePeaksOfItsTwoMillisecondsWhateverTheBlocks)
{
    // Listening to the delta makes what is heard differ from the shaped signal, so the output peak
    // has to be taken after the listen mode.
    const auto plain = withValues (defaultPlainValues(), { { listenIndex, (float) Listen::delta } });
    // Blocks of 100 drift across the frame edges, 96 matches them, 1 builds a frame from 96 calls,
    // and 4096 holds 42 whole frames and part of another.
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
    // The bounds lie just outside the full gains: +12 dB is about 3.98, -12 dB about 0.251 and -6
    // dB about 0.501. Frames with a mixed amount fall between unity and those. In the dry row the
    // attack must have no effect and only the output gain remains.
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

    // The bounds of the attack row would also accept a gain stuck at 1, so some frame has to rise
    // above 2.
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
        // Counts frames since the latest step: step 1 begins at 62.5, so frame 63 gives 0.5. An
        // onset slightly before a step gives almost 62.5 and fails as well.
        const auto sinceStep = std::fmod ((double) f, framesPerStep);
        EXPECT_LE (sinceStep, 5.0) << "an onset " << sinceStep * 2 << " ms after a step";
    }
    // Two seconds hold 16 steps, so this allows one onset per step on average.
    EXPECT_LE (onsets, (int) (2.0 / stepSeconds));

    // These steps are even, so they start on whole frames, such as 10 * 62.5 = 625. The mark may
    // come in that frame or the three after it, within 8 ms.
    for (const auto kickOrSnare : { 0, 4, 8, 10, 12 })
    {
        const auto first = (int) (kickOrSnare * framesPerStep);
        bool marked = false;
        for (int f = first; f <= first + 3; ++f)
            marked = marked || frames[(size_t) f].onset;
        EXPECT_TRUE (marked) << "step " << kickOrSnare;
    }
}

// A level held for whole seconds, then the next: each rise is a hit, and a held level
// leaves a steady transient amount that the sensitivity scales.
juce::AudioBuffer<float> steppedLevels (std::initializer_list<std::pair<double, float>> secondsAndLevels)
{
    // Each length is cut to whole samples in the same way here and in the loop that fills, so the
    // levels cover the buffer exactly.
    int total = 0;
    for (const auto& step : secondsAndLevels)
        total += (int) (step.first * sampleRate);
    juce::AudioBuffer<float> buffer (2, total);
    int start = 0;
    for (const auto& [seconds, level] : secondsAndLevels)
    {
        const auto n = (int) (seconds * sampleRate);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch, start), level, n);
        start += n;
    }
    return buffer;
}

struct Detected
{
    std::vector<float> amountPeaks; // each frame's highest transient amount
    std::vector<int> onsetFrames;
};

// Heard alone at 0 dB attack, the transient is the input times the amount, so the
// amount each frame reached is read back from the output of a positive input.
Detected detect (const juce::AudioBuffer<float>& levels, float sensitivity)
{
    // Attack, punch and clip must be at zero here, or the output divided by the input would no
    // longer be the amount alone.
    const auto plain = withValues (defaultPlainValues(), { { attackIndex, 0.0f }, { punchIndex, 0.0f }, { clipIndex, 0.0f },
                                                          { sensitivityIndex, sensitivity }, { listenIndex, (float) Listen::transient } });
    const auto result = runOn (levels, plain, 256);
    Detected detected;
    for (int f = 0; f < (int) result.frames.size(); ++f)
    {
        float peak = 0.0f;
        // The first channel is enough because both hold the same level. The input is a divisor, so
        // the levels must be above zero throughout.
        for (int i = f * frameLength; i < (f + 1) * frameLength; ++i)
            peak = std::max (peak, result.output.getSample (0, i) / result.input.getSample (0, i));
        detected.amountPeaks.push_back (peak);
        if (result.frames[(size_t) f].onset)
            detected.onsetFrames.push_back (f);
    }
    return detected;
}

float highestIn (const Detected& detected, int firstFrame, int lastFrame)
{
    // Both frames are included, hence the 1 added to the end. The last frame must exist in the
    // run.
    return *std::max_element (detected.amountPeaks.begin() + firstFrame, detected.amountPeaks.begin() + lastFrame + 1);
}

// The sensitivity that raises a frame's amount from `measured` at `measuredAt` to `wanted`:
// the amount is the detector's ratio times a gain that is affine in the sensitivity.
float sensitivityFor (float wanted, float measured, float measuredAt)
{
    // A sensitivity of 20 gives 0.27 + 0.35 = 0.62. If 0.4 was measured there and 0.51 is wanted,
    // the gain must be 0.62 * 0.51 / 0.4 = 0.79, which the next line turns back into a sensitivity
    // of about 32.6.
    const auto gainAt = [] (float percent) { return 1.35f * percent / 100.0f + 0.35f; };
    return (gainAt (measuredAt) * wanted / measured - 0.35f) / 1.35f * 100.0f;
}

// The cast applies to the rate before the division, giving 48000 / 96 = 500, so second k begins at
// frame 500 * k.
constexpr int framesPerSecond = (int) sampleRate / frameLength;

// A hit is marked where the amount reaches one half, and the next only after it has
// fallen below one quarter: a hit just either side of each.
TEST (LiveFrames, AHitIsMarkedFromHalfTheAmountAndTheNextOnlyOnceItFellBelowAQuarter)
{
    const auto quietThenLouder = steppedLevels ({ { 1.0, 0.1f }, { 0.5, 0.2f } });
    constexpr float probeSensitivity = 20.0f;
    // Takes the highest amount in the first 10 ms after the level doubles, frames 500 to 504. The
    // two assertions keep it clear of 0 and 1, since scaling from a measured value works only
    // where the amount is not limited.
    const auto probe = highestIn (detect (quietThenLouder, probeSensitivity), framesPerSecond, framesPerSecond + 4);
    ASSERT_GT (probe, 0.2f);
    ASSERT_LT (probe, 0.9f);

    // The level triples at each second. The amount in the five frames before the second rise, 495
    // to 499, decides whether that rise can count as a new hit.
    const auto held = steppedLevels ({ { 1.0, 0.1f }, { 1.0, 0.3f }, { 0.5, 0.9f } });
    // The levels are held by reference, so the buffers above must outlive the table.
    const struct
    {
        const char* name;
        const juce::AudioBuffer<float>& levels;
        float sensitivity;
        int probedFrom;
        float probedLowest, probedHighest; // where the case puts the amount it turns on
        // Going from silence to the first level is itself a hit, so each list starts with second
        // 0. From sensitivity 100 to 92 the gain drops from 1.7 to 1.592, which moves a held 0.255
        // to about 0.239, across the quarter.
        std::vector<int> onsetSeconds;
    } cases[] {
        { "a second hit just above one half", quietThenLouder, sensitivityFor (0.51f, probe, probeSensitivity), framesPerSecond, 0.5f, 0.52f, { 0, 1 } },
        { "a second hit just below one half", quietThenLouder, sensitivityFor (0.49f, probe, probeSensitivity), framesPerSecond, 0.48f, 0.5f, { 0 } },
        { "held levels just below one quarter", held, 92.0f, framesPerSecond - 5, 0.235f, 0.25f, { 0, 1, 2 } },
        { "held levels just above one quarter", held, 100.0f, framesPerSecond - 5, 0.25f, 0.26f, { 0 } },
    };

    for (const auto& c : cases)
    {
        const auto detected = detect (c.levels, c.sensitivity);
        const auto probed = highestIn (detected, c.probedFrom, c.probedFrom + 4);
        EXPECT_GT (probed, c.probedLowest) << c.name;
        EXPECT_LT (probed, c.probedHighest) << c.name;

        // The count must match before the loop, which indexes both lists by the same position.
        ASSERT_EQ (detected.onsetFrames.size(), c.onsetSeconds.size()) << c.name;
        for (size_t k = 0; k < c.onsetSeconds.size(); ++k)
        {
            EXPECT_GE (detected.onsetFrames[k], c.onsetSeconds[k] * framesPerSecond) << c.name;
            // A mark may come at most two frames after the level changes, and the check above
            // allows none before it.
            EXPECT_LE (detected.onsetFrames[k], c.onsetSeconds[k] * framesPerSecond + 2) << c.name;
        }
    }
}

TEST (LiveFrameQueue, KeepsOrderAndRefusesAFrameWhenFullWithoutWaiting)
{
    LiveFrameQueue queue;
    LiveFrame frame;
    EXPECT_FALSE (queue.pop (frame));

    // All of the capacity must be usable, with no place held back. The numbers double as markers
    // for the order.
    for (std::uint32_t k = 0; k < LiveFrameQueue::capacity; ++k)
        ASSERT_TRUE (queue.push ({ (float) k, 0.0f, 1.0f, false }));
    // A refused frame must leave the queue untouched: its -1 may neither replace the oldest entry
    // nor turn up in the loop below.
    EXPECT_FALSE (queue.push ({ -1.0f, 0.0f, 1.0f, false }));

    for (std::uint32_t k = 0; k < LiveFrameQueue::capacity; ++k)
    {
        ASSERT_TRUE (queue.pop (frame));
        ASSERT_EQ (frame.inputPeak, (float) k);
    }
    EXPECT_FALSE (queue.pop (frame));
    // After being filled and emptied once, the queue must take frames again and still carry the
    // onset flag through.
    EXPECT_TRUE (queue.push ({ 7.0f, 0.0f, 1.0f, true }));
    ASSERT_TRUE (queue.pop (frame));
    EXPECT_TRUE (frame.onset);
}
} // namespace
} // namespace vantrel::testing
