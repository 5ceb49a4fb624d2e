#include "support/ShaperHarness.h"

#include "DrumLoop.h"

#include <gtest/gtest.h>

#include <cmath>

// The oversampled path against the host-rate one: exact where nothing is shaped, the same
// sound where something is, and a change between them without a click.
namespace vantrel::testing
{
namespace
{
constexpr std::array<double, 6> rates { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };

constexpr std::array<Oversampling, 2> oversampledQualities { Oversampling::hq, Oversampling::max };

const char* nameOf (Oversampling oversampling)
{
    return oversampling == Oversampling::none ? "Standard" : oversampling == Oversampling::hq ? "HQ" : "Max";
}

// The quality per block.
using QualityAt = std::function<Oversampling (int block)>;

juce::AudioBuffer<float> shape (TransientShaper& shaper, const juce::AudioBuffer<float>& signal, double rate, int blockSize,
                                Plain plain, const QualityAt& oversamplingAt)
{
    auto targetsAt = [plain, &oversamplingAt] (int block)
    {
        auto targets = makeShaperTargets (plain);
        targets.oversampling = oversamplingAt (block);
        return targets;
    };
    shaper.prepare (rate, blockSize, targetsAt (0));
    return runBlocks<float> (signal, blockSize, [&] (float* const* channels, int numChannels, int n, int block)
    {
        shaper.process (channels, numChannels, n, targetsAt (block));
    });
}

juce::AudioBuffer<float> shape (const juce::AudioBuffer<float>& signal, double rate, int blockSize, Plain plain,
                                Oversampling oversampling)
{
    TransientShaper shaper;
    return shape (shaper, signal, rate, blockSize, plain, [oversampling] (int) { return oversampling; });
}

int latencyAt (double rate, Oversampling oversampling)
{
    TransientShaper shaper;
    shaper.prepare (rate, 512, {});
    return shaper.getLatencySamples (oversampling);
}

// Of the later signal against the earlier delayed by `delay`, from `from` on: the RMS of the
// difference relative to the earlier one's, in dB.
double differenceDb (const juce::AudioBuffer<float>& earlier, const juce::AudioBuffer<float>& later, int delay, int from)
{
    double difference = 0.0, signal = 0.0;
    for (int ch = 0; ch < earlier.getNumChannels(); ++ch)
        for (int i = from; i < later.getNumSamples(); ++i)
        {
            const auto reference = (double) earlier.getSample (ch, i - delay);
            difference += std::pow (later.getSample (ch, i) - reference, 2.0);
            signal += reference * reference;
        }
    return 10.0 * std::log10 (difference / signal);
}

// A two-pole low-pass run forward: the loop without what lies near the host's Nyquist
// frequency, where the host-rate path folds most.
juce::AudioBuffer<float> lowPassed (juce::AudioBuffer<float> signal, double rate, double hz)
{
    const auto coefficients = juce::IIRCoefficients::makeLowPass (rate, hz);
    for (int ch = 0; ch < signal.getNumChannels(); ++ch)
        for (int pass = 0; pass < 4; ++pass)
        {
            juce::IIRFilter filter;
            filter.setCoefficients (coefficients);
            filter.processSamples (signal.getWritePointer (ch), signal.getNumSamples());
        }
    return signal;
}

bool isNormalOrZero (float x) { return std::fpclassify (x) == FP_NORMAL || x == 0.0f; }
} // namespace

TEST (OversampledPath, TheLatencyIsWholeAndNoneWhereTheRateNeedsNoOversampling)
{
    for (const auto rate : rates)
    {
        TransientShaper shaper;
        shaper.prepare (rate, 512, {});
        EXPECT_EQ (shaper.getLatencySamples (Oversampling::none), 0) << rate;
        EXPECT_EQ (shaper.getLatencySamples (Oversampling::hq) > 0, rate < 176400.0) << rate;
        EXPECT_GT (shaper.getLatencySamples (Oversampling::max), 0) << rate;
    }
}

// Mix 0 plays the input delayed by the latency, to the bit; with nothing to shape the
// whole path is that delay, to float rounding. Mono and stereo, in blocks the announced
// size does not divide.
TEST (OversampledPath, MixZeroIsTheInputDelayedByTheLatencyExactlyAndNeutralSettingsAlmost)
{
    const auto defaults = defaultPlainValues();
    const auto neutral = withValues (defaults, { { attackIndex, 0.0f }, { sustainIndex, 0.0f }, { punchIndex, 0.0f },
                                                 { clipIndex, 0.0f } });
    for (const auto quality : oversampledQualities)
        for (const auto rate : rates)
            for (const auto channels : { 1, 2 })
            {
                SCOPED_TRACE (juce::String (nameOf (quality)) + ", " + juce::String (rate) + " Hz, " + juce::String (channels) + " channels");
                auto loop = makeDrumLoop (rate, 0.5);
                loop.setSize (channels, loop.getNumSamples(), true);
                const auto latency = latencyAt (rate, quality);

                const auto dry = shape (loop, rate, 333, withValues (defaults, { { mixIndex, 0.0f } }), quality);
                const auto unshaped = shape (loop, rate, 333, neutral, quality);
                for (int ch = 0; ch < channels; ++ch)
                    for (int i = 0; i < loop.getNumSamples(); ++i)
                    {
                        const auto input = i >= latency ? loop.getSample (ch, i - latency) : 0.0f;
                        ASSERT_EQ (dry.getSample (ch, i), input) << i;
                        ASSERT_NEAR (unshaped.getSample (ch, i), input, 1.0e-6f) << i;
                    }
            }
}

// Shaping aside, what differs is what the host-rate path folds back: the loop's hats reach
// to the host's Nyquist frequency. Without the saturation, or without those hats, the two
// paths agree far more closely than the figures below.
TEST (OversampledPath, SoundsAsTheHostRatePathDoesApartFromTheAliasing)
{
    const auto defaults = defaultPlainValues();
    const auto unsaturated = withValues (defaults, { { punchIndex, 0.0f }, { clipIndex, 0.0f } });
    for (const auto quality : oversampledQualities)
        for (const auto rate : { 44100.0, 48000.0, 96000.0 })
        {
            SCOPED_TRACE (juce::String (nameOf (quality)) + ", " + juce::String (rate) + " Hz");
            const auto loop = makeDrumLoop (rate, 2.0);
            const auto latency = latencyAt (rate, quality);
            const auto compare = [&] (const juce::AudioBuffer<float>& signal, const Plain& plain)
            {
                return differenceDb (shape (signal, rate, 512, plain, Oversampling::none), shape (signal, rate, 512, plain, quality),
                                     latency, latency);
            };

            const auto full = compare (loop, defaults);
            const auto withoutSaturation = compare (loop, unsaturated);
            const auto withoutHats = compare (lowPassed (loop, rate, 6000.0), defaults);
            std::printf ("%s, %.0f Hz: the drum loop differs by %.1f dB at the defaults, %.1f dB without punch and clip, "
                         "%.1f dB low-passed at 6 kHz\n", nameOf (quality), rate, full, withoutSaturation, withoutHats);
            EXPECT_LT (full, -30.0);
            EXPECT_LT (withoutSaturation, -40.0);
            EXPECT_LT (withoutHats, -50.0);
        }
}

TEST (OversampledPath, PlaysNoNonFiniteOrDenormalSampleAndRecoversFromOne)
{
    const auto plain = withValues (defaultPlainValues(), { { punchIndex, 100.0f }, { clipIndex, 100.0f }, { attackIndex, 12.0f } });
    for (const auto quality : oversampledQualities)
        for (const auto rate : rates)
        {
            SCOPED_TRACE (juce::String (nameOf (quality)) + ", " + juce::String (rate) + " Hz");
            auto signal = makeDrumLoop (rate, 1.0);
            signal.setSize (2, signal.getNumSamples() * 2, true, true); // then a second of silence
            signal.setSample (0, (int) rate / 4, std::numeric_limits<float>::quiet_NaN());
            signal.setSample (1, (int) rate / 3, std::numeric_limits<float>::infinity());

            const auto output = shape (signal, rate, 512, plain, quality);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = (int) rate / 2; i < output.getNumSamples(); ++i)
                    ASSERT_TRUE (isNormalOrZero (output.getSample (ch, i))) << ch << ", " << i << ": " << output.getSample (ch, i);
        }
}

// Each change warms the other path up unheard for 10 ms and crossfades over 20 ms, one
// between HQ and Max by way of Standard: a loud hit-laden signal shows no step larger than
// any path's own, and once the change is done the output is the new quality's, as near as
// the envelopes it took over allow: Max's see peaks between the host's samples that the
// host path's did not, and by way of Standard it takes them over 30 ms later.
TEST (OversampledPath, ChangingQualitiesIsClickFreeBothWays)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 64;
    const auto plain = defaultPlainValues();
    const auto loop = makeDrumLoop (rate, 1.5);
    const auto largestStep = [] (const juce::AudioBuffer<float>& b)
    {
        auto largest = 0.0f;
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 1; i < b.getNumSamples(); ++i)
                largest = std::max (largest, std::abs (b.getSample (ch, i) - b.getSample (ch, i - 1)));
        return largest;
    };

    const auto standardStep = largestStep (shape (loop, rate, blockSize, plain, Oversampling::none));
    const struct
    {
        Oversampling from, to;
        float tolerance;
    } changes[] { { Oversampling::none, Oversampling::hq, 1.0e-3f },
                  { Oversampling::none, Oversampling::max, 1.0e-3f },
                  { Oversampling::hq, Oversampling::max, 4.0e-3f } };
    for (const auto& [from, to, tolerance] : changes)
    {
        SCOPED_TRACE (juce::String (nameOf (from)) + " and " + nameOf (to));
        const auto before = shape (loop, rate, blockSize, plain, from);
        const auto after = shape (loop, rate, blockSize, plain, to);
        const auto steadyStep = std::max ({ standardStep, largestStep (before), largestStep (after) });

        // To the other at 0.25 s, back at 0.75 s, and to the other again while that change is still crossfading.
        const auto switchBlock = [] (double seconds) { return (int) (seconds * rate) / blockSize; };
        TransientShaper shaper;
        const auto switched = shape (shaper, loop, rate, blockSize, plain, [&, from = from, to = to] (int block)
        {
            return (block >= switchBlock (0.25) && block < switchBlock (0.75)) || block >= switchBlock (0.775) ? to : from;
        });

        EXPECT_LE (largestStep (switched), steadyStep * 1.01f);
        const auto settled = [&] (double seconds) { return switchBlock (seconds) * blockSize; };
        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = settled (0.2); i < settled (0.25); ++i)
                ASSERT_EQ (switched.getSample (ch, i), before.getSample (ch, i)) << i;
            for (int i = settled (0.35); i < settled (0.7); ++i)
                ASSERT_NEAR (switched.getSample (ch, i), after.getSample (ch, i), tolerance) << i;
            for (int i = settled (0.9); i < loop.getNumSamples(); ++i)
                ASSERT_NEAR (switched.getSample (ch, i), after.getSample (ch, i), tolerance) << i;
        }
    }
}

// A host may prepare before it loads the state that asks for the other path: before the
// first sample, the shaper takes that path at once.
TEST (OversampledPath, AChangeBeforeTheFirstSampleTakesTheNewPathAtOnce)
{
    constexpr double rate = 44100.0;
    const auto loop = makeDrumLoop (rate, 0.25);
    const auto plain = defaultPlainValues();
    constexpr Oversampling all[] { Oversampling::none, Oversampling::hq, Oversampling::max };
    for (const auto prepared : all)
        for (const auto loaded : all)
        {
            if (prepared == loaded)
                continue;
            auto targets = makeShaperTargets (plain);
            targets.oversampling = prepared;
            TransientShaper shaper;
            shaper.prepare (rate, 512, targets);
            targets.oversampling = loaded;
            const auto changed = runBlocks<float> (loop, 512, [&] (float* const* channels, int numChannels, int n, int)
            {
                shaper.process (channels, numChannels, n, targets);
            });
            EXPECT_EQ (maxAbsDifference (changed, shape (loop, rate, 512, plain, loaded)), 0.0) << nameOf (prepared) << " to " << nameOf (loaded);
        }
}

// Listening works on the delayed input: the delta is the output less it, and without
// saturation the two portions sum to the output.
TEST (OversampledPath, ListeningHearsTheDelayedInput)
{
    constexpr double rate = 48000.0;
    const auto loop = makeDrumLoop (rate, 0.5);
    const auto plain = withValues (defaultPlainValues(), { { punchIndex, 0.0f }, { clipIndex, 0.0f } });
    for (const auto quality : oversampledQualities)
    {
        SCOPED_TRACE (nameOf (quality));
        const auto latency = latencyAt (rate, quality);
        const auto heard = [&] (Listen listen)
        {
            auto p = plain;
            p[listenIndex] = (float) listen;
            return shape (loop, rate, 256, p, quality);
        };

        const auto output = heard (Listen::output);
        const auto delta = heard (Listen::delta);
        const auto transient = heard (Listen::transient);
        const auto sustain = heard (Listen::sustain);
        const auto peak = output.getMagnitude (0, output.getNumSamples());
        for (int ch = 0; ch < 2; ++ch)
            for (int i = latency; i < loop.getNumSamples(); ++i)
            {
                ASSERT_NEAR (delta.getSample (ch, i) + loop.getSample (ch, i - latency), output.getSample (ch, i), 1.0e-6f * peak) << i;
                ASSERT_NEAR (transient.getSample (ch, i) + sustain.getSample (ch, i), output.getSample (ch, i), 1.0e-4f * peak) << i;
            }
    }
}

// The part on its own: which resampling it runs, and what it forgets when it starts again.
namespace
{
struct PartPiece
{
    static constexpr int length = 512;

    explicit PartPiece (const ControlValues& values)
    {
        low.allocate (length);
        for (size_t k = 0; k < values.size(); ++k)
        {
            auto* control = low.array (firstControl + (int) k);
            std::fill (control, control + vectorAlignment, values[k]);
            block.controls[k] = { control, 0 };
        }
        setFlagsFromControls (block, 1.0f);
    }

    // Runs `signal` (mono, `length` samples) through the path in place.
    void run (OversampledPath& path, std::vector<float>& signal)
    {
        const ShaperChannels channels { signal.data(), nullptr };
        path.process (block, channels, channels, 1, length, low, shapeBlockBaseline, 0, 1, {});
    }

    Scratch low;
    KernelBlock block;
};
} // namespace

TEST (OversampledPath, TakesTheWantedResamplingOnlyWhenToldAndOnlyWhereItOversamples)
{
    struct Row { double rate; Oversampling wanted; bool wantedAfterwards; };
    for (const auto& row : { Row { 48000.0, Oversampling::hq, true }, Row { 48000.0, Oversampling::max, true },
                             Row { 48000.0, Oversampling::none, false }, Row { 192000.0, Oversampling::hq, false },
                             Row { 192000.0, Oversampling::max, true } })
    {
        SCOPED_TRACE (juce::String (row.rate) + " Hz, " + nameOf (row.wanted));
        OversampledPath path;
        path.prepare (row.rate, 1024);
        EXPECT_EQ (path.getPiece(), OversampledPath::maximumPiece);
        path.want (Oversampling::hq);
        path.useWanted();

        path.want (row.wanted);
        const auto changes = row.wanted == Oversampling::max;
        EXPECT_EQ (path.isChangePending(), changes);
        if (changes)
        {
            EXPECT_FALSE (path.isWanted()) << "Max is not wanted while HQ's resampling runs";
        }
        path.useWanted();
        EXPECT_FALSE (path.isChangePending());
        EXPECT_EQ (path.isWanted(), row.wantedAfterwards);
    }
}

// Its dry delay, resamplers and detectors start from silence: after a loud piece and a new
// start, silence in is silence out, to the bit, where without the start the tails play on.
TEST (OversampledPath, StartingAgainForgetsTheSignalSoFar)
{
    auto controls = neutralControls();
    controls[attackControl] = 6.0f;
    controls[mixControl] = 0.5f;
    controls[powerControl] = 1.0f;
    controls[sensitivityControl] = 0.6f;

    for (const auto quality : oversampledQualities)
        for (const auto startAgain : { false, true })
        {
            SCOPED_TRACE (juce::String (nameOf (quality)) + (startAgain ? ", started again" : ""));
            OversampledPath path;
            path.prepare (48000.0, PartPiece::length);
            path.want (quality);
            path.useWanted();
            path.start ({}, controls);

            PartPiece piece (controls);
            std::vector<float> signal (PartPiece::length);
            for (size_t i = 0; i < signal.size(); ++i)
                signal[i] = (i / 64) % 2 == 1 ? 0.8f * (float) std::sin (0.3 * (double) i) : 0.0f;
            piece.run (path, signal);

            if (startAgain)
                path.start ({}, controls);
            std::vector<float> silence (PartPiece::length);
            piece.run (path, silence);
            const auto loudest = std::abs (*std::max_element (silence.begin(), silence.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); }));
            EXPECT_EQ (loudest > 0.01f, ! startAgain) << loudest;
            if (startAgain)
            {
                EXPECT_EQ (loudest, 0.0f);
            }
        }
}
} // namespace vantrel::testing
