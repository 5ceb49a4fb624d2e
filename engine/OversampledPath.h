#pragma once

#include "DetectorBank.h"
#include "KernelBlock.h"
#include "Oversampling.h"
#include "ShaperScratch.h"
#include "ShaperTargets.h"
#include "StereoSwitch.h"

#include <array>
#include <atomic>
#include <vector>

namespace vantrel
{
// The shaping at an internal rate: the input resampled up, its own detectors and the shaping
// up to the clip there, and the shaped signal resampled back down, where the mix, output gain,
// power and listening run at the host's rate on the input delayed to match. HQ and Max each
// have their resamplers and delays; one of them is in use at a time.
// prepare() allocates, wherever the host prepares; getLatencySamples() may be called from any
// thread; everything else runs on the audio thread and never allocates, locks or waits.
class OversampledPath
{
public:
    // Host samples per piece at most, which bounds the internal rate's arrays.
    static constexpr int maximumPiece = 512;

    // pieceCapacity: host samples per piece the shaper may run, a multiple of the vector.
    void prepare (double sampleRate, int pieceCapacity);

    // At the prepared rate: what the path delays its output by, in samples; none without
    // oversampling.
    int getLatencySamples (Oversampling oversampling) const noexcept;
    // Host samples per piece while this path runs.
    int getPiece() const noexcept { return piece; }
    void useConvolver (Convolver convolver) noexcept { convolve = convolver; }

    // The quality the targets ask for. It is taken up by useWanted(), once the path is quiet.
    void want (Oversampling oversampling) noexcept;
    bool isChangePending() const noexcept { return inUse != wanted; }
    void useWanted() noexcept;
    // The wanted quality oversamples at this rate, and its resampling is the one in use.
    bool isWanted() const noexcept { return oversamplingWanted && ! isChangePending(); }

    // Starts from silence, with the envelopes given and the controls where they stand.
    void start (const DetectorBank::Envelopes& envelopes, const ControlValues& currentControls) noexcept;
    const DetectorBank& getDetectors() const noexcept { return detectors; }
    DetectorBank& getDetectors() noexcept { return detectors; }

    // One piece: `block` carries the host-rate controls and flags; its arrays are set here, in
    // `low`, the host rate's scratch. Writes `output` and returns the host-rate block as the
    // kernel finished it, for the peaks and the live frames. Mid and side are coded at the
    // internal rate and decoded there, so that the resamplers and delays hold left and right.
    KernelBlock process (KernelBlock block, const ShaperChannels& input, const ShaperChannels& output, int numChannels,
                         int numSamples, const Scratch& low, ShaperKernel kernel, int mode, int focus,
                         const StereoPiece& stereo) noexcept;

private:
    // An oversampled quality's resamplers, and the delays that keep the host's rate in step.
    struct Resampling
    {
        OversamplingPlan plan;
        std::atomic<int> latency { 0 };
        std::array<Upsampler, maxShaperChannels> upsamplers;
        // The shaped signal's, then, while listening, each shaped portion's, then the input's.
        std::array<std::array<Downsampler, maxShaperChannels>, 4> downsamplers;
        std::array<std::vector<float>, maxShaperChannels> dryDelays;
        // Per channel, the fast and the slow envelope at the host's rate.
        std::array<std::array<std::vector<float>, 2>, maxShaperChannels> envelopeDelays;
        int envelopePhase = 0, envelopeDelay = 0;
    };

    Resampling& resampling() noexcept { return resamplings[(size_t) inUse]; }
    void fillControls (const KernelBlock& block, KernelBlock& high, int numSamples) noexcept;
    void resampleUp (const ShaperChannels& input, int numChannels, int numSamples, const Scratch& low) noexcept;
    void delayEnvelopes (const KernelBlock& high, KernelBlock& block) noexcept;
    void keepBandEdge (const KernelBlock& high, KernelBlock& block, const Scratch& low) noexcept;
    void addResampledDown (const KernelBlock& high, KernelBlock& block, const Scratch& low) noexcept;

    double hostRate = 44100.0;
    // HQ's and Max's; they share the one scratch, sized for Max's factor, the larger.
    std::array<Resampling, 2> resamplings;
    int inUse = 0, wanted = 0;
    bool oversamplingWanted = false;
    int piece = 0;
    Convolver convolve = convolveBaseline;
    DetectorBank detectors;
    Scratch high;
    bool portionsRunning = false;
    // The shaping controls where the last piece ended, to interpolate from.
    ControlValues lastShapingValues {};
};
} // namespace vantrel
