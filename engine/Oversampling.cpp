#include "Oversampling.h"

#include <algorithm>
#include <cmath>

namespace vantrel
{
namespace
{
constexpr double audioBand = 20000.0;
constexpr double widestPassEdge = 0.4535; // of the host's rate: 20 kHz at 44.1 kHz
constexpr double stopbandDb = 110.0;
constexpr int padding = 16; // floats a convolution may read or write past its samples

// Transition width over the stage's output rate: the outermost stage's lies about the
// host's Nyquist frequency; an inner stage's lies between all the outermost passes and
// the first frequency that would fold onto it.
double transitionWidth (int stage, double passEdge) noexcept
{
    const auto stopEdge = 1.0 - passEdge;
    if (stage == 0)
        return (stopEdge - passEdge) / 2.0;
    const auto inputRate = std::ldexp (1.0, stage); // in host rates
    return (inputRate - 2.0 * stopEdge) / (2.0 * inputRate);
}

// Kaiser's estimate of the length for the attenuation, as 4K - 1 taps.
int halfLengthFor (int stage, double passEdge) noexcept
{
    const auto length = (stopbandDb - 7.95) / (14.36 * transitionWidth (stage, passEdge)) + 1.0;
    return (int) std::ceil ((length + 1.0) / 4.0);
}

int delayOf (int halfLength) noexcept { return 2 * halfLength - 1; }

void shiftHistory (std::vector<float>& buffer, int history, int added) noexcept
{
    std::copy (buffer.begin() + added, buffer.begin() + added + history, buffer.begin());
}
} // namespace

OversamplingPlan planOversampling (double sampleRate, double minimumInternalRate) noexcept
{
    OversamplingPlan plan;
    plan.passEdge = std::min (widestPassEdge, audioBand / sampleRate);
    while (sampleRate * plan.factor < minimumInternalRate * (1.0 - 1.0e-9) && plan.numStages < OversamplingPlan::maxStages)
    {
        plan.halfLengths[(size_t) plan.numStages] = halfLengthFor (plan.numStages, plan.passEdge);
        plan.factor *= 2;
        ++plan.numStages;
    }

    // From the innermost stage out: each adds its filters' delay, up and down, at its own rate.
    // Where that is odd, decimation keeps the odd samples, so that the delay stays whole.
    int delay = 0;
    for (int stage = plan.numStages; --stage >= 0;)
    {
        const auto total = 2 * delayOf (plan.halfLengths[(size_t) stage]) + delay;
        plan.decimationPhases[(size_t) stage] = total & 1;
        delay = total / 2;
    }
    plan.latency = delay;

    for (int stage = 0; stage < plan.numStages; ++stage)
        plan.upsamplingDelay += delayOf (plan.halfLengths[(size_t) stage]) << (plan.numStages - 1 - stage);
    return plan;
}

std::vector<float> halfBandTaps (int halfLength)
{
    constexpr double pi = 3.14159265358979323846;
    const auto beta = 0.1102 * (stopbandDb - 8.7);
    const auto delay = delayOf (halfLength);

    std::vector<double> taps;
    double sum = 0.0;
    for (int q = 0; q < 2 * halfLength; ++q)
    {
        const auto n = 2 * q - delay;
        const auto position = (double) n / delay;
        const auto window = std::cyl_bessel_i (0.0, beta * std::sqrt (1.0 - position * position)) / std::cyl_bessel_i (0.0, beta);
        taps.push_back (std::sin (pi * n / 2.0) / (pi * n) * window);
        sum += taps.back();
    }

    // With the centre's 0.5, exactly unity at DC.
    std::vector<float> normalised;
    for (const auto tap : taps)
        normalised.push_back ((float) (tap * 0.5 / sum));
    return normalised;
}

//==============================================================================
void Upsampler::prepare (const OversamplingPlan& plan, int maximumInput)
{
    stages.assign ((size_t) plan.numStages, {});
    for (int s = 0; s < plan.numStages; ++s)
    {
        auto& stage = stages[(size_t) s];
        stage.halfLength = plan.halfLengths[(size_t) s];
        stage.taps = halfBandTaps (stage.halfLength);
        for (auto& tap : stage.taps)
            tap *= 2.0f; // every other input sample is a zero
        const auto input = maximumInput << s;
        stage.history.assign ((size_t) (delayOf (stage.halfLength) + input + padding), 0.0f);
        stage.filtered.assign ((size_t) (input + padding), 0.0f);
    }
}

void Upsampler::reset() noexcept
{
    for (auto& stage : stages)
        std::fill (stage.history.begin(), stage.history.end(), 0.0f);
}

// Even outputs are the filter's; odd ones fall on its centre tap, a plain delay.
void Upsampler::processStage (Stage& stage, int numInput, float* output, Convolver convolve) noexcept
{
    // Locals throughout: the stores could alias the stage as far as the compiler knows.
    const auto history = delayOf (stage.halfLength);
    const auto* const delayed = stage.history.data() + stage.halfLength;
    const auto* const filtered = stage.filtered.data();
    convolve (stage.history.data(), stage.taps.data(), (int) stage.taps.size(), stage.filtered.data(), numInput);

    for (int m = 0; m < numInput; ++m)
    {
        output[2 * m] = filtered[m];
        output[2 * m + 1] = delayed[m];
    }
    shiftHistory (stage.history, history, numInput);
}

void Upsampler::process (const float* input, int numInput, float* output, Convolver convolve) noexcept
{
    if (stages.empty())
    {
        std::copy (input, input + numInput, output);
        return;
    }

    std::copy (input, input + numInput, stages[0].history.begin() + delayOf (stages[0].halfLength));
    for (size_t s = 0; s < stages.size(); ++s)
    {
        const auto isLast = s + 1 == stages.size();
        auto* destination = isLast ? output : stages[s + 1].history.data() + delayOf (stages[s + 1].halfLength);
        processStage (stages[s], numInput << s, destination, convolve);
    }
}

//==============================================================================
void Downsampler::prepare (const OversamplingPlan& plan, int maximumOutput)
{
    stages.assign ((size_t) plan.numStages, {});
    for (int s = 0; s < plan.numStages; ++s)
    {
        auto& stage = stages[(size_t) s];
        stage.halfLength = plan.halfLengths[(size_t) s];
        stage.phase = plan.decimationPhases[(size_t) s];
        stage.taps = halfBandTaps (stage.halfLength);
        // The centre tap reads the other phase K samples back, or K - 1 for the odd phase.
        stage.centreHistory = stage.halfLength - stage.phase;
        const auto output = maximumOutput << s;
        stage.filteredStream.assign ((size_t) (delayOf (stage.halfLength) + output + padding), 0.0f);
        stage.centreStream.assign ((size_t) (stage.centreHistory + output + padding), 0.0f);
    }
    between.assign (plan.numStages > 1 ? (size_t) ((maximumOutput << (plan.numStages - 1)) + padding) : 0, 0.0f);
}

void Downsampler::reset() noexcept
{
    for (auto& stage : stages)
    {
        std::fill (stage.filteredStream.begin(), stage.filteredStream.end(), 0.0f);
        std::fill (stage.centreStream.begin(), stage.centreStream.end(), 0.0f);
    }
}

void Downsampler::processStage (Stage& stage, const float* input, int numOutput, float* output, Convolver convolve) noexcept
{
    // Locals throughout: the stores could alias the stage as far as the compiler knows.
    const auto history = delayOf (stage.halfLength);
    auto* const filtered = stage.filteredStream.data();
    auto* const centre = stage.centreStream.data();
    auto* const filteredInput = filtered + history;
    auto* const centreInput = centre + stage.centreHistory;
    const auto* const kept = input + stage.phase;
    const auto* const other = input + 1 - stage.phase;
    for (int m = 0; m < numOutput; ++m)
    {
        filteredInput[m] = kept[2 * m];
        centreInput[m] = other[2 * m];
    }

    convolve (filtered, stage.taps.data(), (int) stage.taps.size(), output, numOutput);
    for (int m = 0; m < numOutput; ++m)
        output[m] += 0.5f * centre[m];

    shiftHistory (stage.filteredStream, history, numOutput);
    shiftHistory (stage.centreStream, stage.centreHistory, numOutput);
}

// From the innermost stage out, each through the one buffer between them: a stage has
// read all of its input before it writes its shorter output.
void Downsampler::process (const float* input, int numOutput, float* output, Convolver convolve) noexcept
{
    if (stages.empty())
    {
        std::copy (input, input + numOutput, output);
        return;
    }

    for (auto s = (int) stages.size(); --s >= 0;)
    {
        auto* destination = s == 0 ? output : between.data();
        processStage (stages[(size_t) s], input, numOutput << s, destination, convolve);
        input = between.data();
    }
}
} // namespace vantrel
