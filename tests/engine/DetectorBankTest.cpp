/*
 * Runs a DetectorBank over short synthetic tones and checks the envelopes, the copied input and
 * the filter state it leaves behind. A test takes a bank prepared at 48 kHz, passes it the buffers
 * of an Outputs object through run, then reads the results from those buffers or from
 * getEnvelopes, lowBand and highBand. A bank carries its envelopes and filter state from one run
 * to the next, so a comparison that needs silence at the start builds a new bank.
 */
#include "engine/DetectorBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace vantrel
{
namespace
{
constexpr double rate = 48000.0;
enum Mode { tight, punch, smooth };
enum Focus { low, full, high };

// The copies and both envelopes of two channels, for passes of up to `capacity` samples.
struct Outputs
{
    // The fill of 7 marks samples that a pass did not write, which the mono test relies on. The
    // size is rounded up because a pass may write beyond the samples asked for: with a capacity of
    // 5, that test reads indices up to 15. Copy must stay declared before fast and slow, as
    // members are initialised in order of declaration and both are built from it.
    explicit Outputs (int capacity) : copy (4, std::vector<float> ((size_t) roundUpToVector (capacity), 7.0f)),
                                      fast (copy), slow (copy) {}

    // The result holds bare pointers into this object's vectors and to the caller's input, so both
    // must outlive the run that uses it.
    DetectorBank::Io io (const float* left, const float* right)
    {
        DetectorBank::Io result;
        result.input = { left, right };
        for (size_t ch = 0; ch < 2; ++ch)
        {
            result.copy[ch] = copy[ch].data();
            result.fast[ch] = fast[ch].data();
            result.slow[ch] = slow[ch].data();
        }
        return result;
    }

    std::vector<std::vector<float>> copy, fast, slow;
};

// The phase comes from the index each time instead of being accumulated, so its error does not
// build up over long tones. The first sample is 0, which lets a tone start from silence without a
// click.
std::vector<float> sine (double frequency, int length)
{
    std::vector<float> x ((size_t) length);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = (float) std::sin (2.0 * 3.14159265358979 * frequency * (double) i / rate);
    return x;
}

DetectorBank preparedBank()
{
    DetectorBank bank;
    bank.prepare (rate);
    return bank;
}

// A tone burst from silence: after a millisecond the fast envelope has risen the furthest in
// Punch and the least in Smooth, and in every mode above the slow one, which is what makes
// the rise a transient.
TEST (DetectorBank, EachModeFollowsTheAttackAtItsOwnSpeed)
{
    // 48 samples at 48 kHz are one millisecond and one whole cycle of the tone; index 47 below is
    // the last of them.
    const auto burst = sine (1000.0, 48);
    std::vector<float> riseAfterAMillisecond;
    // The order is from the fastest expected rise to the slowest, not that of the enum, so that
    // neighbouring entries of the vector can be compared below.
    for (const auto mode : { punch, tight, smooth })
    {
        auto bank = preparedBank();
        Outputs out (48);
        bank.run (out.io (burst.data(), burst.data()), 2, 48, mode, full, false);
        riseAfterAMillisecond.push_back (out.fast[0][47]);
        EXPECT_GT (out.fast[0][47], 2.0f * out.slow[0][47]) << "mode " << mode;
        EXPECT_EQ (out.fast[0][47], out.fast[1][47]) << "the same input on both channels";
    }
    EXPECT_GT (riseAfterAMillisecond[0], riseAfterAMillisecond[1]);
    EXPECT_GT (riseAfterAMillisecond[1], riseAfterAMillisecond[2]);
}

// Averages the slow envelope over the second half only, leaving the onset out. Those 2400 samples
// are 50 ms, which is 4 whole cycles at 80 Hz and 400 at 8000 Hz, so ripple at the tone's own
// period evens out for both.
float settledEnvelope (double frequency, Focus focus)
{
    constexpr int length = 4800;
    const auto tone = sine (frequency, length);
    auto bank = preparedBank();
    Outputs out (length);
    bank.run (out.io (tone.data(), tone.data()), 2, length, tight, focus, false);
    return std::accumulate (out.slow[0].begin() + length / 2, out.slow[0].begin() + length, 0.0f) / (length / 2);
}

TEST (DetectorBank, TheFocusListensToItsBand)
{
    // With a ratio of 30, the tone in the band must read more than thirty times the other. The
    // full focus is tested with the tones both ways round at 0.4, which keeps the two readings
    // within a factor of 2.5 of each other.
    struct Row { Focus focus; double inBand, outOfBand; float leastRatio; };
    for (const auto& row : { Row { low, 80.0, 8000.0, 30.0f }, Row { high, 8000.0, 80.0, 30.0f },
                             Row { full, 8000.0, 80.0, 0.4f }, Row { full, 80.0, 8000.0, 0.4f } })
        EXPECT_GT (settledEnvelope (row.inBand, row.focus), row.leastRatio * settledEnvelope (row.outOfBand, row.focus))
            << "focus " << row.focus << " at " << row.inBand << " Hz";
}

// The input is copied where the kernel reads it, the envelopes are padded with zeros to the
// vector, and a mono pass leaves the second channel's state as it was.
TEST (DetectorBank, AMonoPassCopiesAndPadsTheFirstChannelAndLeavesTheSecond)
{
    auto bank = preparedBank();
    // Four different values, so that a state mixed up between channels or between fast and slow
    // would show.
    bank.setEnvelopes ({ { { 0.1f, 0.2f }, { 0.3f, 0.4f } } });
    const auto tone = sine (1000.0, 5);
    const std::vector<float> zeros (5);
    Outputs out (5);
    bank.run (out.io (tone.data(), zeros.data()), 1, 5, tight, full, false);

    for (size_t i = 0; i < 16; ++i)
    {
        // The copy is not padded: indices 5 to 15 must still hold the fill of 7.
        EXPECT_EQ (out.copy[0][i], i < 5 ? tone[i] : 7.0f) << i;
        if (i >= 5)
        {
            // The sum takes in the second channel too, whose envelope buffers are expected to be
            // zero here even though the pass was mono.
            EXPECT_EQ (out.fast[0][i] + out.slow[0][i] + out.fast[1][i] + out.slow[1][i], 0.0f) << i;
        }
    }
    EXPECT_NE (bank.getEnvelopes()[0].fast, 0.1f);
    EXPECT_EQ (bank.getEnvelopes()[1].fast, 0.3f);
    EXPECT_EQ (bank.getEnvelopes()[1].slow, 0.4f);
    EXPECT_EQ (bank.lowBand (1).s1, 0.0f);

    // The state must be nonzero before clearing, or the zero after it would prove nothing.
    // Clearing is for the filters alone and has to keep the envelopes.
    EXPECT_NE (bank.lowBand (0).s1, 0.0f);
    const auto envelopes = bank.getEnvelopes();
    bank.clearFilters();
    EXPECT_EQ (bank.lowBand (0).s1, 0.0f);
    EXPECT_EQ (bank.highBand (0).s2, 0.0f);
    EXPECT_EQ (bank.getEnvelopes()[0].slow, envelopes[0].slow);
}

TEST (DetectorBank, AChannelThatWentNonFiniteStartsAgainFromSilenceAndTheOtherGoesOn)
{
    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        auto bank = preparedBank();
        auto left = sine (1000.0, 64);
        const auto right = sine (3000.0, 64);
        Outputs out (64);
        bank.run (out.io (left.data(), right.data()), 2, 64, punch, full, false);
        left[10] = bad;
        bank.run (out.io (left.data(), right.data()), 2, 64, punch, full, false);
        // A run does not repair its own state: 53 samples after the bad one, the envelope is still
        // not finite. Recovery takes the separate call below.
        ASSERT_FALSE (std::isfinite (bank.getEnvelopes()[0].fast));
        const auto second = bank.getEnvelopes()[1];

        bank.recoverNonFiniteState (2);
        EXPECT_EQ (bank.getEnvelopes()[0].fast, 0.0f);
        EXPECT_EQ (bank.getEnvelopes()[0].slow, 0.0f);
        EXPECT_EQ (bank.lowBand (0).s1, 0.0f);
        EXPECT_EQ (bank.highBand (0).s2, 0.0f);
        EXPECT_EQ (bank.getEnvelopes()[1].fast, second.fast);
        EXPECT_EQ (bank.getEnvelopes()[1].slow, second.slow);

        // With the input finite again, the restarted envelope has to rise from zero.
        left[10] = 0.0f;
        bank.run (out.io (left.data(), right.data()), 2, 64, punch, full, false);
        EXPECT_TRUE (std::isfinite (bank.getEnvelopes()[0].fast));
        EXPECT_GT (bank.getEnvelopes()[0].fast, 0.0f);
    }
}
// Linked, both channels follow the louder band-filtered channel, whichever it is: the same
// envelopes as an unlinked channel that hears the louder alone.
TEST (DetectorBank, LinkedChannelsFollowTheLouderOfTheTwo)
{
    const auto loud = sine (1000.0, 256);
    // Halving keeps the sign and shape of the tone, so the loud channel is at least as large at
    // every sample.
    auto quiet = loud;
    for (auto& x : quiet)
        x *= 0.5f;

    auto alone = preparedBank();
    Outputs out (256);
    alone.run (out.io (loud.data(), loud.data()), 2, 256, punch, full, false);
    using Pair = std::pair<const float*, const float*>;
    // Both orders are tried, so a link that just followed one fixed channel would fail.
    for (const auto& [left, right] : { Pair { loud.data(), quiet.data() }, Pair { quiet.data(), loud.data() } })
    {
        auto linked = preparedBank();
        linked.run (out.io (left, right), 2, 256, punch, full, true);
        for (size_t ch = 0; ch < 2; ++ch)
        {
            EXPECT_EQ (linked.getEnvelopes()[ch].fast, alone.getEnvelopes()[0].fast) << ch;
            EXPECT_EQ (linked.getEnvelopes()[ch].slow, alone.getEnvelopes()[0].slow) << ch;
        }
    }
}

// Into mid and side and back, the filters' state is that of filters that had heard the
// coded pair all along (to float rounding), so the filtered signal goes on without a step.
TEST (DetectorBank, ChangingToMidAndSideCodesTheFiltersState)
{
    const auto left = sine (1000.0, 64), right = sine (300.0, 64);
    std::vector<float> mid (64), side (64);
    for (size_t i = 0; i < 64; ++i)
    {
        mid[i] = (left[i] + right[i]) * 0.5f;
        side[i] = (left[i] - right[i]) * 0.5f;
    }

    // One bank hears left and right and has its state coded afterwards, while the other hears mid
    // and side from the start. For linear filters the two ways agree except for rounding, hence
    // the tolerance.
    auto changed = preparedBank(), coded = preparedBank();
    Outputs out (64);
    changed.run (out.io (left.data(), right.data()), 2, 64, tight, full, false);
    coded.run (out.io (mid.data(), side.data()), 2, 64, tight, full, false);
    changed.changeStereo (Stereo::dual, Stereo::side);
    for (int ch = 0; ch < 2; ++ch)
        for (auto band : { &DetectorBank::lowBand, &DetectorBank::highBand })
        {
            EXPECT_NEAR ((changed.*band) (ch).s1, (coded.*band) (ch).s1, 1e-5f) << ch;
            EXPECT_NEAR ((changed.*band) (ch).s2, (coded.*band) (ch).s2, 1e-5f) << ch;
        }

    // Going from side to mid must leave the state alone. Coding it a second time would turn the
    // mid state, (left + right) / 2, into half the left one.
    changed.changeStereo (Stereo::side, Stereo::mid);
    EXPECT_NEAR (changed.lowBand (1).s1, coded.lowBand (1).s1, 1e-5f) << "mid and side are coded alike";
    auto plain = preparedBank();
    plain.run (out.io (left.data(), right.data()), 2, 64, tight, full, false);
    // Leaving mid and side decodes the state: mid + side gives left and mid - side gives right, as
    // in a bank that was never coded.
    changed.changeStereo (Stereo::mid, Stereo::linked);
    EXPECT_NEAR (changed.lowBand (0).s1, plain.lowBand (0).s1, 1e-5f);
    EXPECT_NEAR (changed.highBand (1).s2, plain.highBand (1).s2, 1e-5f);
}
} // namespace
} // namespace vantrel
