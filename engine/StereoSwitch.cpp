/*
 * Changes how a channel pair is shaped without a click, and does the mid/side coding around the
 * shaping. For each piece follow() must run before piece(), because piece() clears the fresh flag
 * that lets follow() adopt a way at once. A later change waits until the weight has ramped to 0,
 * swaps, then ramps back to 1. Coded pairs are decoded before the fade, so that the fade blends
 * left and right with their dry samples.
 */
#include "StereoSwitch.h"

#include "ShaperScratch.h"

#include <algorithm>

namespace vantrel
{
void StereoSwitch::reset (Stereo stereo) noexcept
{
    current = wanted = stereo;
    weight.setCurrentAndTarget (1.0f);
    fresh = true;
}

std::optional<std::pair<Stereo, Stereo>> StereoSwitch::follow() noexcept
{
    // A host that prepares first and loads the state after starts in the state's way.
    if (fresh)
        current = wanted;

    // A change withdrawn during its fade-out lands here too: the weight climbs back and no change
    // is reported.
    if (wanted == current)
    {
        weight.setTarget (1.0f);
        return std::nullopt;
    }

    if (weight.isRamping() || weight.getCurrent() != 0.0f)
    {
        weight.setTarget (0.0f);
        return std::nullopt;
    }

    const std::pair change { current, wanted };
    current = wanted;
    weight.setTarget (1.0f);
    return change;
}

StereoPiece StereoSwitch::piece (float* weights, int numSamples) noexcept
{
    fresh = false;
    if (! weight.isRamping() && weight.getCurrent() == 1.0f)
        return { current, nullptr };

    weight.fill (weights, numSamples);
    // The padding repeats the last weight, since fadeShaping() reads up to the padded length.
    std::fill (weights + numSamples, weights + roundUpToVector (numSamples), weight.getCurrent());
    return { current, weights };
}

void encodeMidSide (const float* left, const float* right, float* mid, float* side, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        // Both inputs are read before either write, so the arrays may be shared. 0.8 and 0.2 give
        // mid 0.5 and side 0.3, which decode() sums and subtracts back to 0.8 and 0.2.
        const auto l = left[i], r = right[i];
        mid[i] = (l + r) * 0.5f;
        side[i] = (l - r) * 0.5f;
    }
}

namespace
{
void decode (float* mid, float* side, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto m = mid[i], s = side[i];
        mid[i] = m + s;
        side[i] = m - s;
    }
}
} // namespace

void passUnshapedAndDecode (KernelBlock& b, Stereo stereo) noexcept
{
    const auto shaped = stereo == Stereo::mid ? 0 : 1;
    const auto unshaped = 1 - shaped;
    const auto n = b.paddedSamples;

    std::copy (b.samples[unshaped], b.samples[unshaped] + n, b.wet[unshaped]);
    if (b.listening)
    {
        // The unshaped channel counts wholly as sustain.
        std::fill (b.slow[unshaped], b.slow[unshaped] + n, 0.0f);
        std::copy (b.samples[unshaped], b.samples[unshaped] + n, b.sustainPart[unshaped]);
    }
    b.fast[unshaped] = b.fast[shaped];

    decode (b.samples[0], b.samples[1], n);
    decode (b.wet[0], b.wet[1], n);
    if (b.listening)
    {
        decode (b.slow[0], b.slow[1], n);
        decode (b.sustainPart[0], b.sustainPart[1], n);
    }
}

void fadeShaping (KernelBlock& b, const float* weights) noexcept
{
    for (int ch = 0; ch < b.numChannels; ++ch)
    {
        const auto* x = b.samples[ch];
        for (int i = 0; i < b.paddedSamples; ++i)
        {
            // Weight 0 leaves the dry sample; at 0.25, dry 0.4 and wet 0.8 give 0.5.
            b.wet[ch][i] = x[i] + weights[i] * (b.wet[ch][i] - x[i]);
            if (b.listening)
            {
                b.slow[ch][i] *= weights[i];
                b.sustainPart[ch][i] = x[i] + weights[i] * (b.sustainPart[ch][i] - x[i]);
            }
        }
    }
}
} // namespace vantrel
