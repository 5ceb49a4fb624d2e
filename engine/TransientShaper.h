#pragma once

#include "KernelBlock.h"
#include "LinearSmoother.h"
#include "LiveFrames.h"
#include "Oversampling.h"
#include "ShaperTargets.h"

#include <atomic>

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
//
// Oversampled (ShaperTargets::oversampling), the detectors and the shaping up to the clip
// run at the internal rate, where what they add above the host's Nyquist frequency has
// room; mix, output gain, power and listening stay at the host's rate, on the input
// delayed by the resampling's latency. A change between the two warms the new path up
// unheard, then crossfades; one between two internal rates passes through the host's.
class TransientShaper
{
public:
    static constexpr int maxChannels = 2;
    static constexpr int numSmoothedValues = 12;
    static constexpr double liveFrameSeconds = 0.002;
    static constexpr double switchWarmUpSeconds = 0.01;
    static constexpr double switchCrossfadeSeconds = 0.02;
    // Host samples per piece while oversampling, which bounds the internal rate's arrays.
    static constexpr int maximumOversampledPiece = 512;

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
    int getLatencySamples (Oversampling oversampling) const noexcept;

    // The gain stage's instruction set; AVX2 where the CPU has it. False when the
    // requested one is not available here.
    bool useInstructionSet (InstructionSet set) noexcept;
    static bool isAvailable (InstructionSet set) noexcept;

private:
    // Where a smoothed value acts: in the shaping, which runs at the internal rate while
    // oversampling; in the mix and gains after it; or as the weight of a listened signal.
    enum class Role { shaping, mixing, listening };

    // One row per smoothed value: its smoother, the target that drives it, the
    // control the kernel reads it from, its ramp length, and its role. Reset, targets
    // and stepping all go through this table.
    struct SmoothedValue
    {
        LinearSmoother TransientShaper::* smoother;
        float ShaperTargets::* target;
        KernelBlock::Control KernelBlock::* control;
        double rampSeconds;
        Role role;
    };
    static const std::array<SmoothedValue, numSmoothedValues> smoothedValues;

    // The filters and envelope followers of one rate, and their coefficients.
    struct Detectors
    {
        std::array<Biquad, maxChannels> lowBand {}, highBand {};
        std::array<EnvelopeState, maxChannels> envelopes {};
        std::array<ModeProfile, 3> profiles {};
    };

    enum Path { hostRate, oversampled, numPaths };

    // A set of scratch arrays of one rate, each `capacity` floats.
    struct Scratch
    {
        float* base = nullptr;
        int capacity = 0;
        float* array (int index) const noexcept { return base + (size_t) index * (size_t) capacity; }
    };

    using Channels = std::array<float*, maxChannels>;

    // Ramps the smoothed values towards the targets (setTarget) or jumps them there (setCurrentAndTarget).
    using SmootherUpdate = void (LinearSmoother::*) (float) noexcept;
    void setTargets (const ShaperTargets& targets, SmootherUpdate update) noexcept;
    void prepareDetectors (Detectors& detectors, double rate) noexcept;
    void processPiece (float* const* channels, int numChannels, int offset, int numSamples) noexcept;
    void fillControls (KernelBlock& block, int numSamples) noexcept;
    void processAtHostRate (KernelBlock block, const Channels& channels, int numChannels, int numSamples, bool report) noexcept;
    void processOversampled (KernelBlock block, const Channels& input, const Channels& output, int numChannels,
                             int numSamples, bool report) noexcept;
    void fillOversampledControls (const KernelBlock& block, KernelBlock& high, int numSamples) noexcept;
    void resampleUp (const Channels& input, int numChannels, int numSamples) noexcept;
    void delayEnvelopes (const KernelBlock& high, KernelBlock& block) noexcept;
    void keepBandEdge (const KernelBlock& high, KernelBlock& block) noexcept;
    void addResampledDown (const KernelBlock& high, KernelBlock& block) noexcept;
    void blendPaths (float* const* channels, int numChannels, int offset, const Channels& oversampledOutput, int numSamples) noexcept;
    void setFlagsFromControls (KernelBlock& block, Path path) const noexcept;
    // The chunk's length and channels, and its arrays in `space`.
    static void useScratch (KernelBlock& block, const Scratch& space, int numChannels, int numSamples) noexcept;
    void runDetectors (Detectors& detectors, const Scratch& space, const std::array<const float*, maxChannels>& input,
                       int numChannels, int numSamples) noexcept;
    static void recoverNonFiniteState (Detectors& detectors, int numChannels) noexcept;
    void report (const KernelBlock& block) noexcept;
    void collectFrames (const KernelBlock& block) noexcept;
    void finishFrame (const KernelBlock& block, int lastSample) noexcept;

    // The switch between the paths: which one runs, and when the other starts.
    bool runs (Path path) const noexcept;
    bool isOversampledHeard() const noexcept { return pathWeight.getTarget() == 1.0f; }
    void followQuality() noexcept;
    bool oversampledWanted() const noexcept { return wantOversampled && inUse == wantedResampling; }
    void useResampling (int index) noexcept;
    void advanceSwitch (int numSamples) noexcept;
    void startPath (Path path) noexcept;

    double currentSampleRate = 44100.0;
    std::array<Detectors, numPaths> detectors {};

    LinearSmoother attackSmoothed, sustainSmoothed, sensitivitySmoothed, punchSmoothed,
                   clipSmoothed, mixSmoothed, outputGainSmoothed, powerSmoothed,
                   listenOutputSmoothed, listenDeltaSmoothed, listenTransientSmoothed, listenSustainSmoothed;

    int mode = 0, focus = 0;
    Peaks peaks;
    ShaperKernel kernel = shapeBlockBaseline;
    FrameSummer summer = sumFrameBaseline;

    int pieceCapacity = 0;
    std::vector<float> scratch;
    std::array<Scratch, numPaths> spaces {};

    // An oversampled quality's resamplers, and the delays that keep the host's rate in step.
    struct Resampling
    {
        OversamplingPlan plan;
        std::atomic<int> latency { 0 };
        std::array<Upsampler, maxChannels> upsamplers;
        // The shaped signal's, then, while listening, each shaped portion's, then the input's.
        std::array<std::array<Downsampler, maxChannels>, 4> downsamplers;
        std::array<std::vector<float>, maxChannels> dryDelays;
        // Per channel, the fast and the slow envelope at the host's rate.
        std::array<std::array<std::vector<float>, 2>, maxChannels> envelopeDelays;
        int envelopePhase = 0, envelopeDelay = 0;
    };
    // HQ's and Max's; the oversampled path runs one of them, `inUse`, and shares its scratch.
    std::array<Resampling, 2> resamplings;
    int inUse = 0, wantedResampling = 0;
    int oversampledPiece = 0; // host samples
    Resampling& resampling() noexcept { return resamplings[(size_t) inUse]; }
    Convolver convolve = convolveBaseline;
    bool portionsRunning = false;
    // The shaping controls where the last oversampled piece ended, to interpolate from.
    std::array<float, numSmoothedValues> lastShapingValues {};

    bool wantOversampled = false;
    LinearSmoother pathWeight; // 1 where the oversampled path is heard
    int warmUpLength = 0, warmUpRemaining = 0;
    bool fresh = true; // nothing processed since the last reset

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
