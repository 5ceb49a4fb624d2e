#include "support/ShaperHarness.h"

#include "engine/KWeighting.h"
#include "engine/LoudnessMatch.h"
#include "engine/PluginProcessor.h"
#include "DrumLoop.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel::testing
{
namespace
{
constexpr double twoPi = 6.283185307179586;

double decibels (double ratio) { return 20.0 * std::log10 (ratio); }

// The weighting's mean square of `signal` from `first` on, over its channels summed, with
// the weighting run from the signal's start.
double weightedMeanSquare (const juce::AudioBuffer<float>& signal, double sampleRate, int first)
{
    double sum = 0.0;
    for (int ch = 0; ch < signal.getNumChannels(); ++ch)
    {
        KWeightingFilters filter;
        filter.setDesign (designKWeighting (sampleRate));
        for (int i = 0; i < signal.getNumSamples(); ++i)
        {
            KWeightingFilters::Samples y { signal.getSample (ch, i) };
            filter.process (y);
            if (i >= first)
                sum += y[0] * y[0];
        }
    }
    return sum / (signal.getNumSamples() - first);
}

TEST (KWeighting, At48kHzIsTheStandardsFilter)
{
    const auto design = designKWeighting (48000.0);
    struct Row { double actual, listed; };
    const Row table[] {
        { design.shelf.b0, 1.53512485958697 }, { design.shelf.b1, -2.69169618940638 }, { design.shelf.b2, 1.19839281085285 },
        { design.shelf.a1, -1.69065929318241 }, { design.shelf.a2, 0.73248077421585 },
        { design.highPass.b0, 1.0 }, { design.highPass.b1, -2.0 }, { design.highPass.b2, 1.0 },
        { design.highPass.a1, -1.99004745483398 }, { design.highPass.a2, 0.99007225036621 },
    };
    for (const auto& row : table)
        EXPECT_NEAR (row.actual, row.listed, 1e-12);
}

// A sine's gain through the filter once settled, in dB.
double weightedSineDb (double rate, double frequency)
{
    juce::AudioBuffer<float> sine (1, (int) rate);
    for (int i = 0; i < sine.getNumSamples(); ++i)
        sine.setSample (0, i, (float) std::sin (twoPi * frequency * i / rate));
    return 10.0 * std::log10 (weightedMeanSquare (sine, rate, sine.getNumSamples() / 2) / 0.5);
}

// Against the analogue stages: the high-pass's gain at its own frequency is its Q, about
// -6 dB, and the shelf's top +4 dB; the bilinear transform bends the response a little, most
// at the lower rates. The standard's 1 kHz offset, 0.691 dB, is its 48 kHz filter's.
TEST (KWeighting, GainAtEachRateFollowsTheAnalogueStages)
{
    struct Row { double frequency, decibels, tolerance; };
    const Row table[] { { 20.0, -13.319, 0.06 }, { 38.135, -6.015, 0.06 }, { 997.0, 0.653, 0.05 }, { 10000.0, 3.998, 0.06 } };

    for (const auto rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const auto& row : table)
            EXPECT_NEAR (weightedSineDb (rate, row.frequency), row.decibels, row.tolerance) << row.frequency << " Hz at " << rate;
    EXPECT_NEAR (weightedSineDb (48000.0, 997.0), 0.691, 0.005);
}

// The match fed a dry signal (a sine with some noise, silent from `drySeconds` on) and, as
// the shaped output, that signal scaled by the gain `shapedGain` gives for each time; what it
// plays, compared throughout, in pieces of `piece`.
struct MatchRun
{
    juce::AudioBuffer<float> dry, output;
    std::vector<float> gains; // getGain() after each piece
};

MatchRun runMatch (double rate, double seconds, const std::function<double (double)>& shapedGain, int piece,
                   double drySeconds = 1.0e9)
{
    const auto length = (int) (seconds * rate);
    MatchRun run { juce::AudioBuffer<float> (1, length), juce::AudioBuffer<float> (1, length), {} };
    juce::Random random (7);
    for (int i = 0; i < length; ++i)
    {
        const auto sample = 0.25f * (float) std::sin (twoPi * 440.0 * i / rate) + 0.05f * (random.nextFloat() - 0.5f);
        run.dry.setSample (0, i, i < drySeconds * rate ? sample : 0.0f);
    }

    LoudnessMatch match;
    match.prepare (rate, 0);
    for (int start = 0; start < length; start += piece)
    {
        const auto n = std::min (piece, length - start);
        const float* dry[] { run.dry.getReadPointer (0, start) };
        auto* out = run.output.getWritePointer (0, start);
        const auto scale = (float) shapedGain (start / rate);
        for (int i = 0; i < n; ++i)
            out[i] = scale * dry[0][i];
        match.takeDry (dry, 1, n);
        match.process (&out, 1, n, 0, true);
        run.gains.push_back (match.getGain());
    }
    return run;
}

TEST (LoudnessMatch, PlaysTheDryAtTheOutputsLevelWithinTwelveDecibels)
{
    struct Row { double shapedDb, matchedDb; };
    const Row table[] { { 6.0, 6.0 }, { -3.0, -3.0 }, { 20.0, 12.0 }, { -30.0, -12.0 }, { 0.0, 0.0 } };

    for (const auto& row : table)
    {
        const auto run = runMatch (44100.0, 4.0, [&] (double) { return std::pow (10.0, row.shapedDb / 20.0); }, 512);
        EXPECT_NEAR (decibels (run.gains.back()), row.matchedDb, 0.01) << row.shapedDb;
        // Compared, what plays is the dry signal at that gain.
        const auto last = run.output.getNumSamples() - 1;
        EXPECT_NEAR (run.output.getSample (0, last), run.gains.back() * run.dry.getSample (0, last), 1e-6);
    }
}

// A moment of a shaped output that is not finite, heard only as the matched dry input once
// Compare has crossfaded in, never reaches the output.
TEST (LoudnessMatch, ComparedAShapedOutputThatIsNotFiniteIsNotHeard)
{
    const auto run = runMatch (44100.0, 3.0, [] (double t) { return t >= 2.0 && t < 2.05 ? std::nan ("") : 2.0; }, 512);
    for (int i = 4410; i < run.output.getNumSamples(); ++i)
        ASSERT_TRUE (std::isfinite (run.output.getSample (0, i))) << i;
}

// The shaped output 6 dB up for its first second: the gain falls as the quieter seconds come in,
// and when that second leaves the window it reaches unity by a ramp, a small move at every sample.
TEST (LoudnessMatch, GainMovesSmoothlyWhenTheWindowsOldestPartLeaves)
{
    const auto run = runMatch (44100.0, 7.0, [] (double t) { return t < 1.0 ? 2.0 : 1.0; }, 1);
    float largestStep = 0.0f;
    for (size_t i = 44100; i < run.gains.size(); ++i)
        largestStep = std::max (largestStep, std::abs (run.gains[i] - run.gains[i - 1]));

    EXPECT_GT (run.gains[(size_t) (3.5 * 44100.0)], 1.2f);
    EXPECT_NEAR (run.gains.back(), 1.0f, 0.001f);
    EXPECT_LT (largestStep, 1e-4f); // a step a segment would be ~0.007
}

// Silence after the signal holds the gain where the signal left it; silence from the start is unity.
TEST (LoudnessMatch, SilenceHoldsTheGain)
{
    const auto twice = [] (double) { return 2.0; };
    EXPECT_NEAR (runMatch (48000.0, 8.0, twice, 256, 4.0).gains.back(), 2.0f, 0.001f);
    EXPECT_EQ (runMatch (48000.0, 2.0, twice, 256, 0.0).gains.back(), 1.0f);
}

// Shaped, a cosine; matched, the dry sine at the same level: Compare turned on and off
// crossfades between the two over 20 ms, never faster than the sines themselves move.
TEST (LoudnessMatch, CompareCrossfadesWithoutAClick)
{
    constexpr double rate = 44100.0;
    constexpr int piece = 100, on = 1800, off = 2400, pieces = 3000;
    const auto phase = [] (int i) { return twoPi * 440.0 * i / rate; };

    LoudnessMatch match;
    match.prepare (rate, 0);
    std::vector<float> played;
    std::array<float, piece> dry {}, out {};
    for (int p = 0; p < pieces; ++p)
    {
        for (int i = 0; i < piece; ++i)
        {
            dry[(size_t) i] = (float) std::sin (phase (p * piece + i));
            out[(size_t) i] = 0.5f * (float) std::cos (phase (p * piece + i));
        }
        const float* dryChannels[] { dry.data() };
        float* outChannels[] { out.data() };
        match.takeDry (dryChannels, 1, piece);
        match.process (outChannels, 1, piece, 0, p >= on && p < off);
        played.insert (played.end(), out.begin(), out.end());
    }

    const auto fade = (int) (0.02 * rate);
    const auto at = [&] (int i) { return played[(size_t) i]; };
    EXPECT_EQ (at (on * piece - 1), 0.5f * (float) std::cos (phase (on * piece - 1)));
    EXPECT_NEAR (at (on * piece + fade), 0.5f * (float) std::sin (phase (on * piece + fade)), 0.001f);
    EXPECT_NEAR (at (off * piece + fade), 0.5f * (float) std::cos (phase (off * piece + fade)), 1e-6f);

    const auto sineStep = 0.5 * twoPi * 440.0 / rate;
    float largestStep = 0.0f;
    for (size_t i = 1; i < played.size(); ++i)
        largestStep = std::max (largestStep, std::abs (played[i] - played[i - 1]));
    EXPECT_LT (largestStep, 1.05 * sineStep);
}

// The shaping's latency growing while compared, as a change of quality makes it: the dry input
// read with the old latency crossfades to the new over 20 ms, rather than jump.
TEST (LoudnessMatch, ANewLatencyCrossfadesTheDryInput)
{
    constexpr double rate = 44100.0;
    constexpr int piece = 100, change = 1800, pieces = 2400, newLatency = 137;
    LoudnessMatch match;
    match.prepare (rate, 200);
    std::vector<float> played;
    std::array<float, piece> dry {}, out {};
    for (int p = 0; p < pieces; ++p)
    {
        const auto latency = p < change ? 0 : newLatency;
        for (int i = 0; i < piece; ++i)
        {
            dry[(size_t) i] = (float) std::sin (twoPi * 440.0 * (p * piece + i) / rate);
            out[(size_t) i] = 0.5f * (float) std::sin (twoPi * 440.0 * (p * piece + i - latency) / rate);
        }
        const float* dryChannels[] { dry.data() };
        float* outChannels[] { out.data() };
        match.takeDry (dryChannels, 1, piece);
        match.process (outChannels, 1, piece, latency, true);
        played.insert (played.end(), out.begin(), out.end());
    }

    // From a second on, once the gain has settled at 0.5.
    float largestStep = 0.0f;
    for (size_t i = 44100; i < played.size(); ++i)
        largestStep = std::max (largestStep, std::abs (played[i] - played[i - 1]));
    EXPECT_LT (largestStep, 1.05 * 0.5 * twoPi * 440.0 / rate);
    const auto last = played.size() - 1;
    EXPECT_NEAR (played[last], 0.5f * (float) std::sin (twoPi * 440.0 * ((double) last - newLatency) / rate), 0.001f);
}

// Compared, what plays is the dry input exactly as late as the latency says, whatever the
// pieces' sizes: smaller than the latency, one sample, the largest, mixed; and at the most
// latency the match was prepared for.
TEST (LoudnessMatch, PlaysTheDryInputAsLateAsTheLatencyInPiecesOfAnySize)
{
    constexpr double rate = 44100.0;
    constexpr int maximumLatency = 300;
    struct Row { int latency; std::vector<int> pieces; };
    const Row table[] { { 137, { 100 } }, { 137, { 1 } }, { 137, { 512 } }, { 137, { 1, 7, 512, 33, 300 } },
                        { maximumLatency, { 64, 301 } } };

    for (const auto& row : table)
    {
        const auto length = (int) (4.0 * rate);
        std::vector<float> dry ((size_t) length), played ((size_t) length);
        juce::Random random (3);
        for (auto& sample : dry)
            sample = 0.5f * (random.nextFloat() - 0.5f);

        LoudnessMatch match;
        match.prepare (rate, maximumLatency);
        for (int start = 0, p = 0; start < length; ++p)
        {
            const auto n = std::min ({ row.pieces[(size_t) p % row.pieces.size()], length - start, LoudnessMatch::maximumPiece });
            for (int i = start; i < start + n; ++i)
                played[(size_t) i] = i >= row.latency ? 0.5f * dry[(size_t) (i - row.latency)] : 0.0f;
            const float* dryChannels[] { dry.data() + start };
            float* outChannels[] { played.data() + start };
            match.takeDry (dryChannels, 1, n);
            match.process (outChannels, 1, n, row.latency, true);
            start += n;
        }

        double product = 0.0, dryEnergy = 0.0, playedEnergy = 0.0;
        for (auto i = length - (int) rate; i < length; ++i)
        {
            const auto d = (double) dry[(size_t) (i - row.latency)], y = (double) played[(size_t) i];
            product += d * y;
            dryEnergy += d * d;
            playedEnergy += y * y;
        }
        EXPECT_LT ((playedEnergy - product * product / dryEnergy) / playedEnergy, 1e-6) << row.latency << ", " << row.pieces[0];
    }
}

juce::AudioBuffer<float> renderProcessor (VantrelAudioProcessor& processor, const juce::AudioBuffer<float>& signal, double rate,
                                          const std::function<void (int block)>& beforeBlock = [] (int) {})
{
    processor.prepareToPlay (rate, 512);
    juce::MidiBuffer midi;
    return runBlocks<float> (signal, 512, [&] (float* const* channels, int numChannels, int n, int block)
    {
        beforeBlock (block);
        juce::AudioBuffer<float> view (channels, numChannels, n);
        processor.processBlock (view, midi);
    });
}

// The drum loop with attack +6 dB, compared, plays at the shaped output's loudness over the
// last three seconds, at two rates and oversampled; and what it plays is the dry loop, as
// late as the shaped output is, at one gain over its last 50 ms.
TEST (Compare, DrumLoopPlaysAsLoudAsShapedAndInTimeWithIt)
{
    struct Row { double rate; Quality quality; };
    const Row table[] { { 44100.0, Quality::standard }, { 96000.0, Quality::standard }, { 44100.0, Quality::hq },
                        { 48000.0, Quality::max } };

    for (const auto& row : table)
    {
        const auto loop = makeDrumLoop (row.rate, 9.0, 0.25f);
        const auto render = [&] (bool compared)
        {
            VantrelAudioProcessor processor;
            processor.setParamValue ("attack", 6.0f);
            processor.setQuality (row.quality);
            processor.setCompared (compared);
            auto output = renderProcessor (processor, loop, row.rate);
            return std::pair (std::move (output), processor.getLatencySamples());
        };

        const auto lastThreeSeconds = loop.getNumSamples() - (int) (3.0 * row.rate);
        const auto [shapedOutput, latency] = render (false);
        const auto comparedOutput = render (true).first;
        const auto shaped = weightedMeanSquare (shapedOutput, row.rate, lastThreeSeconds);
        const auto compared = weightedMeanSquare (comparedOutput, row.rate, lastThreeSeconds);
        const auto dry = weightedMeanSquare (loop, row.rate, lastThreeSeconds);
        const auto what = juce::String (row.rate) + " Hz, quality " + juce::String ((int) row.quality);
        EXPECT_NEAR (10.0 * std::log10 (compared / shaped), 0.0, 0.5) << what;
        // The shaping itself moved the loudness, or the match would have nothing to prove.
        EXPECT_GT (10.0 * std::log10 (shaped / dry), 1.0) << what;

        double product = 0.0, dryEnergy = 0.0, outputEnergy = 0.0;
        for (int ch = 0; ch < 2; ++ch)
            for (auto i = loop.getNumSamples() - (int) (0.05 * row.rate); i < loop.getNumSamples(); ++i)
            {
                const auto d = (double) loop.getSample (ch, i - latency), y = (double) comparedOutput.getSample (ch, i);
                product += d * y;
                dryEnergy += d * d;
                outputEnergy += y * y;
            }
        const auto gain = product / dryEnergy;
        EXPECT_LT ((outputEnergy - gain * product) / outputEnergy, 1e-4) << what; // the residual after the best gain
    }
}

// The output meter follows what plays, compared, block by block: each block's own peak, or
// the level before it decayed, the larger. The shaped output's peaks, louder at attack +12 dB,
// would lift it above that.
TEST (Compare, TheOutputMeterShowsWhatIsHeard)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 480;
    const auto loop = makeDrumLoop (rate, 6.0, 0.25f);
    VantrelAudioProcessor processor;
    processor.setParamValue ("attack", 12.0f);
    processor.setCompared (true);
    processor.prepareToPlay (rate, blockSize);

    const auto decay = (float) std::exp (-(blockSize / rate) / 0.075);
    auto expected = 0.0f, largestMiss = 0.0f;
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start + blockSize <= loop.getNumSamples(); start += blockSize)
    {
        block.copyFrom (0, 0, loop, 0, start, blockSize);
        block.copyFrom (1, 0, loop, 1, start, blockSize);
        processor.processBlock (block, midi);
        expected = std::max (expected * decay, MeterLevels::positionOf (block.getMagnitude (0, 0, blockSize)));
        largestMiss = std::max (largestMiss, std::abs (processor.getMeterLevels().outputLevelLeft.load() - expected));
    }
    EXPECT_LT (largestMiss, 1e-5f);
}

// Monitoring alone: Compare moves no parameter, leaves the host's state as it was and adds
// nothing to undo; with an editor shown and Compare off the output is the shaped output
// bit for bit; closing the editor ends Compare.
TEST (Compare, IsNeitherStateNorUndoAndLeavesTheOutputWhenOff)
{
    const auto loop = makeDrumLoop (48000.0, 2.0, 0.25f);
    VantrelAudioProcessor plain, shown;
    const auto expected = renderProcessor (plain, loop, 48000.0);

    juce::MemoryBlock before, after;
    shown.getStateInformation (before);
    shown.setEditorShown (true);
    const auto output = renderProcessor (shown, loop, 48000.0, [&] (int block)
    {
        shown.setCompared (block % 7 == 3);
        shown.setCompared (false);
    });
    shown.getStateInformation (after);

    EXPECT_EQ (maxAbsDifference (output, expected), 0.0);
    EXPECT_EQ (before, after);
    EXPECT_FALSE (shown.canUndo());
    EXPECT_FALSE (shown.isCurrentPresetModified());

    shown.setCompared (true);
    shown.setEditorShown (false);
    EXPECT_FALSE (shown.isCompared());
}
} // namespace
} // namespace vantrel::testing
