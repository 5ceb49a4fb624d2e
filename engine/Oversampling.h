#pragma once

#include "KernelBlock.h"

#include <array>
#include <vector>

// Oversampling by cascaded 2x stages of linear-phase FIR half-band filters. Linear phase
// delays every frequency alike, so the oversampled signal lines up with a plain delay of
// the input, and mixing the two cancels nothing.
//
// The outermost stage passes the audio band, to 20 kHz but at most 0.4535 of the host's
// rate (20 kHz at 44.1 kHz), and stops from the band's mirror about the host's Nyquist
// frequency; the inner stages pass all of that and stop only what would fold back onto
// it. Each is a Kaiser-windowed sinc.
namespace vantrel
{
struct OversamplingPlan
{
    static constexpr int maxStages = 5;

    int factor = 1;      // 1 to 32
    int numStages = 0;   // log2 (factor)
    int latency = 0;     // host samples from the input to the decimated output
    int upsamplingDelay = 0; // internal-rate samples from the input to the upsampled signal
    double passEdge = 0.0;   // the outermost stage's, as a fraction of the host's rate
    // Per stage, outermost first: the half-band's half length K (its 2K - 1 taps either side
    // of the centre, every other one zero) and which of each output pair decimation keeps.
    std::array<int, maxStages> halfLengths {};
    std::array<int, maxStages> decimationPhases {};
};

// The least internal rates of HQ and of Max.
inline constexpr double hqInternalRate = 176400.0;
inline constexpr double maxInternalRate = 705600.0;

// The internal rate is at least minimumInternalRate; rates at or above it need none.
OversamplingPlan planOversampling (double sampleRate, double minimumInternalRate) noexcept;

// The 2K non-zero taps of a stage's half-band, the centre's 0.5 aside, in time order.
std::vector<float> halfBandTaps (int halfLength);

// Samples on one channel from the host's rate to plan.factor times it. prepare allocates;
// process and reset never do.
class Upsampler
{
public:
    void prepare (const OversamplingPlan& plan, int maximumInput);
    void reset() noexcept;
    // numInput samples in; numInput * factor out.
    void process (const float* input, int numInput, float* output, Convolver convolve) noexcept;

private:
    // Its input after the 2K - 1 samples before it; the stage before writes there directly.
    struct Stage
    {
        std::vector<float> taps, history, filtered;
        int halfLength = 0;
    };
    static void processStage (Stage& stage, int numInput, float* output, Convolver convolve) noexcept;

    std::vector<Stage> stages;
};

// Samples on one channel from plan.factor times the host's rate back to it.
class Downsampler
{
public:
    void prepare (const OversamplingPlan& plan, int maximumOutput);
    void reset() noexcept;
    // numOutput * factor samples in; numOutput out.
    void process (const float* input, int numOutput, float* output, Convolver convolve) noexcept;

private:
    // The kept phase's filtered stream, and the other phase's, which only the centre tap reads.
    struct Stage
    {
        std::vector<float> taps, filteredStream, centreStream;
        int halfLength = 0, phase = 0, centreHistory = 0;
    };
    static void processStage (Stage& stage, const float* input, int numOutput, float* output, Convolver convolve) noexcept;

    std::vector<Stage> stages;
    std::vector<float> between; // the stages' outputs but the last
};
} // namespace vantrel
