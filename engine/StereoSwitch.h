#pragma once

#include "KernelBlock.h"
#include "LinearSmoother.h"
#include "ShaperTargets.h"

#include <optional>
#include <utility>

namespace vantrel
{
// One piece's stereo shaping: how the pair is detected and shaped, and, while a change of
// it fades the shaping out and back in, the shaped signal's weight at each sample (else null).
struct StereoPiece
{
    Stereo stereo = Stereo::dual;
    const float* weights = nullptr; // padded to the vector

    bool isCoded() const noexcept { return stereo == Stereo::mid || stereo == Stereo::side; }
    bool isLinked() const noexcept { return stereo == Stereo::linked; }
};

// The switch between the ways of shaping a pair. A change fades the shaping out, takes the
// new way at silence of the shaping, where the output is the dry input in every way (an
// unshaped pair decodes to itself), and fades it back in. prepare() may run on any thread
// that prepares the shaper; everything else runs on the audio thread and never allocates.
class StereoSwitch
{
public:
    static constexpr double fadeSeconds = 0.01; // each way

    void prepare (double sampleRate) noexcept { weight.reset (sampleRate, fadeSeconds); }
    // Nothing processed yet: the first change jumps, with nothing to fade from.
    void reset (Stereo stereo) noexcept;
    void want (Stereo stereo) noexcept { wanted = stereo; }

    // Before each piece: follows the wanted way, and names the change (from, to) when it is
    // taken now.
    std::optional<std::pair<Stereo, Stereo>> follow() noexcept;
    // The piece's way, with its weights in `weights` (numSamples, padded) while fading.
    StereoPiece piece (float* weights, int numSamples) noexcept;

private:
    LinearSmoother weight; // 1 where the shaping is heard
    Stereo current = Stereo::dual, wanted = Stereo::dual;
    bool fresh = true;
};

// Each sample of `left` and `right` to mid and side, (l + r) / 2 and (l - r) / 2, into `mid`
// and `side` (which may be the same arrays).
void encodeMidSide (const float* left, const float* right, float* mid, float* side, int numSamples) noexcept;

// After the shaping of a mid/side pair: the channel that is not shaped passes as it came,
// its transient amount reads the shaped one's, and the pair (samples, output and, while
// listening, both portions) is decoded to left and right.
void passUnshapedAndDecode (KernelBlock& block, Stereo stereo) noexcept;

// The shaped signal and its portions faded towards the dry samples by `weights`.
void fadeShaping (KernelBlock& block, const float* weights) noexcept;
} // namespace vantrel
