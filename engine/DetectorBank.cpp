/*
 * Splits two channels into a low and a high band, forms a detector signal from them and tracks it
 * with a fast and a slow envelope. prepare() must come first, since it fills the coefficients and
 * mode profiles that run() reads. run() packs both channels' state into four-lane vectors, passes
 * them through a loop specialised on focus and linking, then unpacks the result. changeStereo()
 * and recoverNonFiniteState() adjust that same state outside the loop.
 */
#include "DetectorBank.h"

#include <algorithm>
#include <cmath>

namespace vantrel
{
namespace
{
struct ProfileTimes { float fastAttack, fastRelease, slowAttack, slowRelease, sensitivityScale; };

// Indexed by mode, so the rows' order matters. The times are in seconds.
constexpr std::array<ProfileTimes, DetectorBank::numModes> profileTimes { {
    { 0.0006f, 0.014f, 0.016f, 0.12f, 1.1f },   // Tight
    { 0.0003f, 0.012f, 0.034f, 0.24f, 1.25f },  // Punch
    { 0.0012f, 0.03f, 0.045f, 0.32f, 0.86f },   // Smooth
} };

float onePoleCoefficient (float seconds, double sampleRate) noexcept
{
    // The share of the remaining distance that a follower keeps per sample: 0.0006 s at 48 kHz is
    // 28.8 samples, giving exp (-1 / 28.8), about 0.966. Times under one sample count as one,
    // which also keeps a zero time from dividing by zero.
    return (float) std::exp (-1.0 / std::max (1.0, (double) seconds * sampleRate));
}

enum class Pass { low, high };

// A second-order Butterworth section by the bilinear transform, in float and in the order
// of the operations of JUCE's IIR designs, so that the coefficients are theirs to the bit.
std::array<float, 5> butterworthSection (Pass pass, double sampleRate, float frequency) noexcept
{
    constexpr float pi = 3.14159265358979323846f;
    constexpr float inverseQ = 1 / 0.70710678118654752440f;

    // The frequency must lie below half the sample rate, where the tangent is still positive and
    // finite.
    const auto tangent = std::tan (pi * frequency / static_cast<float> (sampleRate));
    const auto n = pass == Pass::low ? 1 / tangent : tangent;
    const auto nSquared = n * n;
    const auto c1 = 1 / (1 + inverseQ * n + nSquared);
    const auto a1 = pass == Pass::low ? c1 * 2 * (1 - nSquared) : c1 * 2 * (nSquared - 1);
    return { c1, pass == Pass::low ? c1 * 2 : c1 * -2, c1, a1, c1 * (1 - inverseQ * n + nSquared) };
}

bool isFinite (float v) noexcept { return std::isfinite (v); }

// Four biquads (low and high band of two channels) and four envelope followers (fast and
// slow of two channels) advance together, one lane each.
using Lanes = float __attribute__ ((vector_size (16)));
using LaneMask = decltype (Lanes {} < Lanes {});

// Filter lanes run low 0, high 0, low 1, high 1; follower lanes run fast 0, slow 0, fast 1, slow
// 1. A channel therefore owns lanes 2 * ch and 2 * ch + 1 in both.
struct DetectorLanes
{
    Lanes b0, b1, b2, a1, a2, s1, s2;
    Lanes attackCoeff, releaseCoeff, envelope;
};

template <int focus, bool linked>
void runDetectorLanes (DetectorLanes& d, const DetectorBank::Io& io, int numSamples) noexcept
{
    // Locals throughout: the stores below could alias `d` as far as the compiler knows.
    const auto b0 = d.b0, b1 = d.b1, b2 = d.b2, a1 = d.a1, a2 = d.a2;
    const auto attackCoeff = d.attackCoeff, releaseCoeff = d.releaseCoeff;
    const auto x0 = io.input[0], x1 = io.input[1];
    const auto copy0 = io.copy[0], copy1 = io.copy[1];
    const auto fast0 = io.fast[0], fast1 = io.fast[1], slow0 = io.slow[0], slow1 = io.slow[1];
    auto s1 = d.s1, s2 = d.s2, envelope = d.envelope;

    for (int i = 0; i < numSamples; ++i)
    {
        const Lanes x { x0[i], x0[i], x1[i], x1[i] };
        copy0[i] = x[0];
        copy1[i] = x[2];

        const auto y = b0 * x + s1;
        // Takes the previous s2, so it has to come before s2 is updated.
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;

        // Each band is repeated across its channel's two lanes, because the fast and the slow
        // follower both need the same detector.
        const auto lo = __builtin_shufflevector (y, y, 0, 0, 2, 2);
        const auto hi = __builtin_shufflevector (y, y, 1, 1, 3, 3);
        Lanes detector;
        // Focus 0 follows the low band and 2 the high band. The mix otherwise favours highs: a
        // sample wholly in the high band passes at 0.25 + 0.55 + 0.2 = 1, one wholly in the low
        // band at 0.55.
        if constexpr (focus == 0)
            detector = lo;
        else if constexpr (focus == 2)
            detector = hi;
        else
            detector = 0.25f * hi + (0.55f * x + 0.2f * (x - lo));

        // Clearing the sign bit gives the absolute value.
        auto e = (Lanes) ((LaneMask) detector & 0x7fffffff);
        if constexpr (linked)
        {
            // Swaps the channels but keeps fast against fast and slow against slow.
            const auto other = __builtin_shufflevector (e, e, 2, 3, 0, 1);
            e = e > other ? e : other;
        }
        // Chosen per lane: a rising detector takes the attack, an equal or falling one the
        // release. From 0 towards 1 with a coefficient of 0.966, the first step reaches 0.034.
        const auto coeff = e > envelope ? attackCoeff : releaseCoeff;
        envelope = e + coeff * (envelope - e);

        fast0[i] = envelope[0];
        slow0[i] = envelope[1];
        fast1[i] = envelope[2];
        slow1[i] = envelope[3];
    }

    d.s1 = s1;
    d.s2 = s2;
    d.envelope = envelope;
}
template <bool linked>
void runDetectorLanes (DetectorLanes& d, const DetectorBank::Io& io, int numSamples, int focus) noexcept
{
    // The choice is made once per block, leaving no focus branch inside the sample loop.
    switch (focus)
    {
        case 0:  runDetectorLanes<0, linked> (d, io, numSamples); break;
        case 2:  runDetectorLanes<2, linked> (d, io, numSamples); break;
        default: runDetectorLanes<1, linked> (d, io, numSamples); break;
    }
}

// A biquad's state is linear in its input, so the state of a sum is the sum of the states.
void recode (DetectorBank::Biquad& first, DetectorBank::Biquad& second, float scale) noexcept
{
    // Holds only while both filters share the same coefficients, as prepare() arranges. States 0.6
    // and 0.2 at scale 0.5 become 0.4 and 0.2; at scale 1 those return to 0.6 and 0.2.
    for (auto member : { &DetectorBank::Biquad::s1, &DetectorBank::Biquad::s2 })
    {
        const auto a = first.*member, b = second.*member;
        first.*member = (a + b) * scale;
        second.*member = (a - b) * scale;
    }
}

bool isCoded (Stereo stereo) noexcept { return stereo == Stereo::mid || stereo == Stereo::side; }
} // namespace

void DetectorBank::prepare (double rate) noexcept
{
    for (size_t ch = 0; ch < (size_t) maxShaperChannels; ++ch)
    {
        state.lowBand[ch].coefficients = butterworthSection (Pass::low, rate, 220.0f);
        state.highBand[ch].coefficients = butterworthSection (Pass::high, rate, 2400.0f);
    }

    for (size_t m = 0; m < profiles.size(); ++m)
    {
        const auto& t = profileTimes[m];
        profiles[m] = { onePoleCoefficient (t.fastAttack, rate), onePoleCoefficient (t.fastRelease, rate),
                        onePoleCoefficient (t.slowAttack, rate), onePoleCoefficient (t.slowRelease, rate),
                        t.sensitivityScale };
    }
}

void DetectorBank::clearFilters() noexcept
{
    for (auto* filters : { &state.lowBand, &state.highBand })
        for (auto& filter : *filters)
            filter.s1 = filter.s2 = 0.0f;
}

void DetectorBank::run (const Io& io, int numChannels, int numSamples, int mode, int focus, bool linked) noexcept
{
    // The mode is used as an index unchecked, so it must be from 0 to numModes - 1.
    const auto& p = profiles[(size_t) mode];
    const auto& l0 = state.lowBand[0].coefficients;
    const auto& h0 = state.highBand[0].coefficients;
    const auto& l1 = state.lowBand[1].coefficients;
    const auto& h1 = state.highBand[1].coefficients;
    const auto& e = state.envelopes;

    DetectorLanes d;
    d.b0 = Lanes { l0[0], h0[0], l1[0], h1[0] };
    d.b1 = Lanes { l0[1], h0[1], l1[1], h1[1] };
    d.b2 = Lanes { l0[2], h0[2], l1[2], h1[2] };
    d.a1 = Lanes { l0[3], h0[3], l1[3], h1[3] };
    d.a2 = Lanes { l0[4], h0[4], l1[4], h1[4] };
    d.s1 = Lanes { state.lowBand[0].s1, state.highBand[0].s1, state.lowBand[1].s1, state.highBand[1].s1 };
    d.s2 = Lanes { state.lowBand[0].s2, state.highBand[0].s2, state.lowBand[1].s2, state.highBand[1].s2 };
    d.attackCoeff = Lanes { p.fastAttackCoeff, p.slowAttackCoeff, p.fastAttackCoeff, p.slowAttackCoeff };
    d.releaseCoeff = Lanes { p.fastReleaseCoeff, p.slowReleaseCoeff, p.fastReleaseCoeff, p.slowReleaseCoeff };
    d.envelope = Lanes { e[0].fast, e[0].slow, e[1].fast, e[1].slow };

    if (linked)
        runDetectorLanes<true> (d, io, numSamples, focus);
    else
        runDetectorLanes<false> (d, io, numSamples, focus);

    // The envelope arrays need room up to this rounded length, not just numSamples.
    const auto padded = roundUpToVector (numSamples);
    for (size_t ch = 0; ch < (size_t) maxShaperChannels; ++ch)
    {
        std::fill (io.fast[ch] + numSamples, io.fast[ch] + padded, 0.0f);
        std::fill (io.slow[ch] + numSamples, io.slow[ch] + padded, 0.0f);
    }

    // With one channel, lanes 2 and 3 are dropped here, which is what preserves the second
    // channel's stored state.
    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto lane = 2 * ch;
        auto& low = state.lowBand[(size_t) ch];
        auto& high = state.highBand[(size_t) ch];
        low.s1 = d.s1[lane];
        low.s2 = d.s2[lane];
        high.s1 = d.s1[lane + 1];
        high.s2 = d.s2[lane + 1];
        state.envelopes[(size_t) ch] = { d.envelope[lane], d.envelope[lane + 1] };
    }
}

void DetectorBank::changeStereo (Stereo from, Stereo to) noexcept
{
    auto& [first, second] = state.envelopes;
    if (isCoded (from) != isCoded (to))
    {
        // Mid and side are half the sum and half the difference, while left and right are the
        // plain sum and difference. Envelopes of 0.8 and 0.4 entering mid/side both become 0.6.
        const auto scale = isCoded (to) ? 0.5f : 1.0f;
        recode (state.lowBand[0], state.lowBand[1], scale);
        recode (state.highBand[0], state.highBand[1], scale);

        // The envelopes of a sum are not the sums of the envelopes; these bound them, so that
        // the new pair's followers start at no less than they would have reached, where a
        // follower that started lower would take the signal on it for a hit.
        first = second = { (first.fast + second.fast) * scale, (first.slow + second.slow) * scale };
    }

    // Linked followers receive identical detectors, so starting them equal keeps them equal from
    // then on.
    if (to == Stereo::linked)
    {
        first = second = { std::max (first.fast, second.fast), std::max (first.slow, second.slow) };
    }
}

// The resamplers' filters have finite memory and clear by themselves; these do not.
void DetectorBank::recoverNonFiniteState (int numChannels) noexcept
{
    for (size_t ch = 0; ch < (size_t) numChannels; ++ch)
    {
        auto& low = state.lowBand[ch];
        auto& high = state.highBand[ch];
        auto& envelope = state.envelopes[ch];

        // One bad value resets the channel's filters and envelopes together, since the filters
        // feed the followers. Coefficients and the other channel are untouched.
        if (isFinite (low.s1) && isFinite (low.s2) && isFinite (high.s1) && isFinite (high.s2)
            && isFinite (envelope.fast) && isFinite (envelope.slow))
            continue;

        low.s1 = low.s2 = high.s1 = high.s2 = 0.0f;
        envelope = {};
    }
}
} // namespace vantrel
