#pragma once

#include "KernelBlock.h"
#include "LinearSmoother.h"
#include "LiveFrames.h"
#include "ShaperTargets.h"

#include <array>
#include <vector>

namespace vantrel
{
// The transient shaper's signal path, for one or two channels.
// prepare() runs wherever the host prepares and allocates; process() runs on the
// audio thread and never allocates, locks or waits.
//
// Each block runs in two parts: a sequential pass through the filters and the
// envelope followers (both channels side by side in one vector), then the gain
// stage's vector loops for the gains, punch, clip, mix and power, in a kernel
// chosen for the CPU's instruction set.
class TransientShaper
{
public:
    static constexpr int maxChannels = 2;
    static constexpr int numSmoothedValues = 12;
    static constexpr double liveFrameSeconds = 0.002;

    enum class InstructionSet { baseline, avx2 };

    struct ModeProfile
    {
        float fastAttackCoeff = 0.0f, fastReleaseCoeff = 0.0f;
        float slowAttackCoeff = 0.0f, slowReleaseCoeff = 0.0f;
        float sensitivityScale = 1.0f;
    };

    struct EnvelopeState { float fast = 0.0f, slow = 0.0f; };

    // A biquad in transposed direct form II: coefficients b0 b1 b2 a1 a2 (a0 = 1).
    struct Biquad
    {
        std::array<float, 5> coefficients {};
        float s1 = 0.0f, s2 = 0.0f;
    };

    struct Peaks { std::array<float, maxChannels> input {}, output {}; };

    TransientShaper();

    // Recomputes filters and profiles for the rate, clears the filter and envelope
    // state and jumps every smoothed value to `initial`. Blocks may exceed
    // maximumBlockSize; they are processed in pieces of that size.
    void prepare (double sampleRate, int maximumBlockSize, const ShaperTargets& initial);

    // Forgets the signal so far, as a freshly prepared shaper: clears the filter and
    // envelope state and jumps every smoothed value to `current`. Never allocates.
    void reset (const ShaperTargets& current) noexcept;

    // Processes numSamples samples of each channel in place and records their peaks.
    void process (float* const* channels, int numChannels, int numSamples, const ShaperTargets& targets) noexcept;

    const Peaks& getPeaks() const noexcept { return peaks; }
    // Every liveFrameSeconds of audio processed, one frame; the consumer may be any one thread.
    LiveFrameQueue& getLiveFrames() noexcept { return liveFrames; }
    double getSampleRate() const noexcept { return currentSampleRate; }
    // At the prepared rate: what the oversampled path delays its output by, in samples; the
    // host-rate path delays it by none.
    int getLatencySamples (bool oversampled) const noexcept;

    // The gain stage's instruction set; AVX2 where the CPU has it. False when the
    // requested one is not available here.
    bool useInstructionSet (InstructionSet set) noexcept;
    static bool isAvailable (InstructionSet set) noexcept;

private:
    // One row per smoothed value: its smoother, the target that drives it, the
    // control the kernel reads it from, its ramp length, and whether it weighs what is
    // heard. Reset, targets and stepping all go through this table.
    struct SmoothedValue
    {
        LinearSmoother TransientShaper::* smoother;
        float ShaperTargets::* target;
        KernelBlock::Control KernelBlock::* control;
        double rampSeconds;
        bool listenWeight;
    };
    static const std::array<SmoothedValue, numSmoothedValues> smoothedValues;

    // Ramps the smoothed values towards the targets (setTarget) or jumps them there (setCurrentAndTarget).
    using SmootherUpdate = void (LinearSmoother::*) (float) noexcept;
    void setTargets (const ShaperTargets& targets, SmootherUpdate update) noexcept;
    void processPiece (float* const* channels, int numChannels, int offset, int numSamples) noexcept;
    void fillControls (KernelBlock& block, int numSamples) noexcept;
    void runDetectors (const std::array<const float*, maxChannels>& input, int numChannels, int numSamples) noexcept;
    void recoverNonFiniteState (int numChannels) noexcept;
    void collectFrames (const KernelBlock& block) noexcept;
    void finishFrame (const KernelBlock& block, int lastSample) noexcept;
    float* scratchArray (int index) noexcept;

    double currentSampleRate = 44100.0;
    std::array<Biquad, maxChannels> lowBandFilters {}, highBandFilters {};
    std::array<EnvelopeState, maxChannels> envelopeStates {};
    std::array<ModeProfile, 3> modeProfiles {};

    LinearSmoother attackSmoothed, sustainSmoothed, sensitivitySmoothed, punchSmoothed,
                   clipSmoothed, mixSmoothed, outputGainSmoothed, powerSmoothed,
                   listenOutputSmoothed, listenDeltaSmoothed, listenTransientSmoothed, listenSustainSmoothed;

    int mode = 0, focus = 0;
    Peaks peaks;
    ShaperKernel kernel = shapeBlockBaseline;
    FrameSummer summer = sumFrameBaseline;

    int pieceCapacity = 0;
    std::vector<float> scratch;

    // The frame being summed: its length, how far it has come, and its sums so far.
    struct FrameAccumulator
    {
        float inputPeak = 0.0f, outputPeak = 0.0f, amountSum = 0.0f, amountPeak = 0.0f;
        int amountCount = 0;
    };
    int frameLength = 1, frameFill = 0;
    FrameAccumulator pendingFrame;
    bool onsetArmed = true;
    LiveFrameQueue liveFrames;
};
} // namespace vantrel
