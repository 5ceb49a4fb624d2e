#pragma once

#include "ShaperScratch.h"
#include "ShaperTargets.h"

#include <array>

namespace vantrel
{
// The band filters and the fast and slow envelope followers of one rate, for up to two
// channels, and their coefficients for each mode. prepare() may run on any thread that
// prepares the shaper; everything else runs on the audio thread and never allocates.
class DetectorBank
{
public:
    static constexpr int numModes = 3;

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

    using Envelopes = std::array<EnvelopeState, maxShaperChannels>;

    // Where one pass reads its input and writes the copy the kernel reads, and both envelopes.
    struct Io
    {
        std::array<const float*, maxShaperChannels> input {};
        std::array<float*, maxShaperChannels> copy {}, fast {}, slow {};

        // From `input` into the samples and envelopes of `space`.
        static Io into (const Scratch& space, const std::array<const float*, maxShaperChannels>& input) noexcept
        {
            Io io { input, {}, {}, {} };
            for (int ch = 0; ch < maxShaperChannels; ++ch)
            {
                io.copy[(size_t) ch] = space.array (firstSamples + ch);
                io.fast[(size_t) ch] = space.array (firstFast + ch);
                io.slow[(size_t) ch] = space.array (firstSlow + ch);
            }
            return io;
        }
    };

    // Coefficients for the rate; the state is left as it was.
    void prepare (double rate) noexcept;

    // Silences the filters, keeping the envelopes.
    void clearFilters() noexcept;
    void setEnvelopes (const Envelopes& envelopes) noexcept { state.envelopes = envelopes; }
    const Envelopes& getEnvelopes() const noexcept { return state.envelopes; }

    // numSamples samples of both channels' lanes. With one channel, the second's lanes run on
    // what io.input[1] points at (zeros, from the caller) and its state is left as it was. The
    // envelopes are padded with zeros to the vector. Linked, both channels' followers read the
    // louder of the two band-filtered channels at each sample.
    void run (const Io& io, int numChannels, int numSamples, int mode, int focus, bool linked) noexcept;

    // Where the pair's way of shaping changes between left/right and mid/side, the filters'
    // state is coded as their input now is and the envelopes start from a bound of the new
    // channels'; into Linked, both channels' envelopes take the larger.
    void changeStereo (Stereo from, Stereo to) noexcept;

    // One NaN or infinity in the input would otherwise stay in the recursions for good:
    // a channel whose state is not finite starts again from silence.
    void recoverNonFiniteState (int numChannels) noexcept;

    float sensitivityScale (int mode) const noexcept { return profiles[(size_t) mode].sensitivityScale; }
    const Biquad& lowBand (int channel) const noexcept { return state.lowBand[(size_t) channel]; }
    const Biquad& highBand (int channel) const noexcept { return state.highBand[(size_t) channel]; }

private:
    struct State
    {
        std::array<Biquad, maxShaperChannels> lowBand {}, highBand {};
        Envelopes envelopes {};
    };

    State state;
    std::array<ModeProfile, numModes> profiles {};
};
} // namespace vantrel
