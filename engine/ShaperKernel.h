#pragma once

#include "FastMath.h"
#include "KernelBlock.h"

#include <algorithm>
#include <cmath>

// The gain stage of the transient shaper, as a template on the vector type.
// Included by one translation unit per instruction set (see FastMath.h on linkage).
//
// Each stage is a loop of its own over the chunk, for all channels at once: one
// long chain per sample would leave the processor waiting on latency, while
// short independent iterations keep it busy. Every expression keeps the
// per-sample algorithm's order of operations; the results differ from it only by
// the exp2 and tanh approximations and by folding each tanh quotient into a
// single division, and by products of per-sample factors formed once for all
// channels.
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

constexpr float log2TenOverTwenty = 0.166096404f;

// 10^(dB / 20) as 2^(dB * log2 (10) / 20).
template <class P>
inline P decibelsToGain (const P& decibels) noexcept
{
    return exp2 (decibels * log2TenOverTwenty);
}

// The algorithm's per-sample factors, from the smoothed sensitivity, punch and clip.
template <class P> inline P sensGain (const P& sensitivity) noexcept { return 1.35f * sensitivity + 0.35f; }
template <class P> inline P punchShape (const P& punch) noexcept { return KernelBlock::punchShapeBase - KernelBlock::punchShapeSlope * punch; }
template <class P> inline P punchDepth (const P& punch) noexcept { return 0.35f * punch + 0.35f; }
template <class P> inline P punchFade (const P& punch) noexcept { return min (P (1.0f), 20.0f * punch); }
template <class P> inline P clipDrive (const P& clip) noexcept { return 4.0f * clip + 1.0f; }

constexpr float slowEnvelopeShare = 0.88f; // what the fast envelope must exceed of the slow one to count
constexpr float ratioGuard = 0.0001f;      // keeps the ratio finite in silence
constexpr float punchDriveSlope = 3.2f;    // the punch drive k = 1 + slope * p * a

// The transient amount a: how far the fast envelope rises above that share of the
// slow one, relative to the fast envelope, scaled by the detector gain.
template <class P>
inline P transientAmount (const P& fast, const P& slow, const P& detectorGain) noexcept
{
    const auto t = max (fast - slowEnvelopeShare * slow, P (0.0f)) / (fast + ratioGuard) * detectorGain;
    return clamp (t, 0.0f, 1.0f);
}

template <class P>
inline P sustainWeight (const P& a, const P& shape) noexcept
{
    return clamp (1.0f - a * shape, 0.0f, 1.0f);
}

// Transient amount a (kept, over the fast envelope) and the transient and sustain gains;
// while listening, the two shaped portions as well.
template <class P, int numChannels, bool listening>
inline void weighAndGain (KernelBlock& b) noexcept
{
    const auto sensitivityScale = b.sensitivityScale;

    VANTREL_FOR_EACH_VECTOR (P, b, i)
    {
        const auto detectorGain = sensGain (load<P> (b.control (sensitivityControl).at (i))) * sensitivityScale;
        const auto shape = punchShape (load<P> (b.control (punchControl).at (i)));
        const auto attackDb = load<P> (b.control (attackControl).at (i));
        const auto sustainDb = load<P> (b.control (sustainControl).at (i));

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto fast = load<P> (b.fast[ch] + i);
            const auto slow = load<P> (b.slow[ch] + i);
            const auto a = transientAmount (fast, slow, detectorGain);
            const auto w = sustainWeight (a, shape);
            store (b.fast[ch] + i, a);

            const auto x = load<P> (b.samples[ch] + i);
            const auto xt = x * a;
            const auto xs = x - xt;
            if constexpr (listening)
            {
                const auto transient = xt * decibelsToGain (attackDb * a);
                const auto sustain = xs * decibelsToGain (sustainDb * w);
                store (b.slow[ch] + i, transient);
                store (b.sustainPart[ch] + i, sustain);
                store (b.wet[ch] + i, transient + sustain);
            }
            else
            {
                store (b.wet[ch] + i, xt * decibelsToGain (attackDb * a) + xs * decibelsToGain (sustainDb * w));
            }
        }
    }
}

// While punch ramps it may be 0 at some samples, which then skip the stage.
template <class P, int numChannels, bool ramping>
inline void applyPunch (KernelBlock& b) noexcept
{
    VANTREL_FOR_EACH_VECTOR (P, b, i)
    {
        const auto p = load<P> (b.control (punchControl).at (i));
        const auto punchAmount = punchDepth (p) * punchFade (p);
        const auto driveSlope = punchDriveSlope * p;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto a = load<P> (b.fast[ch] + i);
            const auto y = load<P> (b.wet[ch] + i);
            const auto xt = load<P> (b.samples[ch] + i) * a;

            const auto drive = 1.0f + driveSlope * a;
            const auto [numerator, denominator] = tanhRatio (drive * xt);
            const auto [driveNumerator, driveDenominator] = tanhRatioWithin (drive); // 1 <= drive <= 4.2
            const auto saturated = numerator * driveDenominator / (denominator * driveNumerator);
            const auto punched = y + (saturated - xt) * punchAmount;
            store (b.wet[ch] + i, ramping ? select (p > 0.0f, punched, y) : punched);
        }
    }
}

// tanh (clipDrive), once per sample for all channels; once in all while clip holds still.
template <class P>
inline void prepareClip (KernelBlock& b) noexcept
{
    const auto end = b.control (clipControl).indexMask != 0 ? b.paddedSamples : P::width;
    for (int i = 0; i < end; i += P::width)
        store (b.clipNorm + i, tanh (clipDrive (load<P> (b.control (clipControl).at (i)))));
}

enum class Clip { off, on, ramping };

template <class P>
inline float largestLane (const P& p) noexcept
{
    float largest = 0.0f;
    for (int lane = 0; lane < P::width; ++lane)
        largest = p.value[lane] > largest ? p.value[lane] : largest;
    return largest;
}

// While clip ramps it may be at or below its threshold at some samples, which then pass.
template <class P, Clip clip>
inline P clipped (const P& y, const P& c, const P& drive, const P& clipNorm) noexcept
{
    const auto [numerator, denominator] = tanhRatio (drive * y);
    const auto result = y + c * (numerator / (denominator * clipNorm) - y);
    return clip == Clip::ramping ? select (c > KernelBlock::clipThreshold, result, y) : result;
}

// The shaping stage's last step: the wet signal clipped in place.
template <class P, int numChannels, Clip clip>
inline void clipWet (KernelBlock& b) noexcept
{
    VANTREL_FOR_EACH_VECTOR (P, b, i)
    {
        const auto c = load<P> (b.control (clipControl).at (i));
        const auto drive = clipDrive (c);
        const auto clipNorm = load<P> (b.clipNorm + (i & b.control (clipControl).indexMask));
        for (int ch = 0; ch < numChannels; ++ch)
            store (b.wet[ch] + i, clipped<P, clip> (load<P> (b.wet[ch] + i), c, drive, clipNorm));
    }
}

// What is heard while listening: the crossfade of the output, the output less the dry
// input, and each shaped portion at the output gain; power fades each to the dry input.
template <class P>
inline P heard (const KernelBlock& b, int i, int ch, const P& x, const P& out, const P& power, const P& outputGain) noexcept
{
    const auto transient = x + power * (load<P> (b.slow[ch] + i) * outputGain - x);
    const auto sustain = x + power * (load<P> (b.sustainPart[ch] + i) * outputGain - x);
    return load<P> (b.control (listenOutputControl).at (i)) * out
         + load<P> (b.control (listenDeltaControl).at (i)) * (out - x)
         + load<P> (b.control (listenTransientControl).at (i)) * transient
         + load<P> (b.control (listenSustainControl).at (i)) * sustain;
}

// Clip, mix, output gain and power; the peaks of the chunk (NaN never raises one).
// The output goes to the wet array as well, where the input stays for the chunk's summary.
template <class P, int numChannels, Clip clip, bool listening>
inline void finish (KernelBlock& b) noexcept
{
    P inputPeak[numChannels], outputPeak[numChannels];
    for (int ch = 0; ch < numChannels; ++ch)
        inputPeak[ch] = outputPeak[ch] = P (0.0f);

    VANTREL_FOR_EACH_VECTOR (P, b, i)
    {
        const auto mix = load<P> (b.control (mixControl).at (i));
        const auto power = load<P> (b.control (powerControl).at (i));
        const auto outputGain = load<P> (b.control (outputGainControl).at (i));
        const auto c = load<P> (b.control (clipControl).at (i));
        const auto drive = clipDrive (c);
        const auto clipNorm = load<P> (b.clipNorm + (i & b.control (clipControl).indexMask));

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto x = load<P> (b.samples[ch] + i);
            auto y = load<P> (b.wet[ch] + i);

            if constexpr (clip != Clip::off)
                y = clipped<P, clip> (y, c, drive, clipNorm);

            const auto mixed = x + mix * (y - x);
            auto out = x + power * (mixed * outputGain - x);
            if constexpr (listening)
                out = heard (b, i, ch, x, out, power, outputGain);

            store (b.wet[ch] + i, out);
            // Straight into the output, but for the last, padded vector.
            if (i + P::width <= b.numSamples)
                store (b.output[ch] + i, out);
            inputPeak[ch] = max (abs (x), inputPeak[ch]);
            outputPeak[ch] = max (abs (out), outputPeak[ch]);
        }
    }

    const auto tail = b.numSamples / P::width * P::width;
    for (int ch = 0; ch < numChannels; ++ch)
    {
        for (int i = tail; i < b.numSamples; ++i)
            b.output[ch][i] = b.wet[ch][i];

        b.inputPeak[ch] = largestLane (inputPeak[ch]);
        b.outputPeak[ch] = largestLane (outputPeak[ch]);
    }
}

template <class P, int numChannels, bool listening>
inline void shapeChannels (KernelBlock& b) noexcept
{
    if (b.stage == KernelBlock::Stage::weighing)
    {
        weighAndGain<P, numChannels, listening> (b);
        return;
    }

    if (b.stage != KernelBlock::Stage::mixing)
    {
        if (b.clipActive)
            prepareClip<P> (b);

        weighAndGain<P, numChannels, listening> (b);

        if (b.punchRamping)
            applyPunch<P, numChannels, true> (b);
        else if (b.punchActive)
            applyPunch<P, numChannels, false> (b);
    }

    if (b.stage == KernelBlock::Stage::shaping)
    {
        if (b.clipRamping)
            clipWet<P, numChannels, Clip::ramping> (b);
        else if (b.clipActive)
            clipWet<P, numChannels, Clip::on> (b);
        return;
    }

    if (b.clipRamping)
        finish<P, numChannels, Clip::ramping, listening> (b);
    else if (b.clipActive)
        finish<P, numChannels, Clip::on, listening> (b);
    else
        finish<P, numChannels, Clip::off, listening> (b);
}

template <class P, int numChannels>
inline void shapeChannels (KernelBlock& b) noexcept
{
    if (b.listening)
        shapeChannels<P, numChannels, true> (b);
    else
        shapeChannels<P, numChannels, false> (b);
}

// Flattened, so that every helper and vector operation is inlined into its loop.
template <class P>
__attribute__ ((flatten)) void shapeBlock (KernelBlock& b) noexcept
{
    if (b.numChannels >= 2)
        shapeChannels<P, 2> (b);
    else if (b.numChannels == 1)
        shapeChannels<P, 1> (b);
}

// After the chunk is shaped: its input, its output (in wet) and its transient amount (in fast).
template <class P>
__attribute__ ((flatten)) FrameSums sumFrame (const KernelBlock& b, int start, int end) noexcept
{
    FrameSums sums;
    const auto addOne = [&sums] (float x, float out, float a)
    {
        sums.inputPeak = std::abs (x) > sums.inputPeak ? std::abs (x) : sums.inputPeak;
        sums.outputPeak = std::abs (out) > sums.outputPeak ? std::abs (out) : sums.outputPeak;
        sums.amountPeak = a > sums.amountPeak ? a : sums.amountPeak;
        sums.amountSum += a;
    };

    P inputPeak (0.0f), outputPeak (0.0f), amountPeak (0.0f), amountSum (0.0f);
    for (int ch = 0; ch < b.numChannels; ++ch)
    {
        const auto* x = b.samples[ch];
        const auto* out = b.wet[ch];
        const auto* amount = b.fast[ch];

        auto i = start;
        for (; i < end && i % P::width != 0; ++i)
            addOne (x[i], out[i], amount[i]);

        for (; i + P::width <= end; i += P::width)
        {
            inputPeak = max (abs (load<P> (x + i)), inputPeak);
            outputPeak = max (abs (load<P> (out + i)), outputPeak);
            const auto a = load<P> (amount + i);
            amountPeak = max (a, amountPeak);
            amountSum = amountSum + a;
        }

        for (; i < end; ++i)
            addOne (x[i], out[i], amount[i]);
    }

    sums.inputPeak = std::max (sums.inputPeak, largestLane (inputPeak));
    sums.outputPeak = std::max (sums.outputPeak, largestLane (outputPeak));
    sums.amountPeak = std::max (sums.amountPeak, largestLane (amountPeak));
    for (int lane = 0; lane < P::width; ++lane)
        sums.amountSum += amountSum.value[lane];
    return sums;
}

// `count` vectors of outputs from i on, whose sums are independent chains. The taps are
// symmetric, so each multiplies the sum of its two mirrored samples.
template <class P, int count>
inline void convolveVectors (const float* input, const float* taps, int numTaps, float* output, int i) noexcept
{
    P sums[count];
    for (auto& sum : sums)
        sum = P (0.0f);

    for (int k = 0; k < numTaps / 2; ++k)
    {
        const P tap (taps[k]);
        for (int v = 0; v < count; ++v)
        {
            const auto* x = input + i + v * P::width;
            sums[v] = multiplyAdd (tap, load<P> (x + k) + load<P> (x + numTaps - 1 - k), sums[v]);
        }
    }

    for (int v = 0; v < count; ++v)
        store (output + i + v * P::width, sums[v]);
}

template <class P>
__attribute__ ((flatten)) void convolve (const float* input, const float* taps, int numTaps, float* output, int numOutput) noexcept
{
    constexpr int unroll = 4;
    int i = 0;
    for (; i + unroll * P::width <= numOutput; i += unroll * P::width)
        convolveVectors<P, unroll> (input, taps, numTaps, output, i);
    for (; i < numOutput; i += P::width)
        convolveVectors<P, 1> (input, taps, numTaps, output, i);
}

#undef VANTREL_FOR_EACH_VECTOR
} // namespace
} // namespace vantrel::kernel
