#pragma once

#include "DetectorBank.h"
#include "KernelBlock.h"
#include "LinearSmoother.h"
#include "LiveFrameCollector.h"
#include "OversampledPath.h"
#include "PathSwitch.h"
#include "ShaperScratch.h"
#include "ShaperTargets.h"
#include "StereoSwitch.h"

#include <array>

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
// Oversampled (ShaperTargets::oversampling), the shaping runs in the OversampledPath; the
// PathSwitch warms a new path up unheard, then crossfades, and a change between two internal
// rates passes through the host's. The shaper keeps the controls, the host-rate path and the
// peaks, and feeds what is heard to the LiveFrameCollector.
//
// A pair is shaped each channel by its own detectors, both by one linked detection, or as mid
// and side with only one of them shaped (ShaperTargets::stereo); the StereoSwitch fades the
// shaping out and back in around a change. One channel is always shaped on its own.
class TransientShaper
{
public:
    static constexpr int maxChannels = maxShaperChannels;

    enum class InstructionSet { baseline, avx2 };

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
    // Every LiveFrameCollector::frameSeconds of audio processed, one frame; the consumer may be any one thread.
    LiveFrameQueue& getLiveFrames() noexcept { return liveFrames.getFrames(); }
    double getSampleRate() const noexcept { return currentSampleRate; }
    // At the prepared rate: what the oversampled path delays its output by, in samples; the
    // host-rate path delays it by none.
    int getLatencySamples (Oversampling oversampling) const noexcept { return oversampledPath.getLatencySamples (oversampling); }

    // The gain stage's instruction set; AVX2 where the CPU has it. False when the
    // requested one is not available here.
    bool useInstructionSet (InstructionSet set) noexcept;
    static bool isAvailable (InstructionSet set) noexcept;

private:
    using Path = PathSwitch::Path;

    // Ramps the smoothed values towards the targets (setTarget) or jumps them there (setCurrentAndTarget).
    using SmootherUpdate = void (LinearSmoother::*) (float) noexcept;
    void setTargets (const ShaperTargets& targets, SmootherUpdate update) noexcept;
    ControlValues currentControls() const noexcept;
    void followQuality() noexcept;
    void followStereo (int numChannels, Stereo wanted) noexcept;
    void startPath (Path path) noexcept;
    void processPiece (float* const* channels, int numChannels, int offset, int numSamples) noexcept;
    void fillControls (KernelBlock& block, int numSamples) noexcept;
    void processAtHostRate (KernelBlock block, const ShaperChannels& channels, int numChannels, int numSamples,
                            const StereoPiece& stereo, bool report) noexcept;
    void shapeInStages (KernelBlock& block, const ShaperChannels& channels, const StereoPiece& stereo) noexcept;
    void report (const KernelBlock& block) noexcept;

    double currentSampleRate = 44100.0;
    // Indexed by ShaperControl.
    std::array<LinearSmoother, numShaperControls> smoothers;
    int mode = 0, focus = 0;
    Peaks peaks;
    ShaperKernel kernel = shapeBlockBaseline;

    int pieceCapacity = 0;
    Scratch scratch; // at the host's rate
    DetectorBank detectors; // at the host's rate
    OversampledPath oversampledPath;
    PathSwitch pathSwitch;
    StereoSwitch stereoSwitch;
    LiveFrameCollector liveFrames;
};
} // namespace vantrel
