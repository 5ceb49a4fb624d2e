/*
 * Computes a dry envelope, a fast spike plus a slower body, and its shaped version at the same
 * times. computeResponseCurves first builds ShapedTerms, which holds the work that depends only on
 * the settings, then evaluates both curves point by point. With attack, sustain, punch and clip
 * all at 0, the shaped curve equals the dry one.
 */
#include "ResponseModel.h"

#include <algorithm>
#include <cmath>

namespace vantrel
{
namespace
{
float modeFactor (float mode) noexcept
{
    if (mode == 0.0f)
        return 0.95f;
    return mode == 1.0f ? 1.06f : 0.84f;
}

float focusFactor (float focus) noexcept
{
    if (focus == 0.0f)
        return 0.84f;
    return focus == 2.0f ? 1.1f : 1.0f;
}

float spikeEnvelope (float seconds) noexcept { return 1.02f * std::exp (-78.0f * seconds); }
float bodyEnvelope (float seconds) noexcept { return 0.42f * std::exp (-16.0f * seconds) + 0.12f * std::exp (-5.2f * seconds); }

// Everything in the shaped value that does not vary with time, formed once per curve.
struct ShapedTerms
{
    explicit ShapedTerms (const GraphSettings& settings) noexcept
        : sensitivity (settings[sensitivityIndex] * 0.01f),
          punch (settings[punchIndex] * 0.01f),
          clip (settings[clipIndex] * 0.01f)
    {
        const auto db = attackGainDb (settings);
        attackGain = db > -100.0f ? std::pow (10.0f, db / 20.0f) : 0.0f;

        warp = std::exp (-0.055f * settings[sustainIndex]);
        tau = 0.025f + 0.034f * sensitivity;
        // The offset lets warped time start at the real rate and settle to `warp` times it.
        // Sustain 10 gives a warp of about 0.58, hence a longer body.
        warpOffset = (1.0f - warp) * tau;

        punchDrive = 1.0f + 3.2f * sensitivity * punch;
        // Dividing by the tanh of the drive keeps a level of 1 at 1, while lower levels rise and
        // higher ones fall.
        punchNorm = std::max (std::tanh (punchDrive), 0.001f);
        // The last factor fades the effect in over the first 5% of punch.
        punchAmount = 0.35f * (1.0f + punch) * std::min (1.0f, 20.0f * punch);

        clipDrive = 1.0f + 4.0f * clip;
        clipNorm = std::max (std::tanh (clipDrive), 0.001f);
    }

    float valueAt (float seconds) const noexcept
    {
        // The sustain lengthens or shortens the body by bending time; the spike keeps real time.
        const auto warped = warp * seconds + warpOffset * (1.0f - std::exp (-seconds / tau));
        const auto spike = attackGain * spikeEnvelope (seconds);
        auto y = spike + bodyEnvelope (warped);

        if (punch > 0.0f)
            y += (std::tanh (punchDrive * spike) / punchNorm - spike) * punchAmount;

        // Clip acts on the sum, after punch; at 100% the curved level replaces the plain one
        // outright.
        if (clip > 0.0001f)
            y += (std::tanh (clipDrive * y) / clipNorm - y) * clip;

        return std::max (y, 0.0f);
    }

    float sensitivity, punch, clip;
    float attackGain = 0.0f;
    float warp = 1.0f, tau = 0.0f, warpOffset = 0.0f;
    float punchDrive = 1.0f, punchNorm = 1.0f, punchAmount = 0.0f;
    float clipDrive = 1.0f, clipNorm = 1.0f;
};
} // namespace

float attackGainDb (const GraphSettings& settings) noexcept
{
    const auto sensitivity = settings[sensitivityIndex] * 0.01f;
    // Attack 10 at sensitivity 50, mode 1 and focus 1 gives 10 * 0.65 * 1.06 = 6.89 dB.
    return settings[attackIndex] * (0.7f * sensitivity + 0.3f) * modeFactor (settings[modeIndex]) * focusFactor (settings[focusIndex]);
}

float dryResponse (float seconds) noexcept
{
    return spikeEnvelope (seconds) + bodyEnvelope (seconds);
}

ResponseCurves computeResponseCurves (const GraphSettings& settings) noexcept
{
    const ShapedTerms shaped (settings);
    ResponseCurves curves;

    for (int i = 0; i < responsePointCount; ++i)
    {
        // Dividing by 220 puts the last point at exactly 0.5 s.
        const auto seconds = responseDurationSeconds * (float) i / (float) (responsePointCount - 1);
        curves.dry[(size_t) i] = dryResponse (seconds);
        curves.shaped[(size_t) i] = shaped.valueAt (seconds);
    }

    return curves;
}
} // namespace vantrel
