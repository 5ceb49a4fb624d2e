/*
 * Feeds LiveFrameCollector hand-written samples without running a shaper, and checks the frames it
 * queues. A test fills the arrays of a Chunk, prepares a collector, passes it consecutive pieces
 * of the chunk and then drains the queue. The collector must be prepared first and the pieces must
 * follow in order, since a frame can be summed over several calls. The controls start out neutral,
 * so a test changes just the ones it is about.
 */
#include "engine/LiveFrameCollector.h"
#include "engine/ShaperScratch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vantrel
{
namespace
{
// At this rate a frame of 2 ms is 0.002 * 8000 = 16 samples, few enough to place each value by
// hand.
constexpr double rate = 8000.0; // frames of 16 samples
constexpr int frameLength = 16;

// One mono chunk of up to `capacity` samples: the input, what is heard and the transient
// amount, with every control still at a value of its own.
struct Chunk
{
    explicit Chunk (int capacity)
    {
        scratch.allocate (roundUpToVector (capacity));
        block.numChannels = 1;
        block.samples[0] = scratch.array (firstSamples);
        block.wet[0] = scratch.array (firstWet);
        block.fast[0] = scratch.array (firstFast);
        // The table's neutral values come first, and the three calls after the loop then put
        // power, mix and output gain at 1 whatever the table holds, so the shaping is fully heard
        // at unity gain.
        for (const auto& row : controlTable)
            set (row.control, row.neutral);
        set (powerControl, 1.0f);
        set (mixControl, 1.0f);
        set (outputGainControl, 1.0f);
    }

    void set (ShaperControl control, float value)
    {
        auto* values = scratch.array (controlArray (control));
        std::fill (values, values + scratch.getCapacity(), value);
        // A mask of 0 turns any sample index into 0, so the control is constant and its first
        // value serves the whole block. A mask of -1 keeps the index, for a control with a value
        // per sample.
        block.controls[(size_t) control] = { values, 0 };
    }

    // Samples [start, start + n) as the chunk.
    const KernelBlock& piece (int start, int n)
    {
        // Works on a copy, so start always counts from the beginning of the chunk and not from the
        // previous piece.
        auto view = block;
        view.numSamples = n;
        view.samples[0] += start;
        view.wet[0] += start;
        view.fast[0] += start;
        // Only a control with a value per sample has to move along with the audio; a constant one
        // is read at its first value wherever the piece starts.
        for (auto& control : view.controls)
            if (control.indexMask != 0)
                control.values += start;
        // Kept in a member so that the returned reference outlives the call. The next call
        // overwrites it, so a piece has to be used before another is taken.
        pieceView = view;
        return pieceView;
    }

    // The pointers in both blocks lead into these arrays, so they are usable only while the
    // scratch lives.
    Scratch scratch;
    KernelBlock block, pieceView;
};

std::vector<LiveFrame> drain (LiveFrameCollector& collector)
{
    std::vector<LiveFrame> frames;
    // Popping fails once the queue is empty, which ends the loop. The frames are removed, so a
    // second drain would return only newer ones.
    for (LiveFrame frame; collector.getFrames().pop (frame);)
        frames.push_back (frame);
    return frames;
}

TEST (LiveFrameCollector, EachFrameSumsItsOwnSamplesWhateverTheChunks)
{
    Chunk chunk (64);
    for (int i = 0; i < 64; ++i)
    {
        // As 37 and 64 share no factor, the 64 magnitudes are all different, for instance -37/64
        // at 1 and +10/64 at 2. They are exact in a float, which lets the peaks be compared for
        // equality.
        chunk.block.samples[0][i] = (i % 2 == 0 ? 1.0f : -1.0f) * (float) ((i * 37) % 64) / 64.0f;
        chunk.block.wet[0][i] = -2.0f * chunk.block.samples[0][i];
        chunk.block.fast[0][i] = (float) ((i * 11) % 16) / 32.0f;
    }

    // Each split adds up to 64 samples, four frames, with pieces that end inside a frame, on its
    // edge or several frames later: 5 + 11 stops at 16, and 17 more reaches 33.
    const std::vector<std::vector<int>> splits { { 64 }, { 1, 63 }, { 5, 11, 17, 31 }, { 16, 16, 16, 16 }, { 3, 3, 3, 55 } };
    std::vector<LiveFrame> firstFrames;
    for (const auto& split : splits)
    {
        LiveFrameCollector collector;
        collector.prepare (rate);
        ASSERT_EQ (collector.getFrameLength(), frameLength);
        int start = 0;
        for (const auto n : split)
        {
            collector.collect (chunk.piece (start, n));
            start += n;
        }
        const auto frames = drain (collector);
        ASSERT_EQ (frames.size(), 4u);
        for (size_t f = 0; f < frames.size(); ++f)
        {
            float inputPeak = 0.0f;
            for (int i = 0; i < frameLength; ++i)
                inputPeak = std::max (inputPeak, std::abs (chunk.block.samples[0][(int) f * frameLength + i]));
            EXPECT_EQ (frames[f].inputPeak, inputPeak) << "frame " << f;
            EXPECT_EQ (frames[f].outputPeak, 2.0f * inputPeak) << "frame " << f;
            // The first split, the whole chunk at once, is the reference. The gains may differ by
            // a few units in the last place, since a sum taken in pieces can round differently.
            if (! firstFrames.empty())
            {
                EXPECT_FLOAT_EQ (frames[f].gain, firstFrames[f].gain) << "frame " << f << " of split " << split.size();
            }
        }
        if (firstFrames.empty())
            firstFrames = frames;
    }
}

// A rise through 0.5 marks a hit; the next needs a frame below 0.25 first.
TEST (LiveFrameCollector, OnsetsNeedTheAmountToFallBeforeTheNext)
{
    // The 0.4 is not low enough to arm the next hit, so the second 0.6 goes unmarked; 0.2 arms it
    // for 0.55. The last value shows that exactly 0.5 counts.
    const std::vector<float> framePeaks { 0.6f, 0.4f, 0.6f, 0.2f, 0.55f, 0.0f, 0.5f };
    const std::vector<bool> onsets { true, false, false, false, true, false, true };

    Chunk chunk (frameLength * (int) framePeaks.size());
    // The amount stands on a single sample, so the mean of the first frame is just 0.6 / 16 =
    // 0.0375. Only its peak can reach the threshold.
    for (size_t f = 0; f < framePeaks.size(); ++f)
        for (int i = 0; i < frameLength; ++i)
            chunk.block.fast[0][(int) f * frameLength + i] = i == 7 ? framePeaks[f] : 0.0f;

    LiveFrameCollector collector;
    collector.prepare (rate);
    collector.collect (chunk.piece (0, frameLength * (int) framePeaks.size()));
    const auto frames = drain (collector);
    ASSERT_EQ (frames.size(), onsets.size());
    for (size_t f = 0; f < frames.size(); ++f)
        EXPECT_EQ (frames[f].onset, onsets[f]) << "frame " << f;
}

// The gain of a steady amount, with the controls where the frame ends.
TEST (LiveFrameCollector, TheGainIsTheShapingsAtTheFramesMeanAmountAndLastControls)
{
    struct Row { const char* what; float amount, attackDb; ShaperControl control; float value, gain; };
    // Six decibels are a factor of 10^(6/20) = 10^0.3, about 1.995, and their inverse about 0.501.
    // An amount of 1 takes the attack gain alone and 0 the sustain gain alone, while an amount
    // that is not a number must leave the gain at unity.
    const Row rows[] {
        { "neutral", 0.5f, 0.0f, sustainControl, 0.0f, 1.0f },
        { "output gain", 0.5f, 0.0f, outputGainControl, 0.5f, 0.5f },
        { "attack on a whole transient", 1.0f, 6.0f, sustainControl, -6.0f, std::pow (10.0f, 0.3f) },
        { "sustain on no transient", 0.0f, 6.0f, sustainControl, -6.0f, std::pow (10.0f, -0.3f) },
        { "power off", 1.0f, 6.0f, powerControl, 0.0f, 1.0f },
        { "dry", 1.0f, 6.0f, mixControl, 0.0f, 1.0f },
        { "not finite", std::numeric_limits<float>::quiet_NaN(), 6.0f, sustainControl, 0.0f, 1.0f },
    };
    for (const auto& row : rows)
    {
        Chunk chunk (frameLength);
        std::fill (chunk.block.fast[0], chunk.block.fast[0] + frameLength, row.amount);
        chunk.set (attackControl, row.attackDb);
        chunk.set (row.control, row.value);

        LiveFrameCollector collector;
        collector.prepare (rate);
        collector.collect (chunk.piece (0, frameLength));
        const auto frames = drain (collector);
        ASSERT_EQ (frames.size(), 1u) << row.what;
        EXPECT_NEAR (frames[0].gain, row.gain, 1e-5f) << row.what;
    }

    // A ramping output gain: its value at the frame's last sample.
    Chunk chunk (frameLength);
    auto* ramp = chunk.scratch.array (controlArray (outputGainControl));
    for (int i = 0; i < frameLength; ++i)
        ramp[i] = 1.0f + (float) i;
    // With this mask each sample reads its own value, 1 to 16, so the gain must be 16 and not the
    // ramp's start or mean.
    chunk.block.controls[outputGainControl] = { ramp, -1 };
    LiveFrameCollector collector;
    collector.prepare (rate);
    collector.collect (chunk.piece (0, frameLength));
    EXPECT_FLOAT_EQ (drain (collector).at (0).gain, (float) frameLength);
}

// After a hit, a reset forgets the half-summed frame and arms the onset again: the next
// frame's rise to 0.6 is a hit although the amount never fell below 0.25.
TEST (LiveFrameCollector, AResetDropsTheFrameBeingSummedAndArmsTheOnset)
{
    Chunk chunk (3 * frameLength);
    for (int i = 0; i < 3 * frameLength; ++i)
    {
        const auto loud = i < frameLength + 10;
        chunk.block.samples[0][i] = loud ? 0.9f : 0.1f;
        chunk.block.fast[0][i] = loud ? 0.9f : (i == 30 ? 0.6f : 0.3f);
    }

    for (const auto withReset : { false, true })
    {
        LiveFrameCollector collector;
        collector.prepare (rate);
        collector.collect (chunk.piece (0, frameLength + 10));
        if (withReset)
            collector.reset();
        // The first call completes samples 0 to 15 and leaves ten loud ones pending. Without a
        // reset the second frame is 16 to 31 and keeps their 0.9; with one it is 26 to 41, quiet
        // but for the 0.6 at sample 30. Both ways two frames come out, so the reset must not
        // discard the one already queued.
        collector.collect (chunk.piece (frameLength + 10, frameLength));
        const auto frames = drain (collector);
        ASSERT_EQ (frames.size(), 2u);
        EXPECT_TRUE (frames[0].onset);
        EXPECT_EQ (frames[1].inputPeak, withReset ? 0.1f : 0.9f);
        EXPECT_EQ (frames[1].onset, withReset);
    }
}
} // namespace
} // namespace vantrel
