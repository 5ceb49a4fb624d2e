#include "support/ShaperHarness.h"

#include "DrumLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

// The ways of shaping a pair: what each keeps of the stereo image, what each leaves as it is,
// and a change between them without a click.
namespace vantrel::testing
{
namespace
{
constexpr double rate = 48000.0;
constexpr std::array<Stereo, 4> allStereo { Stereo::dual, Stereo::linked, Stereo::mid, Stereo::side };
constexpr std::array<Oversampling, 3> allQualities { Oversampling::none, Oversampling::hq, Oversampling::max };

const char* nameOf (Stereo stereo)
{
    return parameterTable[stereoIndex].choices[(size_t) stereo];
}

const char* nameOf (Oversampling quality)
{
    return quality == Oversampling::none ? "Standard" : quality == Oversampling::hq ? "HQ" : "Max";
}

std::string nameOf (Stereo stereo, Oversampling quality)
{
    return std::string (nameOf (stereo)) + " " + nameOf (quality);
}

Plain withStereo (Plain plain, Stereo stereo)
{
    plain[stereoIndex] = (float) stereo;
    return plain;
}

struct Run
{
    juce::AudioBuffer<float> output;
    std::vector<LiveFrame> frames;
    int latency = 0;
};

Run shape (const juce::AudioBuffer<float>& signal, const Automation& automation, Oversampling quality = Oversampling::none,
           int blockSize = 256)
{
    const auto targetsAt = [&] (int block)
    {
        auto targets = makeShaperTargets (automation (block));
        targets.oversampling = quality;
        return targets;
    };
    TransientShaper shaper;
    shaper.prepare (rate, blockSize, targetsAt (0));
    Run run;
    run.output = runBlocks<float> (signal, blockSize, [&] (float* const* channels, int numChannels, int n, int block)
    {
        shaper.process (channels, numChannels, n, targetsAt (block));
        for (LiveFrame frame; shaper.getLiveFrames().pop (frame);)
            run.frames.push_back (frame);
    });
    run.latency = shaper.getLatencySamples (quality);
    return run;
}

Run shape (const juce::AudioBuffer<float>& signal, Plain plain, Stereo stereo, Oversampling quality = Oversampling::none)
{
    return shape (signal, constantly (withStereo (plain, stereo)), quality);
}

// Hits every quarter of a second, each a falling sine with a noisy attack, panned 6 dB to the
// left and to the right by turns, over a quiet centred hum that the hits stand out of.
constexpr double hitSpacing = 0.25, hitLength = 0.2;
constexpr int numHits = 8;

juce::AudioBuffer<float> pannedHits()
{
    juce::AudioBuffer<float> hits (2, (int) (numHits * hitSpacing * rate));
    juce::Random random (24);
    const auto twoPi = juce::MathConstants<double>::twoPi;
    for (int i = 0; i < hits.getNumSamples(); ++i)
    {
        const auto hit = (int) (i / (hitSpacing * rate));
        const auto t = i / rate - hit * hitSpacing;
        const auto voice = 0.15 * std::sin (twoPi * 120.0 * t) * std::exp (-t / 0.06)
                         + 0.09 * (random.nextDouble() * 2.0 - 1.0) * std::exp (-t / 0.004);
        const auto quieter = (float) std::pow (10.0, -6.0 / 20.0);
        const auto hum = 0.003 * std::sin (twoPi * 50.0 * i / rate);
        hits.setSample (0, i, (float) (voice * (hit % 2 == 0 ? 1.0f : quieter) + hum));
        hits.setSample (1, i, (float) (voice * (hit % 2 == 0 ? quieter : 1.0f) + hum));
    }
    return hits;
}

// Over each hit: the left channel's level against the right's, in dB.
std::vector<double> hitImages (const juce::AudioBuffer<float>& signal, int delay)
{
    std::vector<double> images;
    for (int hit = 0; hit < numHits; ++hit)
    {
        const auto start = (int) (hit * hitSpacing * rate) + delay;
        const auto length = std::min ((int) (hitLength * rate), signal.getNumSamples() - start);
        images.push_back (20.0 * std::log10 (signal.getRMSLevel (0, start, length) / signal.getRMSLevel (1, start, length)));
    }
    return images;
}

double largestImageShift (const juce::AudioBuffer<float>& input, const Run& run)
{
    const auto before = hitImages (input, 0), after = hitImages (run.output, run.latency);
    double largest = 0.0;
    for (size_t k = 0; k < before.size(); ++k)
        largest = std::max (largest, std::abs (after[k] - before[k]));
    return largest;
}

juce::AudioBuffer<float> delayed (const juce::AudioBuffer<float>& signal, int delay)
{
    juce::AudioBuffer<float> result (signal.getNumChannels(), signal.getNumSamples());
    result.clear();
    for (int ch = 0; ch < signal.getNumChannels(); ++ch)
        result.copyFrom (ch, delay, signal, ch, 0, signal.getNumSamples() - delay);
    return result;
}

juce::AudioBuffer<float> centred (const juce::AudioBuffer<float>& signal)
{
    juce::AudioBuffer<float> result (signal);
    result.copyFrom (1, 0, signal, 0, 0, signal.getNumSamples());
    return result;
}

// Over [from, to), or from the second sample to the end.
float largestStep (const juce::AudioBuffer<float>& b, int from = 1, int to = -1)
{
    auto largest = 0.0f;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = from; i < (to < 0 ? b.getNumSamples() : to); ++i)
            largest = std::max (largest, std::abs (b.getSample (ch, i) - b.getSample (ch, i - 1)));
    return largest;
}

const Plain strong = withValues (defaultPlainValues(), { { attackIndex, 12.0f }, { sustainIndex, -12.0f } });
} // namespace

// Linked, both channels take the same gains at every sample, so each hit keeps its place in
// the image; Dual shapes the louder side of a hit more and moves it. Punch and clip saturate
// each channel by its own level, which moves a hit's image in Linked too, but far less than
// in Dual. The figures are printed for the record.
TEST (Stereo, LinkedKeepsEachHitsImageWhereDualMovesIt)
{
    const auto hits = pannedHits();
    const struct
    {
        const char* name;
        Plain plain;
        double linkedAtMost; // dB, or else a third of Dual's
    } table[] {
        { "attack +12, sustain -12", withValues (strong, { { punchIndex, 0.0f }, { clipIndex, 0.0f } }), 0.05 },
        { "the same with punch and clip", strong, -1.0 },
        { "defaults", defaultPlainValues(), -1.0 },
    };

    for (const auto quality : allQualities)
        for (const auto& row : table)
        {
            SCOPED_TRACE (std::string (nameOf (quality)) + ", " + row.name);
            const auto linked = largestImageShift (hits, shape (hits, row.plain, Stereo::linked, quality));
            const auto dual = largestImageShift (hits, shape (hits, row.plain, Stereo::dual, quality));
            std::printf ("largest image shift of a hit, %s, %s: Linked %.4f dB, Dual %.4f dB\n", nameOf (quality), row.name,
                         linked, dual);
            EXPECT_LE (linked, row.linkedAtMost > 0.0 ? row.linkedAtMost : dual / 3.0);
            EXPECT_GT (dual, 1.0) << "the test's hits move the image in Dual";
        }
}

// On a centred signal the side is silence: Mid shapes what Dual shapes, and Side passes the
// signal as the unshaped path does.
TEST (Stereo, OnACentredSignalMidIsDualAndSideLeavesItAsItIs)
{
    const auto signal = centred (makeDrumLoop (rate, 1.0, 0.5f));
    const auto peak = signal.getMagnitude (0, signal.getNumSamples());
    const auto neutral = withValues (strong, { { attackIndex, 0.0f }, { sustainIndex, 0.0f }, { punchIndex, 0.0f },
                                               { clipIndex, 0.0f } });
    for (const auto quality : allQualities)
    {
        SCOPED_TRACE (nameOf (quality));
        const auto dual = shape (signal, strong, Stereo::dual, quality);
        EXPECT_LE (maxAbsDifference (shape (signal, strong, Stereo::mid, quality).output, dual.output), 1e-6 * peak);
        EXPECT_LE (maxAbsDifference (shape (signal, strong, Stereo::side, quality).output,
                                     shape (signal, neutral, Stereo::dual, quality).output), 1e-6 * peak);
        EXPECT_GT (maxAbsDifference (dual.output, delayed (signal, dual.latency)), 0.05 * peak) << "Dual shapes it";
    }
}

// Mix 0 and power off play the input (delayed by the latency) to the bit in every way and
// quality, on a signal whose sides differ.
TEST (Stereo, MixZeroAndPowerOffAreTheInputInEveryWay)
{
    const auto loop = makeDrumLoop (rate, 0.5);
    const Plain dry[] { withValues (strong, { { mixIndex, 0.0f } }), withValues (strong, { { powerIndex, 0.0f } }) };
    for (const auto quality : allQualities)
        for (const auto stereo : allStereo)
            for (const auto& plain : dry)
            {
                SCOPED_TRACE (nameOf (stereo, quality) + (plain[mixIndex] == 0.0f ? ", mix 0" : ", power off"));
                const auto run = shape (loop, plain, stereo, quality);
                EXPECT_EQ (maxAbsDifference (run.output, delayed (loop, run.latency)), 0.0);
            }
}

// The listened portions and DELTA keep their identities in every way: at neutral settings
// DELTA is silence; without punch and clip the two portions add up to the output.
TEST (Stereo, ListeningKeepsItsIdentitiesInEveryWay)
{
    const auto loop = makeDrumLoop (rate, 0.5, 0.5f);
    const auto unsaturated = withValues (strong, { { punchIndex, 0.0f }, { clipIndex, 0.0f } });
    const auto neutral = withValues (unsaturated, { { attackIndex, 0.0f }, { sustainIndex, 0.0f } });
    const auto heard = [&loop] (Plain plain, Stereo stereo, Oversampling quality, Listen listen)
    {
        plain[listenIndex] = (float) listen;
        return shape (loop, plain, stereo, quality).output;
    };

    for (const auto quality : allQualities)
        for (const auto stereo : allStereo)
        {
            SCOPED_TRACE (nameOf (stereo, quality));
            EXPECT_LE (heard (neutral, stereo, quality, Listen::delta).getMagnitude (0, loop.getNumSamples()), 1e-6f);
            auto portions = heard (unsaturated, stereo, quality, Listen::transient);
            const auto sustain = heard (unsaturated, stereo, quality, Listen::sustain);
            for (int ch = 0; ch < 2; ++ch)
                portions.addFrom (ch, 0, sustain, ch, 0, sustain.getNumSamples());
            EXPECT_LE (maxAbsDifference (portions, heard (unsaturated, stereo, quality, Listen::output)), 1e-5);
        }
}

// Each change fades the shaping out over 10 ms, takes the new way where the output is the
// dry input to the bit, and fades it back in. In the quiet between panned hits, where a hard
// switch would jump by the difference between the shaped and the dry signal, 30 times the
// signal's own steps there, no step around a change is larger than twice either way's own or
// the dry input's (the new way's detectors take a moment to settle from what the change left
// them); with a change in every block of 64, where the shaping never comes back, none is
// larger than any way's own anywhere.
TEST (Stereo, ChangingTheWayIsClickFreeEvenInEveryBlock)
{
    constexpr int blockSize = 64, fadeSamples = 480;
    const auto hits = pannedHits();

    // From each way to the next every quarter of a second, 0.1 s after the hits.
    const auto changeBlock = [] (int k) { return (int) ((k * hitSpacing + 0.1) * rate) / blockSize; };
    const auto byQuarters = [&] (int block)
    {
        auto k = 0;
        while (k < numHits && block >= changeBlock (k))
            ++k;
        return withStereo (strong, allStereo[(size_t) k % allStereo.size()]);
    };
    const auto everyBlock = [] (int block) { return withStereo (strong, allStereo[(size_t) block % allStereo.size()]); };

    for (const auto quality : allQualities)
    {
        SCOPED_TRACE (nameOf (quality));
        std::vector<juce::AudioBuffer<float>> steady;
        auto steadyStep = 0.0f;
        for (const auto stereo : allStereo)
        {
            steady.push_back (shape (hits, strong, stereo, quality).output);
            steadyStep = std::max (steadyStep, largestStep (steady.back()));
        }

        const auto quarters = shape (hits, byQuarters, quality, blockSize);
        for (int k = 0; k < numHits - 1; ++k)
        {
            const auto from = changeBlock (k) * blockSize, to = from + 3 * fadeSamples;
            const auto own = std::max ({ largestStep (steady[(size_t) k % 4], from, to),
                                         largestStep (steady[(size_t) (k + 1) % 4], from, to), largestStep (hits, from, to) });
            EXPECT_LE (largestStep (quarters.output, from, to), own * 2.0f) << "change " << k;
            if (quality != Oversampling::none)
                continue;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = from + fadeSamples - 1; i < (changeBlock (k) + fadeSamples / blockSize + 1) * blockSize; ++i)
                    ASSERT_EQ (quarters.output.getSample (ch, i), hits.getSample (ch, i)) << k << " at " << i;
        }
        EXPECT_LE (largestStep (shape (hits, everyBlock, quality, blockSize).output), steadyStep * 1.01f);
    }
}

// The live view's gain line is the gain that is heard: Mid's is the mid's, which on a centred
// signal is Dual's; Side's is the side's, which there holds at the sustain's gain; Linked's is
// the shared one, on a hit in the left channel alone that of the left shaped alone.
TEST (Stereo, TheGainLineFollowsTheShapedChannel)
{
    const auto unsaturated = withValues (strong, { { punchIndex, 0.0f }, { clipIndex, 0.0f } });
    const auto loop = makeDrumLoop (rate, 1.0, 0.5f);
    const auto both = centred (loop);
    juce::AudioBuffer<float> leftOnly (loop), left (1, loop.getNumSamples());
    leftOnly.clear (1, 0, loop.getNumSamples());
    left.copyFrom (0, 0, loop, 0, 0, loop.getNumSamples());
    const auto gains = [&unsaturated] (const juce::AudioBuffer<float>& signal, Stereo stereo)
    {
        std::vector<float> line;
        for (const auto& frame : shape (signal, unsaturated, stereo).frames)
            line.push_back (frame.gain);
        return line;
    };
    const auto sustainGain = std::pow (10.0f, -12.0f / 20.0f);

    const auto dual = gains (both, Stereo::dual);
    const auto linked = gains (leftOnly, Stereo::linked), alone = gains (left, Stereo::dual);
    const auto mid = gains (both, Stereo::mid), side = gains (both, Stereo::side);
    ASSERT_EQ (mid.size(), dual.size());
    ASSERT_EQ (linked.size(), alone.size());
    for (size_t f = 0; f < dual.size(); ++f)
    {
        ASSERT_NEAR (mid[f], dual[f], 1e-6f) << f;
        ASSERT_NEAR (side[f], sustainGain, 1e-5f) << f;
        ASSERT_NEAR (linked[f], alone[f], 1e-5f) << f;
    }
    EXPECT_GT (*std::max_element (dual.begin(), dual.end()), 2.0f) << "the hits are lifted";
}

// One channel has no pair: every way shapes it as Dual does.
TEST (Stereo, OneChannelIgnoresIt)
{
    juce::AudioBuffer<float> mono (1, (int) rate / 2);
    mono.copyFrom (0, 0, makeDrumLoop (rate, 0.5), 0, 0, mono.getNumSamples());
    const auto dual = shape (mono, strong, Stereo::dual).output;
    for (const auto stereo : allStereo)
        EXPECT_EQ (maxAbsDifference (shape (mono, strong, stereo).output, dual), 0.0) << nameOf (stereo);
}
} // namespace vantrel::testing
