#pragma once

#include "FastMath.h"
#include "KernelBlock.h"

// The gain stage of the transient shaper, as a template on the vector pack.
// Included by one translation unit per instruction set (see FastMath.h on linkage).
//
// Each stage is a loop of its own over the chunk: one long chain per sample would
// leave the processor waiting on latency, while short independent iterations keep
// it busy. Every expression keeps the per-sample algorithm's order of operations;
// the results differ from it only by the exp2 and tanh approximations and by
// folding each tanh quotient into a single division.
//
// Within the parameter ranges some of the algorithm's guards cannot trigger, and
// are left out: the dB products stay within +-12 dB, far from the -100 dB below
// which a gain would be 0, and the punch and clip drives are at least 1, so their
// tanh is at least 0.76, far above the floor of 0.001.
namespace vantrel::kernel
{
namespace
{
using namespace fastmath;

#define VANTREL_FOR_EACH_VECTOR(P, b, i) for (int i = 0; i < (b).paddedSamples; i += P::width)

// 10^(dB / 20) as 2^(dB * log2 (10) / 20).
template <class P>
inline P decibelsToGain (const P& decibels) noexcept
{
    return exp2 (decibels * 0.166096404f);
}

// Transient amount a (kept, over the fast envelope) and the transient and sustain gains.
template <class P>
inline void weighAndGain (KernelBlock& b, int ch) noexcept
{
    VANTREL_FOR_EACH_VECTOR (P, b, i)
    {
        const auto fast = load<P> (b.fast[ch] + i);
        const auto slow = load<P> (b.slow[ch] + i);
        const auto sensGain = 1.35f * load<P> (b.sensitivity.at (i)) + 0.35f;
        const auto punchShape = 0.78f - 0.08f * load<P> (b.punch.at (i));

        const auto t = max (fast - 0.88f * slow, P (0.0f)) / (fast + 0.0001f) * sensGain * b.sensitivityScale;
        const auto a = clamp (t, 0.0f, 1.0f);
        const auto w = clamp (1.0f - a * punchShape, 0.0f, 1.0f);
        store (b.fast[ch] + i, a);

        const auto x = load<P> (b.samples[ch] + i);
        const auto xt = x * a;
        const auto xs = x - xt;
        store (b.wet[ch] + i, xt * decibelsToGain (load<P> (b.attackDb.at (i)) * a)
                                  + xs * decibelsToGain (load<P> (b.sustainDb.at (i)) * w));
    }
}

// While punch ramps it may be 0 at some samples, which then skip the stage.
template <class P, bool ramping>
inline void applyPunch (KernelBlock& b, int ch) noexcept
{
    VANTREL_FOR_EACH_VECTOR (P, b, i)
    {
        const auto p = load<P> (b.punch.at (i));
        const auto a = load<P> (b.fast[ch] + i);
        const auto y = load<P> (b.wet[ch] + i);
        const auto xt = load<P> (b.samples[ch] + i) * a;
        const auto punchFade = min (P (1.0f), 20.0f * p);
        const auto punchDepth = 0.35f * p + 0.35f;

        const auto drive = 1.0f + 3.2f * p * a;
        const auto [numerator, denominator] = tanhRatio (drive * xt);
        const auto [driveNumerator, driveDenominator] = tanhRatio (drive);
        const auto saturated = numerator * driveDenominator / (denominator * driveNumerator);
        const auto punched = y + (saturated - xt) * punchDepth * punchFade;
        store (b.wet[ch] + i, ramping ? select (p > 0.0f, punched, y) : punched);
    }
}

// tanh (clipDrive), once per sample for all channels.
template <class P>
inline void prepareClip (KernelBlock& b) noexcept
{
    VANTREL_FOR_EACH_VECTOR (P, b, i)
        store (b.clipNorm + i, tanh (4.0f * load<P> (b.clip.at (i)) + 1.0f));
}

enum class Clip { off, on, ramping };

template <class P, Clip clip>
inline P clipped (const KernelBlock& b, int i, const P& y) noexcept
{
    if constexpr (clip == Clip::off)
        return y;

    const auto c = load<P> (b.clip.at (i));
    const auto clipDrive = 4.0f * c + 1.0f;
    const auto [numerator, denominator] = tanhRatio (clipDrive * y);
    const auto result = y + c * (numerator / (denominator * load<P> (b.clipNorm + i)) - y);
    return clip == Clip::ramping ? select (c > 0.0001f, result, y) : result;
}

template <class P>
inline float largestLane (const P& p) noexcept
{
    float largest = 0.0f;
    for (const auto& part : p.part)
        for (unsigned lane = 0; lane < sizeof (part) / sizeof (float); ++lane)
            largest = part[lane] > largest ? part[lane] : largest;
    return largest;
}

// Clip, mix, output gain and power; the peaks of the chunk (NaN never raises one).
template <class P, Clip clip>
inline void finish (KernelBlock& b, int ch) noexcept
{
    auto inputPeak = P (0.0f), outputPeak = P (0.0f);

    VANTREL_FOR_EACH_VECTOR (P, b, i)
    {
        const auto x = load<P> (b.samples[ch] + i);
        const auto y = clipped<P, clip> (b, i, load<P> (b.wet[ch] + i));
        const auto mixed = x + load<P> (b.mix.at (i)) * (y - x);
        const auto out = x + load<P> (b.power.at (i)) * (mixed * load<P> (b.outputGain.at (i)) - x);
        store (b.samples[ch] + i, out);
        inputPeak = max (abs (x), inputPeak);
        outputPeak = max (abs (out), outputPeak);
    }

    b.inputPeak[ch] = largestLane (inputPeak);
    b.outputPeak[ch] = largestLane (outputPeak);
}

// Flattened, so that every helper and pack operation is inlined into its loop.
template <class P>
__attribute__ ((flatten)) void shapeBlock (KernelBlock& b) noexcept
{
    if (b.clipActive)
        prepareClip<P> (b);

    for (int ch = 0; ch < b.numChannels; ++ch)
    {
        weighAndGain<P> (b, ch);

        if (b.punchRamping)
            applyPunch<P, true> (b, ch);
        else if (b.punchActive)
            applyPunch<P, false> (b, ch);

        if (b.clipRamping)
            finish<P, Clip::ramping> (b, ch);
        else if (b.clipActive)
            finish<P, Clip::on> (b, ch);
        else
            finish<P, Clip::off> (b, ch);
    }
}

#undef VANTREL_FOR_EACH_VECTOR
} // namespace
} // namespace vantrel::kernel
