#pragma once

#include "FastMath.h"
#include "KernelBlock.h"

// The gain stage of the transient shaper, as a template on the vector pack.
// Included by one translation unit per instruction set (see FastMath.h on linkage).
//
// Each stage is a loop of its own over the chunk: one long chain per sample would
// leave the processor waiting on latency, while short independent iterations keep
// it busy. Every expression keeps the per-sample algorithm's order of operations;
// the results differ from it only by the exp10 and tanh approximations and by
// folding each tanh quotient into a single division.
namespace vantrel::kernel
{
namespace
{
using namespace fastmath;

#define VANTREL_FOR_EACH_VECTOR(P, b, i) for (int i = 0; i < (b).paddedSamples; i += P::width)

// max (numerator / denominator, 0.001) as a ratio, without dividing; the denominator is positive.
template <class P>
inline Ratio<P> atLeastOneThousandth (const Ratio<P>& r) noexcept
{
    const auto floor = r.denominator * 0.001f;
    return { select (r.numerator < floor, floor, r.numerator), r.denominator };
}

// (a.numerator / a.denominator) / (b.numerator / b.denominator) in one division.
template <class P>
inline P quotient (const Ratio<P>& a, const Ratio<P>& b) noexcept
{
    return a.numerator * b.denominator / (a.denominator * b.numerator);
}

// 10^(dB / 20), or 0 at and below -100 dB.
template <class P>
inline P decibelsToGain (const P& decibels) noexcept
{
    return select (decibels > -100.0f, exp10 (decibels * 0.05f), P (0.0f));
}

// Transient amount a and sustain weight w, over the envelopes they come from.
template <class P>
inline void weighTransients (KernelBlock& b, int ch) noexcept
{
    VANTREL_FOR_EACH_VECTOR (P, b, i)
    {
        const auto fast = load<P> (b.fast[ch] + i);
        const auto slow = load<P> (b.slow[ch] + i);
        const auto sensGain = 1.35f * load<P> (b.sensitivity + i) + 0.35f;
        const auto punchShape = 0.78f - 0.08f * load<P> (b.punch + i);

        const auto t = max (fast - 0.88f * slow, P (0.0f)) / (fast + 0.0001f) * sensGain * b.sensitivityScale;
        const auto a = clamp (t, 0.0f, 1.0f);
        store (b.fast[ch] + i, a);
        store (b.slow[ch] + i, clamp (1.0f - a * punchShape, 0.0f, 1.0f));
    }
}

template <class P>
inline void applyGains (KernelBlock& b, int ch) noexcept
{
    VANTREL_FOR_EACH_VECTOR (P, b, i)
    {
        const auto x = load<P> (b.samples[ch] + i);
        const auto a = load<P> (b.fast[ch] + i);
        const auto w = load<P> (b.slow[ch] + i);
        const auto xt = x * a;
        const auto xs = x - xt;
        const auto y = xt * decibelsToGain (load<P> (b.attackDb + i) * a) + xs * decibelsToGain (load<P> (b.sustainDb + i) * w);
        store (b.wet[ch] + i, y);
    }
}

template <class P>
inline void applyPunch (KernelBlock& b, int ch) noexcept
{
    VANTREL_FOR_EACH_VECTOR (P, b, i)
    {
        const auto p = load<P> (b.punch + i);
        const auto a = load<P> (b.fast[ch] + i);
        const auto y = load<P> (b.wet[ch] + i);
        const auto xt = load<P> (b.samples[ch] + i) * a;
        const auto punchFade = min (P (1.0f), 20.0f * p);
        const auto punchDepth = 0.35f * p + 0.35f;

        const auto drive = 1.0f + 3.2f * p * a;
        const auto saturated = quotient (tanhRatio (drive * xt), atLeastOneThousandth (tanhRatio (drive)));
        store (b.wet[ch] + i, select (p > 0.0f, y + (saturated - xt) * punchDepth * punchFade, y));
    }
}

// tanh (clipDrive) with its floor, once per sample for all channels.
template <class P>
inline void prepareClip (KernelBlock& b) noexcept
{
    VANTREL_FOR_EACH_VECTOR (P, b, i)
    {
        const auto clipDrive = 4.0f * load<P> (b.clip + i) + 1.0f;
        const auto norm = atLeastOneThousandth (tanhRatio (clipDrive));
        store (b.clipNorm + i, norm.numerator / norm.denominator);
    }
}

template <class P>
inline void applyClip (KernelBlock& b, int ch) noexcept
{
    VANTREL_FOR_EACH_VECTOR (P, b, i)
    {
        const auto c = load<P> (b.clip + i);
        const auto y = load<P> (b.wet[ch] + i);
        const auto clipDrive = 4.0f * c + 1.0f;
        const auto [numerator, denominator] = tanhRatio (clipDrive * y);
        const auto clipped = y + c * (numerator / (denominator * load<P> (b.clipNorm + i)) - y);
        store (b.wet[ch] + i, select (c > 0.0001f, clipped, y));
    }
}

// NaN samples never raise a peak.
template <class P>
inline P raisePeak (const P& peak, const P& x) noexcept
{
    const auto magnitude = abs (x);
    return select (magnitude > peak, magnitude, peak);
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

template <class P>
inline void mixToOutput (KernelBlock& b, int ch) noexcept
{
    auto inputPeak = P (0.0f), outputPeak = P (0.0f);

    VANTREL_FOR_EACH_VECTOR (P, b, i)
    {
        const auto x = load<P> (b.samples[ch] + i);
        const auto mixed = x + load<P> (b.mix + i) * (load<P> (b.wet[ch] + i) - x);
        const auto out = x + load<P> (b.power + i) * (mixed * load<P> (b.outputGain + i) - x);
        store (b.samples[ch] + i, out);
        inputPeak = raisePeak (inputPeak, x);
        outputPeak = raisePeak (outputPeak, out);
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
        weighTransients<P> (b, ch);
        applyGains<P> (b, ch);
        if (b.punchActive)
            applyPunch<P> (b, ch);
        if (b.clipActive)
            applyClip<P> (b, ch);
        mixToOutput<P> (b, ch);
    }
}

#undef VANTREL_FOR_EACH_VECTOR
} // namespace
} // namespace vantrel::kernel
