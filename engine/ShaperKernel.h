#pragma once

#include "FastMath.h"
#include "KernelBlock.h"

// The gain stage of the transient shaper, as a template on the vector type.
// Included by one translation unit per instruction set (see FastMath.h on linkage).
// Every expression keeps the per-sample algorithm's order of operations, so that
// the results differ from it only by the exp10 and tanh approximations.
namespace vantrel::kernel
{
namespace
{
using namespace fastmath;

// Per-sample values shared by all channels.
template <class V>
struct SampleControls
{
    V attackDb, sustainDb, punch, clip, mix, outputGain, power;
    V sensGain, punchShape, punchFade, punchDepth, clipDrive, clipNorm;
};

template <class V, bool withClip>
inline SampleControls<V> loadControls (const KernelBlock& b, int i) noexcept
{
    SampleControls<V> k;
    k.attackDb = load<V> (b.attackDb + i);
    k.sustainDb = load<V> (b.sustainDb + i);
    k.punch = load<V> (b.punch + i);
    k.clip = load<V> (b.clip + i);
    k.mix = load<V> (b.mix + i);
    k.outputGain = load<V> (b.outputGain + i);
    k.power = load<V> (b.power + i);

    k.sensGain = 1.35f * load<V> (b.sensitivity + i) + 0.35f;
    k.punchShape = 0.78f - 0.08f * k.punch;
    k.punchFade = min (splat<V> (1.0f), 20.0f * k.punch);
    k.punchDepth = 0.35f * k.punch + 0.35f;
    k.clipDrive = 4.0f * k.clip + 1.0f;
    k.clipNorm = withClip ? max (tanh (k.clipDrive), splat<V> (0.001f)) : splat<V> (1.0f);
    return k;
}

// 10^(dB / 20), or 0 at and below -100 dB.
template <class V>
inline V decibelsToGain (V decibels) noexcept
{
    return decibels > -100.0f ? exp10 (decibels * 0.05f) : splat<V> (0.0f);
}

template <class V, bool withPunch, bool withClip>
inline V shape (V x, V fast, V slow, const SampleControls<V>& k, float sensitivityScale) noexcept
{
    const auto t = max (fast - 0.88f * slow, splat<V> (0.0f)) / (fast + 0.0001f) * k.sensGain * sensitivityScale;
    const auto a = clamp (t, 0.0f, 1.0f);
    const auto w = clamp (1.0f - a * k.punchShape, 0.0f, 1.0f);

    const auto xt = x * a;
    const auto xs = x - xt;
    auto y = xt * decibelsToGain (k.attackDb * a) + xs * decibelsToGain (k.sustainDb * w);

    if constexpr (withPunch)
    {
        const auto drive = 1.0f + 3.2f * k.punch * a;
        const auto punched = y + (tanh (drive * xt) / max (tanh (drive), splat<V> (0.001f)) - xt) * k.punchDepth * k.punchFade;
        y = k.punch > 0.0f ? punched : y;
    }

    if constexpr (withClip)
    {
        const auto clipped = y + k.clip * (tanh (k.clipDrive * y) / k.clipNorm - y);
        y = k.clip > 0.0001f ? clipped : y;
    }

    const auto mixed = x + k.mix * (y - x);
    return x + k.power * (mixed * k.outputGain - x);
}

// NaN samples never raise a peak.
template <class V>
inline V raisePeak (V peak, V x) noexcept
{
    const auto magnitude = abs (x);
    return magnitude > peak ? magnitude : peak;
}

template <class V>
inline float largestLane (V v) noexcept
{
    auto largest = v[0];
    for (unsigned lane = 1; lane < sizeof (V) / sizeof (float); ++lane)
        largest = v[lane] > largest ? v[lane] : largest;
    return largest;
}

template <class V, int numChannels, bool withPunch, bool withClip>
inline void shapeChannels (KernelBlock& b) noexcept
{
    constexpr int width = (int) (sizeof (V) / sizeof (float));
    V inputPeak[numChannels] {}, outputPeak[numChannels] {};

    for (int i = 0; i < b.paddedSamples; i += width)
    {
        const auto controls = loadControls<V, withClip> (b, i);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto x = load<V> (b.samples[ch] + i);
            const auto out = shape<V, withPunch, withClip> (x, load<V> (b.fast[ch] + i), load<V> (b.slow[ch] + i),
                                                             controls, b.sensitivityScale);
            store (b.samples[ch] + i, out);
            inputPeak[ch] = raisePeak (inputPeak[ch], x);
            outputPeak[ch] = raisePeak (outputPeak[ch], out);
        }
    }

    for (int ch = 0; ch < numChannels; ++ch)
    {
        b.inputPeak[ch] = largestLane (inputPeak[ch]);
        b.outputPeak[ch] = largestLane (outputPeak[ch]);
    }
}

template <class V, int numChannels>
inline void shapeWithStages (KernelBlock& b) noexcept
{
    if (b.punchActive && b.clipActive)  shapeChannels<V, numChannels, true, true> (b);
    else if (b.punchActive)             shapeChannels<V, numChannels, true, false> (b);
    else if (b.clipActive)              shapeChannels<V, numChannels, false, true> (b);
    else                                shapeChannels<V, numChannels, false, false> (b);
}

template <class V>
inline void shapeBlock (KernelBlock& b) noexcept
{
    if (b.numChannels >= 2)
        shapeWithStages<V, 2> (b);
    else if (b.numChannels == 1)
        shapeWithStages<V, 1> (b);
}
} // namespace
} // namespace vantrel::kernel
