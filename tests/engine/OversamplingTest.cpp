/*
 * Checks the half-band resampling between the host's rate and a higher internal one, from the plan
 * down to the samples that come back. planOversampling turns the two rates into a factor, a
 * latency and the filter lengths, and each test starts from such a plan. gainOf measures a single
 * filter by summing the response of its taps. roundTrip prepares an Upsampler and a Downsampler,
 * feeds one into the other and returns a signal to hold against the input shifted by the plan's
 * latency.
 */
#include "engine/Oversampling.h"
#include "engine/TransientShaper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numeric>

namespace vantrel
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr std::array<double, 2> internalRates { hqInternalRate, maxInternalRate };

Convolver convolverFor (TransientShaper::InstructionSet set)
{
    return set == TransientShaper::InstructionSet::avx2 ? convolveAvx2 : convolveBaseline;
}

std::vector<TransientShaper::InstructionSet> availableSets()
{
    std::vector<TransientShaper::InstructionSet> sets { TransientShaper::InstructionSet::baseline };
    if (TransientShaper::isAvailable (TransientShaper::InstructionSet::avx2))
        sets.push_back (TransientShaper::InstructionSet::avx2);
    return sets;
}

// The half-band's gain at a frequency given as a fraction of its own rate.
double gainOf (const std::vector<float>& taps, double frequency)
{
    // The vector holds just the outer taps, which sit at even positions, and the centre tap of 0.5
    // is added apart. Four taps stand at 0, 2, 4 and 6, so the centre is at 3, the size less one.
    const auto delay = (int) taps.size() - 1;
    std::complex<double> sum = 0.5 * std::polar (1.0, -2.0 * pi * frequency * delay);
    for (size_t q = 0; q < taps.size(); ++q)
        sum += (double) taps[q] * std::polar (1.0, -2.0 * pi * frequency * (double) (2 * q));
    return std::abs (sum);
}

// Through the samplers up and down with nothing between, in blocks of the given sizes.
std::vector<float> roundTrip (const OversamplingPlan& plan, const std::vector<float>& input, const std::vector<int>& blockSizes,
                              Convolver convolve)
{
    const auto largest = *std::max_element (blockSizes.begin(), blockSizes.end());
    Upsampler up;
    Downsampler down;
    up.prepare (plan, largest);
    down.prepare (plan, largest);

    std::vector<float> high ((size_t) (largest * plan.factor + 16)), output (input.size() + 16);
    size_t start = 0;
    for (size_t block = 0; start < input.size(); ++block)
    {
        // The sizes are used in turn and the last block is cut to what is left: 8192 samples in
        // blocks of 512, 1, 37 and 200 end with one of 142. The same two samplers serve all
        // blocks, since their history has to carry over the joins.
        const auto n = (int) std::min ((size_t) blockSizes[block % blockSizes.size()], input.size() - start);
        up.process (input.data() + start, n, high.data(), convolve);
        down.process (high.data(), n, output.data() + start, convolve);
        start += (size_t) n;
    }
    output.resize (input.size());
    return output;
}
} // namespace

TEST (Oversampling, EachRateRunsAtLeastAtTheInternalRateWithAWholeLatency)
{
    struct Case { double rate; int hqFactor, maxFactor; };
    for (const auto& c : { Case { 22050.0, 8, 32 }, Case { 44100.0, 4, 16 }, Case { 48000.0, 4, 16 }, Case { 88200.0, 2, 8 },
                           Case { 96000.0, 2, 8 }, Case { 176400.0, 1, 4 }, Case { 192000.0, 1, 4 }, Case { 705600.0, 1, 1 } })
        for (const auto& [internalRate, factor] : { std::pair (hqInternalRate, c.hqFactor), std::pair (maxInternalRate, c.maxFactor) })
        {
            const auto plan = planOversampling (c.rate, internalRate);
            EXPECT_EQ (plan.factor, factor) << c.rate << " to " << internalRate;
            EXPECT_EQ (plan.latency > 0, factor > 1) << c.rate << " to " << internalRate;
        }
}

// The outermost stage holds the audio band within 0.001 dB and stops its mirror about the
// host's Nyquist frequency by 100 dB; the inner ones stop all that would fold onto that.
TEST (Oversampling, EveryStagePassesTheBandFlatAndStopsWhatWouldFoldOntoIt)
{
    for (const auto internalRate : internalRates)
        for (const auto rate : { 22050.0, 44100.0, 96000.0, 192000.0 })
        {
            const auto plan = planOversampling (rate, internalRate);
            // The edge is a fraction of the host rate. At 96 kHz the 20 kHz limit rules, while at
            // 44.1 kHz 0.4535 of the rate is 19999.35 Hz and just undercuts it.
            EXPECT_NEAR (plan.passEdge * rate, std::min (20000.0, 0.4535 * rate), 1.0);
            for (int stage = 0; stage < plan.numStages; ++stage)
            {
                const auto taps = halfBandTaps (plan.halfLengths[(size_t) stage]);
                const auto outputRate = std::ldexp (2.0, stage); // in host rates
                const auto stopEdge = 1.0 - plan.passEdge;
                // An inner stage must pass everything up to stopEdge, since the outermost filter's
                // transition reaches that far. At 96 kHz passEdge is 0.2083 and stopEdge 0.7917:
                // stage 0 passes to 0.104 and stops from 0.396 of its output rate, stage 1 passes
                // to 0.198 and stops from 0.302.
                const auto passEnd = (stage == 0 ? plan.passEdge : stopEdge) / outputRate;
                const auto stopStart = (stage == 0 ? stopEdge : outputRate / 2.0 - stopEdge) / outputRate;

                double worstPass = 0.0, worstStop = 0.0;
                for (int k = 0; k <= 2000; ++k)
                {
                    worstPass = std::max (worstPass, std::abs (20.0 * std::log10 (gainOf (taps, passEnd * k / 2000.0))));
                    worstStop = std::max (worstStop, gainOf (taps, stopStart + (0.5 - stopStart) * k / 2000.0));
                }
                EXPECT_LT (worstPass, 0.001) << rate << " to " << internalRate << " stage " << stage;
                EXPECT_LT (20.0 * std::log10 (worstStop), -100.0) << rate << " to " << internalRate << " stage " << stage;
            }
        }
}

// In the band, the round trip is the input delayed by the latency, for any split into blocks.
TEST (Oversampling, UpAndDownIsTheInputDelayedByTheLatency)
{
    for (const auto set : availableSets())
        for (const auto internalRate : internalRates)
            for (const auto rate : { 44100.0, 48000.0, 96000.0, 22050.0, 192000.0 })
            {
                const auto plan = planOversampling (rate, internalRate);
                std::vector<float> input (8192);
                // At 22.05 kHz the 15 kHz tone lies above Nyquist and lands at 7.05 kHz, still
                // inside the pass band of about 10 kHz.
                for (size_t i = 0; i < input.size(); ++i)
                    input[i] = (float) (0.5 * std::sin (2.0 * pi * 1000.0 * (double) i / rate)
                                      + 0.3 * std::sin (2.0 * pi * 15000.0 * (double) i / rate + 1.0));

                const auto output = roundTrip (plan, input, { 512, 1, 37, 200 }, convolverFor (set));
                double worst = 0.0;
                // The first 2000 samples are left out: the filters are still filling at the start,
                // and i less the latency must not go below zero.
                for (size_t i = 2000; i < input.size(); ++i)
                    worst = std::max (worst, (double) std::abs (output[i] - input[i - (size_t) plan.latency]));
                EXPECT_LT (worst, 1.0e-4) << rate << " to " << internalRate;
            }
}

TEST (Oversampling, AtTheInternalRateNothingIsResampledOrDelayed)
{
    const std::vector<float> input { 1.0f, -0.5f, 0.25f, 0.0f, 3.0f };
    EXPECT_EQ (roundTrip (planOversampling (192000.0, hqInternalRate), input, { 2 }, convolveBaseline), input);
    EXPECT_EQ (roundTrip (planOversampling (705600.0, maxInternalRate), input, { 2 }, convolveBaseline), input);
}
} // namespace vantrel
