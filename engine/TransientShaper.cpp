#include "TransientShaper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vantrel
{
namespace
{
constexpr int vectorAlignment = 16; // floats: a cache line, and a multiple of every vector width

// Scratch arrays: the smoothed controls, then per channel the samples, both
// envelopes and the wet signal, then the clip normaliser.
enum ScratchArray
{
    firstControl = 0,
    firstSamples = firstControl + TransientShaper::numSmoothedValues,
    firstFast = firstSamples + TransientShaper::maxChannels,
    firstSlow = firstFast + TransientShaper::maxChannels,
    firstSustainPart = firstSlow + TransientShaper::maxChannels,
    firstWet = firstSustainPart + TransientShaper::maxChannels,
    clipNormArray = firstWet + TransientShaper::maxChannels,
    numScratchArrays
};

struct ProfileTimes { float fastAttack, fastRelease, slowAttack, slowRelease, sensitivityScale; };

constexpr std::array<ProfileTimes, 3> profileTimes { {
    { 0.0006f, 0.014f, 0.016f, 0.12f, 1.1f },   // Tight
    { 0.0003f, 0.012f, 0.034f, 0.24f, 1.25f },  // Punch
    { 0.0012f, 0.03f, 0.045f, 0.32f, 0.86f },   // Smooth
} };

float onePoleCoefficient (float seconds, double sampleRate) noexcept
{
    return (float) std::exp (-1.0 / std::max (1.0, (double) seconds * sampleRate));
}

int roundUpToVector (int n) noexcept
{
    return (n + vectorAlignment - 1) / vectorAlignment * vectorAlignment;
}

enum class Pass { low, high };

// A second-order Butterworth section by the bilinear transform, in float and in the order
// of the operations of JUCE's IIR designs, so that the coefficients are theirs to the bit.
std::array<float, 5> butterworthSection (Pass pass, double sampleRate, float frequency) noexcept
{
    constexpr float pi = 3.14159265358979323846f;
    constexpr float inverseQ = 1 / 0.70710678118654752440f;

    const auto tangent = std::tan (pi * frequency / static_cast<float> (sampleRate));
    const auto n = pass == Pass::low ? 1 / tangent : tangent;
    const auto nSquared = n * n;
    const auto c1 = 1 / (1 + inverseQ * n + nSquared);
    const auto a1 = pass == Pass::low ? c1 * 2 * (1 - nSquared) : c1 * 2 * (nSquared - 1);
    return { c1, pass == Pass::low ? c1 * 2 : c1 * -2, c1, a1, c1 * (1 - inverseQ * n + nSquared) };
}

bool isFinite (float v) noexcept { return std::isfinite (v); }

//==============================================================================
// The live view's frames: a hit is marked when the transient amount rises through the
// first value, and the next only once it has fallen below the second.
constexpr float onsetAmount = 0.5f;
constexpr float rearmAmount = 0.25f;

//==============================================================================
// The detector pass: four biquads (low and high band of two channels) and four
// envelope followers (fast and slow of two channels) advance together, one lane each.
using Lanes = float __attribute__ ((vector_size (16)));
using LaneMask = decltype (Lanes {} < Lanes {});

struct DetectorLanes
{
    Lanes b0, b1, b2, a1, a2, s1, s2;
    Lanes attackCoeff, releaseCoeff, envelope;
};

struct DetectorIo
{
    const float* x[2];
    float* copy[2]; // where the kernel reads the input samples
    float* fast[2];
    float* slow[2];
};

template <int focus>
void runDetectorLanes (DetectorLanes& d, const DetectorIo& io, int numSamples) noexcept
{
    // Locals throughout: the stores below could alias `d` as far as the compiler knows.
    const auto b0 = d.b0, b1 = d.b1, b2 = d.b2, a1 = d.a1, a2 = d.a2;
    const auto attackCoeff = d.attackCoeff, releaseCoeff = d.releaseCoeff;
    const auto x0 = io.x[0], x1 = io.x[1];
    const auto copy0 = io.copy[0], copy1 = io.copy[1];
    const auto fast0 = io.fast[0], fast1 = io.fast[1], slow0 = io.slow[0], slow1 = io.slow[1];
    auto s1 = d.s1, s2 = d.s2, envelope = d.envelope;

    for (int i = 0; i < numSamples; ++i)
    {
        const Lanes x { x0[i], x0[i], x1[i], x1[i] };
        copy0[i] = x[0];
        copy1[i] = x[2];

        const auto y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;

        const auto lo = __builtin_shufflevector (y, y, 0, 0, 2, 2);
        const auto hi = __builtin_shufflevector (y, y, 1, 1, 3, 3);
        Lanes detector;
        if constexpr (focus == 0)
            detector = lo;
        else if constexpr (focus == 2)
            detector = hi;
        else
            detector = 0.25f * hi + (0.55f * x + 0.2f * (x - lo));

        const auto e = (Lanes) ((LaneMask) detector & 0x7fffffff);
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
} // namespace

//==============================================================================
TransientShaper::TransientShaper()
{
    useInstructionSet (isAvailable (InstructionSet::avx2) ? InstructionSet::avx2 : InstructionSet::baseline);
}

bool TransientShaper::isAvailable (InstructionSet set) noexcept
{
    if (set == InstructionSet::baseline)
        return true;

   #if VANTREL_HAS_AVX2_KERNEL
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
   #else
    return false;
   #endif
}

bool TransientShaper::useInstructionSet (InstructionSet set) noexcept
{
    if (! isAvailable (set))
        return false;

   #if VANTREL_HAS_AVX2_KERNEL
    kernel = set == InstructionSet::avx2 ? shapeBlockAvx2 : shapeBlockBaseline;
    summer = set == InstructionSet::avx2 ? sumFrameAvx2 : sumFrameBaseline;
   #else
    kernel = shapeBlockBaseline;
    summer = sumFrameBaseline;
   #endif
    return true;
}

const std::array<TransientShaper::SmoothedValue, TransientShaper::numSmoothedValues> TransientShaper::smoothedValues { {
    { &TransientShaper::attackSmoothed,      &ShaperTargets::attackDb,    &KernelBlock::attackDb,    0.02, false },
    { &TransientShaper::sustainSmoothed,     &ShaperTargets::sustainDb,   &KernelBlock::sustainDb,   0.02, false },
    { &TransientShaper::sensitivitySmoothed, &ShaperTargets::sensitivity, &KernelBlock::sensitivity, 0.03, false },
    { &TransientShaper::punchSmoothed,       &ShaperTargets::punch,       &KernelBlock::punch,       0.03, false },
    { &TransientShaper::clipSmoothed,        &ShaperTargets::clip,        &KernelBlock::clip,        0.03, false },
    { &TransientShaper::mixSmoothed,         &ShaperTargets::mix,         &KernelBlock::mix,         0.03, false },
    { &TransientShaper::outputGainSmoothed,  &ShaperTargets::outputGain,  &KernelBlock::outputGain,  0.02, false },
    { &TransientShaper::powerSmoothed,       &ShaperTargets::power,       &KernelBlock::power,       0.02, false },
    { &TransientShaper::listenOutputSmoothed,    &ShaperTargets::listenOutput,    &KernelBlock::listenOutput,    0.02, true },
    { &TransientShaper::listenDeltaSmoothed,     &ShaperTargets::listenDelta,     &KernelBlock::listenDelta,     0.02, true },
    { &TransientShaper::listenTransientSmoothed, &ShaperTargets::listenTransient, &KernelBlock::listenTransient, 0.02, true },
    { &TransientShaper::listenSustainSmoothed,   &ShaperTargets::listenSustain,   &KernelBlock::listenSustain,   0.02, true },
} };

int TransientShaper::getLatencySamples (bool) const noexcept
{
    return 0;
}

void TransientShaper::prepare (double sampleRate, int maximumBlockSize, const ShaperTargets& initial)
{
    currentSampleRate = sampleRate;

    for (int ch = 0; ch < maxChannels; ++ch)
    {
        lowBandFilters[(size_t) ch].coefficients = butterworthSection (Pass::low, sampleRate, 220.0f);
        highBandFilters[(size_t) ch].coefficients = butterworthSection (Pass::high, sampleRate, 2400.0f);
    }

    for (size_t m = 0; m < modeProfiles.size(); ++m)
    {
        const auto& t = profileTimes[m];
        modeProfiles[m] = { onePoleCoefficient (t.fastAttack, sampleRate), onePoleCoefficient (t.fastRelease, sampleRate),
                            onePoleCoefficient (t.slowAttack, sampleRate), onePoleCoefficient (t.slowRelease, sampleRate),
                            t.sensitivityScale };
    }

    for (const auto& value : smoothedValues)
        (this->*value.smoother).reset (sampleRate, value.rampSeconds);

    frameLength = std::max (1, (int) std::lround (liveFrameSeconds * sampleRate));
    pieceCapacity = roundUpToVector (std::max (maximumBlockSize, vectorAlignment));
    scratch.assign ((size_t) (pieceCapacity * numScratchArrays + vectorAlignment), 0.0f);
    reset (initial);
}

void TransientShaper::reset (const ShaperTargets& current) noexcept
{
    for (auto* filters : { &lowBandFilters, &highBandFilters })
        for (auto& filter : *filters)
            filter.s1 = filter.s2 = 0.0f;

    envelopeStates = {};
    setTargets (current, &LinearSmoother::setCurrentAndTarget);
    peaks = {};
    frameFill = 0;
    pendingFrame = {};
    onsetArmed = true;
}

float* TransientShaper::scratchArray (int index) noexcept
{
    auto address = reinterpret_cast<std::uintptr_t> (scratch.data());
    const auto alignmentBytes = (std::uintptr_t) vectorAlignment * sizeof (float);
    address = (address + alignmentBytes - 1) / alignmentBytes * alignmentBytes;
    return reinterpret_cast<float*> (address) + (size_t) index * (size_t) pieceCapacity;
}

void TransientShaper::setTargets (const ShaperTargets& t, SmootherUpdate update) noexcept
{
    for (const auto& value : smoothedValues)
        ((this->*value.smoother).*update) (t.*value.target);

    mode = t.mode;
    focus = t.focus;
}

void TransientShaper::process (float* const* channels, int numChannels, int numSamples, const ShaperTargets& targets) noexcept
{
    setTargets (targets, &LinearSmoother::setTarget);
    peaks = {};

    if (pieceCapacity == 0)
        return; // never prepared: nothing to process with

    numChannels = std::min (numChannels, maxChannels);

    for (int offset = 0; offset < numSamples; offset += pieceCapacity)
        processPiece (channels, numChannels, offset, std::min (pieceCapacity, numSamples - offset));
}

// The listen weights ramp together, so while the output's holds at 1 every other holds at 0 and
// the kernel does not read them.
void TransientShaper::fillControls (KernelBlock& block, int numSamples) noexcept
{
    block.listening = listenOutputSmoothed.isRamping() || listenOutputSmoothed.getTarget() != 1.0f;

    for (size_t k = 0; k < smoothedValues.size(); ++k)
    {
        if (smoothedValues[k].listenWeight && ! block.listening)
            continue;

        auto& smoother = this->*smoothedValues[k].smoother;
        auto* values = scratchArray (firstControl + (int) k);
        const auto ramping = smoother.isRamping();
        smoother.fill (values, ramping ? numSamples : vectorAlignment);
        block.*smoothedValues[k].control = { values, ramping ? -1 : 0 };
    }
}

void TransientShaper::processPiece (float* const* channels, int numChannels, int offset, int numSamples) noexcept
{
    KernelBlock block;
    fillControls (block, numSamples);

    if (numChannels == 0)
        return;

    // The detectors copy the input into the scratch samples as they read it; a
    // missing second channel reads and copies zeros.
    const auto padded = roundUpToVector (numSamples);
    std::array<const float*, maxChannels> input {};
    for (int ch = 0; ch < maxChannels; ++ch)
    {
        auto* samples = scratchArray (firstSamples + ch);
        std::fill (samples + (ch < numChannels ? numSamples : 0), samples + padded, 0.0f);
        input[(size_t) ch] = ch < numChannels ? channels[ch] + offset : samples;
    }

    runDetectors (input, numChannels, numSamples);

    block.numSamples = numSamples;
    block.paddedSamples = padded;
    block.numChannels = numChannels;
    // From the chunk's own values: the smoothers have already moved on.
    block.punchRamping = block.punch.indexMask != 0;
    block.punchActive = block.punchRamping || block.punch.values[0] > 0.0f;
    block.clipRamping = block.clip.indexMask != 0;
    block.clipActive = block.clipRamping || block.clip.values[0] > KernelBlock::clipThreshold;
    block.sensitivityScale = modeProfiles[(size_t) mode].sensitivityScale;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        block.output[ch] = channels[ch] + offset;
        block.samples[ch] = scratchArray (firstSamples + ch);
        block.fast[ch] = scratchArray (firstFast + ch);
        block.slow[ch] = scratchArray (firstSlow + ch);
        block.sustainPart[ch] = scratchArray (firstSustainPart + ch);
        block.wet[ch] = scratchArray (firstWet + ch);
    }
    block.clipNorm = scratchArray (clipNormArray);

    kernel (block);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        peaks.input[(size_t) ch] = std::max (peaks.input[(size_t) ch], block.inputPeak[ch]);
        peaks.output[(size_t) ch] = std::max (peaks.output[(size_t) ch], block.outputPeak[ch]);
    }

    collectFrames (block);
    recoverNonFiniteState (numChannels);
}

void TransientShaper::runDetectors (const std::array<const float*, maxChannels>& input, int numChannels, int numSamples) noexcept
{
    const auto& profile = modeProfiles[(size_t) mode];
    const auto& l0 = lowBandFilters[0].coefficients;
    const auto& h0 = highBandFilters[0].coefficients;
    const auto& l1 = lowBandFilters[1].coefficients;
    const auto& h1 = highBandFilters[1].coefficients;

    DetectorLanes d;
    d.b0 = Lanes { l0[0], h0[0], l1[0], h1[0] };
    d.b1 = Lanes { l0[1], h0[1], l1[1], h1[1] };
    d.b2 = Lanes { l0[2], h0[2], l1[2], h1[2] };
    d.a1 = Lanes { l0[3], h0[3], l1[3], h1[3] };
    d.a2 = Lanes { l0[4], h0[4], l1[4], h1[4] };
    d.s1 = Lanes { lowBandFilters[0].s1, highBandFilters[0].s1, lowBandFilters[1].s1, highBandFilters[1].s1 };
    d.s2 = Lanes { lowBandFilters[0].s2, highBandFilters[0].s2, lowBandFilters[1].s2, highBandFilters[1].s2 };
    d.attackCoeff = Lanes { profile.fastAttackCoeff, profile.slowAttackCoeff, profile.fastAttackCoeff, profile.slowAttackCoeff };
    d.releaseCoeff = Lanes { profile.fastReleaseCoeff, profile.slowReleaseCoeff, profile.fastReleaseCoeff, profile.slowReleaseCoeff };
    d.envelope = Lanes { envelopeStates[0].fast, envelopeStates[0].slow, envelopeStates[1].fast, envelopeStates[1].slow };

    DetectorIo io { { input[0], input[1] },
                    { scratchArray (firstSamples), scratchArray (firstSamples + 1) },
                    { scratchArray (firstFast), scratchArray (firstFast + 1) },
                    { scratchArray (firstSlow), scratchArray (firstSlow + 1) } };

    switch (focus)
    {
        case 0:  runDetectorLanes<0> (d, io, numSamples); break;
        case 2:  runDetectorLanes<2> (d, io, numSamples); break;
        default: runDetectorLanes<1> (d, io, numSamples); break;
    }

    const auto padded = roundUpToVector (numSamples);
    for (int ch = 0; ch < maxChannels; ++ch)
    {
        std::fill (io.fast[ch] + numSamples, io.fast[ch] + padded, 0.0f);
        std::fill (io.slow[ch] + numSamples, io.slow[ch] + padded, 0.0f);
    }

    // A mono layout leaves the second channel's state as it was.
    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto lane = 2 * ch;
        lowBandFilters[(size_t) ch].s1 = d.s1[lane];
        lowBandFilters[(size_t) ch].s2 = d.s2[lane];
        highBandFilters[(size_t) ch].s1 = d.s1[lane + 1];
        highBandFilters[(size_t) ch].s2 = d.s2[lane + 1];
        envelopeStates[(size_t) ch] = { d.envelope[lane], d.envelope[lane + 1] };
    }
}

void TransientShaper::collectFrames (const KernelBlock& block) noexcept
{
    for (int start = 0; start < block.numSamples;)
    {
        const auto end = std::min (block.numSamples, start + frameLength - frameFill);
        const auto sums = summer (block, start, end);
        pendingFrame.inputPeak = std::max (pendingFrame.inputPeak, sums.inputPeak);
        pendingFrame.outputPeak = std::max (pendingFrame.outputPeak, sums.outputPeak);
        pendingFrame.amountPeak = std::max (pendingFrame.amountPeak, sums.amountPeak);
        pendingFrame.amountSum += sums.amountSum;
        pendingFrame.amountCount += (end - start) * block.numChannels;

        frameFill += end - start;
        if (frameFill == frameLength)
            finishFrame (block, end - 1);
        start = end;
    }
}

// The gain stage's gain for a steady transient amount, with the controls where the frame ends.
void TransientShaper::finishFrame (const KernelBlock& block, int lastSample) noexcept
{
    const auto control = [&block, lastSample] (KernelBlock::Control KernelBlock::* c) { return *(block.*c).at (lastSample); };
    const auto a = pendingFrame.amountSum / (float) std::max (1, pendingFrame.amountCount);
    const auto w = std::clamp (1.0f - a * (KernelBlock::punchShapeBase - KernelBlock::punchShapeSlope * control (&KernelBlock::punch)),
                               0.0f, 1.0f);
    const auto shaped = a * std::pow (10.0f, 0.05f * control (&KernelBlock::attackDb) * a)
                      + (1.0f - a) * std::pow (10.0f, 0.05f * control (&KernelBlock::sustainDb) * w);
    const auto mixed = 1.0f + control (&KernelBlock::mix) * (shaped - 1.0f);
    const auto gain = 1.0f + control (&KernelBlock::power) * (mixed * control (&KernelBlock::outputGain) - 1.0f);

    const auto onset = onsetArmed && pendingFrame.amountPeak >= onsetAmount;
    if (onset)
        onsetArmed = false;
    else if (pendingFrame.amountPeak < rearmAmount)
        onsetArmed = true;

    liveFrames.push ({ pendingFrame.inputPeak, pendingFrame.outputPeak, isFinite (gain) ? gain : 1.0f, onset });
    pendingFrame = {};
    frameFill = 0;
}

void TransientShaper::recoverNonFiniteState (int numChannels) noexcept
{
    // One NaN or infinity in the input would otherwise stay in the recursions for good.
    for (size_t ch = 0; ch < (size_t) numChannels; ++ch)
    {
        auto& low = lowBandFilters[ch];
        auto& high = highBandFilters[ch];
        auto& envelope = envelopeStates[ch];

        if (isFinite (low.s1) && isFinite (low.s2) && isFinite (high.s1) && isFinite (high.s2)
            && isFinite (envelope.fast) && isFinite (envelope.slow))
            continue;

        low.s1 = low.s2 = high.s1 = high.s2 = 0.0f;
        envelope = {};
    }
}
} // namespace vantrel
