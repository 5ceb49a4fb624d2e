#include "TransientShaper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

#if defined(__SSE__)
 #include <xmmintrin.h>
#endif

namespace vantrel
{
namespace
{
constexpr int vectorAlignment = 16; // floats: a cache line, and a multiple of every vector width

// Scratch arrays, at each rate: the smoothed controls, then per channel the samples, both
// envelopes and the wet signal, then the clip normaliser; then, for a change of path, the
// oversampled path's output per channel and the weight between the paths.
enum ScratchArray
{
    firstControl = 0,
    firstSamples = firstControl + TransientShaper::numSmoothedValues,
    firstFast = firstSamples + TransientShaper::maxChannels,
    firstSlow = firstFast + TransientShaper::maxChannels,
    firstSustainPart = firstSlow + TransientShaper::maxChannels,
    firstWet = firstSustainPart + TransientShaper::maxChannels,
    clipNormArray = firstWet + TransientShaper::maxChannels,
    firstSwitchOutput,
    switchWeightArray = firstSwitchOutput + TransientShaper::maxChannels,
    firstBandEdge,
    resampledArray = firstBandEdge + TransientShaper::maxChannels,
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

// Denormals cost a hundredfold on x86, and the resamplers' tails at the highest internal rates
// reach them: flushed to zero while the shaper runs, whatever its caller has set.
class DenormalsFlushed
{
public:
   #if defined(__SSE__)
    DenormalsFlushed() noexcept : saved (_mm_getcsr()) { _mm_setcsr (saved | flushToZero | denormalsAreZero); }
    ~DenormalsFlushed() { _mm_setcsr (saved); }

private:
    static constexpr unsigned flushToZero = 0x8000, denormalsAreZero = 0x0040;
    unsigned saved;
   #endif
};

size_t resamplingFor (Oversampling oversampling) noexcept { return oversampling == Oversampling::max ? 1 : 0; }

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
    convolve = set == InstructionSet::avx2 ? convolveAvx2 : convolveBaseline;
   #else
    kernel = shapeBlockBaseline;
    summer = sumFrameBaseline;
    convolve = convolveBaseline;
   #endif
    return true;
}

const std::array<TransientShaper::SmoothedValue, TransientShaper::numSmoothedValues> TransientShaper::smoothedValues { {
    { &TransientShaper::attackSmoothed,          &ShaperTargets::attackDb,        &KernelBlock::attackDb,        0.02, Role::shaping },
    { &TransientShaper::sustainSmoothed,         &ShaperTargets::sustainDb,       &KernelBlock::sustainDb,       0.02, Role::shaping },
    { &TransientShaper::sensitivitySmoothed,     &ShaperTargets::sensitivity,     &KernelBlock::sensitivity,     0.03, Role::shaping },
    { &TransientShaper::punchSmoothed,           &ShaperTargets::punch,           &KernelBlock::punch,           0.03, Role::shaping },
    { &TransientShaper::clipSmoothed,            &ShaperTargets::clip,            &KernelBlock::clip,            0.03, Role::shaping },
    { &TransientShaper::mixSmoothed,             &ShaperTargets::mix,             &KernelBlock::mix,             0.03, Role::mixing },
    { &TransientShaper::outputGainSmoothed,      &ShaperTargets::outputGain,      &KernelBlock::outputGain,      0.02, Role::mixing },
    { &TransientShaper::powerSmoothed,           &ShaperTargets::power,           &KernelBlock::power,           0.02, Role::mixing },
    { &TransientShaper::listenOutputSmoothed,    &ShaperTargets::listenOutput,    &KernelBlock::listenOutput,    0.02, Role::listening },
    { &TransientShaper::listenDeltaSmoothed,     &ShaperTargets::listenDelta,     &KernelBlock::listenDelta,     0.02, Role::listening },
    { &TransientShaper::listenTransientSmoothed, &ShaperTargets::listenTransient, &KernelBlock::listenTransient, 0.02, Role::listening },
    { &TransientShaper::listenSustainSmoothed,   &ShaperTargets::listenSustain,   &KernelBlock::listenSustain,   0.02, Role::listening },
} };

int TransientShaper::getLatencySamples (Oversampling oversampling) const noexcept
{
    return oversampling == Oversampling::none ? 0 : resamplings[resamplingFor (oversampling)].latency.load();
}

void TransientShaper::prepareDetectors (Detectors& d, double rate) noexcept
{
    for (int ch = 0; ch < maxChannels; ++ch)
    {
        d.lowBand[(size_t) ch].coefficients = butterworthSection (Pass::low, rate, 220.0f);
        d.highBand[(size_t) ch].coefficients = butterworthSection (Pass::high, rate, 2400.0f);
    }

    for (size_t m = 0; m < d.profiles.size(); ++m)
    {
        const auto& t = profileTimes[m];
        d.profiles[m] = { onePoleCoefficient (t.fastAttack, rate), onePoleCoefficient (t.fastRelease, rate),
                          onePoleCoefficient (t.slowAttack, rate), onePoleCoefficient (t.slowRelease, rate),
                          t.sensitivityScale };
    }
}

void TransientShaper::prepare (double sampleRate, int maximumBlockSize, const ShaperTargets& initial)
{
    currentSampleRate = sampleRate;
    constexpr std::array<double, 2> internalRates { hqInternalRate, maxInternalRate };
    for (size_t k = 0; k < resamplings.size(); ++k)
    {
        auto& r = resamplings[k];
        r.plan = planOversampling (sampleRate, internalRates[k]);
        r.latency = r.plan.latency;
        // An internal sample level with a host one, as the upsampling's delay leaves them.
        r.envelopePhase = r.plan.upsamplingDelay % r.plan.factor;
        r.envelopeDelay = r.plan.latency - (r.plan.upsamplingDelay - r.envelopePhase) / r.plan.factor;
    }

    prepareDetectors (detectors[hostRate], sampleRate);

    for (const auto& value : smoothedValues)
        (this->*value.smoother).reset (sampleRate, value.rampSeconds);
    pathWeight.reset (sampleRate, switchCrossfadeSeconds);
    warmUpLength = std::max (1, (int) std::lround (switchWarmUpSeconds * sampleRate));

    frameLength = std::max (1, (int) std::lround (liveFrameSeconds * sampleRate));
    pieceCapacity = roundUpToVector (std::max (maximumBlockSize, vectorAlignment));
    oversampledPiece = std::min (pieceCapacity, maximumOversampledPiece);
    // Max's factor is the larger: both share the one space.
    const auto largestFactor = resamplings.back().plan.factor;
    const auto oversampledCapacity = largestFactor > 1 ? roundUpToVector (oversampledPiece * largestFactor) : 0;
    scratch.assign ((size_t) ((pieceCapacity + oversampledCapacity) * numScratchArrays + vectorAlignment), 0.0f);

    auto address = reinterpret_cast<std::uintptr_t> (scratch.data());
    const auto alignmentBytes = (std::uintptr_t) vectorAlignment * sizeof (float);
    auto* aligned = reinterpret_cast<float*> ((address + alignmentBytes - 1) / alignmentBytes * alignmentBytes);
    spaces[hostRate] = { aligned, pieceCapacity };
    spaces[oversampled] = { aligned + (size_t) pieceCapacity * numScratchArrays, oversampledCapacity };

    for (auto& r : resamplings)
        for (int ch = 0; ch < maxChannels; ++ch)
        {
            r.upsamplers[(size_t) ch].prepare (r.plan, oversampledPiece);
            for (auto& signal : r.downsamplers)
                signal[(size_t) ch].prepare (r.plan, oversampledPiece);
            r.dryDelays[(size_t) ch].assign ((size_t) (r.plan.latency + oversampledPiece), 0.0f);
            for (auto& line : r.envelopeDelays[(size_t) ch])
                line.assign ((size_t) (r.envelopeDelay + oversampledPiece), 0.0f);
        }
    reset (initial);
}

void TransientShaper::reset (const ShaperTargets& current) noexcept
{
    setTargets (current, &LinearSmoother::setCurrentAndTarget);
    useResampling (wantedResampling);
    pathWeight.setCurrentAndTarget (oversampledWanted() ? 1.0f : 0.0f);
    warmUpRemaining = 0;
    fresh = true;
    startPath (hostRate);
    startPath (oversampled);
    for (auto& d : detectors)
        d.envelopes = {};

    peaks = {};
    frameFill = 0;
    pendingFrame = {};
    onsetArmed = true;
}

// A path that starts while the other plays takes over its envelopes, which mean the
// same at any rate; its filters and resamplers start from silence.
void TransientShaper::startPath (Path path) noexcept
{
    auto& d = detectors[(size_t) path];
    for (auto* filters : { &d.lowBand, &d.highBand })
        for (auto& filter : *filters)
            filter.s1 = filter.s2 = 0.0f;
    d.envelopes = detectors[path == hostRate ? oversampled : hostRate].envelopes;

    if (path != oversampled)
        return;

    auto& r = resampling();
    for (int ch = 0; ch < maxChannels; ++ch)
    {
        r.upsamplers[(size_t) ch].reset();
        for (auto& signal : r.downsamplers)
            signal[(size_t) ch].reset();
        std::fill (r.dryDelays[(size_t) ch].begin(), r.dryDelays[(size_t) ch].end(), 0.0f);
        for (auto& line : r.envelopeDelays[(size_t) ch])
            std::fill (line.begin(), line.end(), 0.0f);
    }
    portionsRunning = false;
    for (size_t k = 0; k < smoothedValues.size(); ++k)
        lastShapingValues[k] = (this->*smoothedValues[k].smoother).getCurrent();
}

void TransientShaper::setTargets (const ShaperTargets& t, SmootherUpdate update) noexcept
{
    for (const auto& value : smoothedValues)
        ((this->*value.smoother).*update) (t.*value.target);

    mode = t.mode;
    focus = t.focus;
    wantedResampling = (int) resamplingFor (t.oversampling);
    wantOversampled = t.oversampling != Oversampling::none && resamplings[(size_t) wantedResampling].plan.factor > 1;
}

void TransientShaper::process (float* const* channels, int numChannels, int numSamples, const ShaperTargets& targets) noexcept
{
    const DenormalsFlushed flushed;
    setTargets (targets, &LinearSmoother::setTarget);
    peaks = {};

    if (pieceCapacity == 0)
        return; // never prepared: nothing to process with

    numChannels = std::min (numChannels, maxChannels);

    for (int offset = 0; offset < numSamples;)
    {
        followQuality();
        const auto capacity = runs (oversampled) ? oversampledPiece : pieceCapacity;
        const auto n = std::min (capacity, numSamples - offset);
        processPiece (channels, numChannels, offset, n);
        advanceSwitch (n);
        offset += n;
        fresh = false;
    }
}

//==============================================================================
bool TransientShaper::runs (Path path) const noexcept
{
    const auto heard = isOversampledHeard() ? oversampled : hostRate;
    return path == heard || pathWeight.isRamping() || warmUpRemaining > 0;
}

void TransientShaper::useResampling (int index) noexcept
{
    inUse = index;
    prepareDetectors (detectors[oversampled], currentSampleRate * resampling().plan.factor);
}

// A change warms the other path up unheard, then crossfades to it; a change back during
// the crossfade turns it round, and one during the warm-up calls it off. From one internal
// rate to another the way leads through the host's: the oversampled path takes the other
// resampling once it has gone quiet.
void TransientShaper::followQuality() noexcept
{
    if (inUse != wantedResampling && (fresh || ! runs (oversampled)))
    {
        useResampling (wantedResampling);
        startPath (oversampled);
    }

    const auto wanted = oversampledWanted();
    if (wanted == isOversampledHeard())
    {
        warmUpRemaining = 0;
        return;
    }

    // Before the first sample there is nothing to fade from: a host that prepares first
    // and loads the state after starts in the state's path.
    if (fresh)
    {
        pathWeight.setCurrentAndTarget (wanted ? 1.0f : 0.0f);
        return;
    }

    if (pathWeight.isRamping())
        pathWeight.setTarget (wanted ? 1.0f : 0.0f);
    else if (warmUpRemaining == 0)
    {
        startPath (wanted ? oversampled : hostRate);
        warmUpRemaining = warmUpLength;
    }
}

void TransientShaper::advanceSwitch (int numSamples) noexcept
{
    if (warmUpRemaining == 0)
        return;

    warmUpRemaining = std::max (0, warmUpRemaining - numSamples);
    if (warmUpRemaining == 0)
        pathWeight.setTarget (oversampledWanted() ? 1.0f : 0.0f);
}

//==============================================================================
// The listen weights ramp together, so while the output's holds at 1 every other holds at 0 and
// the kernel does not read them.
void TransientShaper::fillControls (KernelBlock& block, int numSamples) noexcept
{
    block.listening = listenOutputSmoothed.isRamping() || listenOutputSmoothed.getTarget() != 1.0f;

    for (size_t k = 0; k < smoothedValues.size(); ++k)
    {
        if (smoothedValues[k].role == Role::listening && ! block.listening)
            continue;

        auto& smoother = this->*smoothedValues[k].smoother;
        auto* values = spaces[hostRate].array (firstControl + (int) k);
        const auto ramping = smoother.isRamping();
        smoother.fill (values, ramping ? numSamples : vectorAlignment);
        block.*smoothedValues[k].control = { values, ramping ? -1 : 0 };
    }
}

// Both paths read the piece's one set of controls. While they both run, the oversampled one
// goes first, into arrays of its own, and the one heard the more reports the peaks and frames.
void TransientShaper::processPiece (float* const* channels, int numChannels, int offset, int numSamples) noexcept
{
    KernelBlock block;
    fillControls (block, numSamples);

    if (numChannels == 0)
        return;

    const auto both = runs (hostRate) && runs (oversampled);
    Channels input {}, oversampledOutput {};
    for (int ch = 0; ch < numChannels; ++ch)
    {
        input[(size_t) ch] = channels[ch] + offset;
        oversampledOutput[(size_t) ch] = both ? spaces[hostRate].array (firstSwitchOutput + ch) : input[(size_t) ch];
    }

    if (runs (oversampled))
        processOversampled (block, input, oversampledOutput, numChannels, numSamples, isOversampledHeard());
    if (runs (hostRate))
        processAtHostRate (block, input, numChannels, numSamples, ! isOversampledHeard());
    if (both)
        blendPaths (channels, numChannels, offset, oversampledOutput, numSamples);
}

void TransientShaper::setFlagsFromControls (KernelBlock& block, Path path) const noexcept
{
    // From the chunk's own values: the smoothers have already moved on.
    block.punchRamping = block.punch.indexMask != 0;
    block.punchActive = block.punchRamping || block.punch.values[0] > 0.0f;
    block.clipRamping = block.clip.indexMask != 0;
    block.clipActive = block.clipRamping || block.clip.values[0] > KernelBlock::clipThreshold;
    block.sensitivityScale = detectors[(size_t) path].profiles[(size_t) mode].sensitivityScale;
}

void TransientShaper::useScratch (KernelBlock& block, const Scratch& space, int numChannels, int numSamples) noexcept
{
    block.numSamples = numSamples;
    block.paddedSamples = roundUpToVector (numSamples);
    block.numChannels = numChannels;
    for (int ch = 0; ch < numChannels; ++ch)
    {
        block.samples[ch] = space.array (firstSamples + ch);
        block.fast[ch] = space.array (firstFast + ch);
        block.slow[ch] = space.array (firstSlow + ch);
        block.sustainPart[ch] = space.array (firstSustainPart + ch);
        block.wet[ch] = space.array (firstWet + ch);
    }
    block.clipNorm = space.array (clipNormArray);
}

void TransientShaper::processAtHostRate (KernelBlock block, const Channels& channels, int numChannels, int numSamples,
                                         bool reportIt) noexcept
{
    const auto& space = spaces[hostRate];

    // The detectors copy the input into the scratch samples as they read it; a
    // missing second channel reads and copies zeros.
    const auto padded = roundUpToVector (numSamples);
    std::array<const float*, maxChannels> input {};
    for (int ch = 0; ch < maxChannels; ++ch)
    {
        auto* samples = space.array (firstSamples + ch);
        std::fill (samples + (ch < numChannels ? numSamples : 0), samples + padded, 0.0f);
        input[(size_t) ch] = ch < numChannels ? channels[(size_t) ch] : samples;
    }

    runDetectors (detectors[hostRate], space, input, numChannels, numSamples);

    useScratch (block, space, numChannels, numSamples);
    setFlagsFromControls (block, hostRate);
    for (int ch = 0; ch < numChannels; ++ch)
        block.output[ch] = channels[(size_t) ch];

    kernel (block);

    if (reportIt)
        report (block);
    recoverNonFiniteState (detectors[hostRate], numChannels);
}

// The shaping runs on the input resampled up, and returns down; the mix stage then runs at
// the host's rate on the delayed input. What the resampling leaves out of the input, near the
// host's Nyquist frequency, is shaped at the host's rate instead, by the gains of the
// internal rate's envelopes, as the host-rate path shapes it; it folds back only near there.
void TransientShaper::processOversampled (KernelBlock block, const Channels& input, const Channels& output, int numChannels,
                                          int numSamples, bool reportIt) noexcept
{
    const auto& high = spaces[oversampled];
    const auto& low = spaces[hostRate];
    const auto highSamples = numSamples * resampling().plan.factor;

    resampleUp (input, numChannels, numSamples);

    std::array<const float*, maxChannels> highInput {};
    for (int ch = 0; ch < maxChannels; ++ch)
        highInput[(size_t) ch] = high.array (firstSamples + ch);
    runDetectors (detectors[oversampled], high, highInput, numChannels, highSamples);

    KernelBlock shaping;
    shaping.stage = KernelBlock::Stage::shaping;
    shaping.listening = block.listening;
    useScratch (shaping, high, numChannels, highSamples);
    fillOversampledControls (block, shaping, numSamples);
    setFlagsFromControls (shaping, oversampled);

    useScratch (block, low, numChannels, numSamples);
    // Its flags stay clear: at the host's rate, nothing punches or clips.
    block.sensitivityScale = detectors[hostRate].profiles[(size_t) mode].sensitivityScale;
    for (int ch = 0; ch < numChannels; ++ch)
    {
        block.output[ch] = output[(size_t) ch];
        block.samples[ch] = low.array (firstBandEdge + ch);
    }

    delayEnvelopes (shaping, block);
    kernel (shaping);

    keepBandEdge (shaping, block);
    block.stage = KernelBlock::Stage::weighing;
    kernel (block);

    addResampledDown (shaping, block);
    block.stage = KernelBlock::Stage::mixing;
    for (int ch = 0; ch < numChannels; ++ch)
        block.samples[ch] = low.array (firstSamples + ch);
    kernel (block);

    if (reportIt)
        report (block);
    recoverNonFiniteState (detectors[oversampled], numChannels);
}

// Still controls read their first vector everywhere, at any rate. A ramp is interpolated
// linearly between the host's samples, which keeps it the same ramp.
void TransientShaper::fillOversampledControls (const KernelBlock& block, KernelBlock& high, int numSamples) noexcept
{
    const auto factor = resampling().plan.factor;
    for (size_t k = 0; k < smoothedValues.size(); ++k)
    {
        const auto control = smoothedValues[k].control;
        const auto& hostControl = block.*control;
        if (smoothedValues[k].role != Role::shaping || hostControl.indexMask == 0)
        {
            high.*control = hostControl;
            if (hostControl.values != nullptr)
                lastShapingValues[k] = hostControl.values[0];
            continue;
        }

        auto* values = spaces[oversampled].array (firstControl + (int) k);
        auto previous = lastShapingValues[k];
        for (int m = 0; m < numSamples; ++m)
        {
            const auto next = hostControl.values[m];
            for (int j = 0; j < factor; ++j)
                values[m * factor + j] = previous + (next - previous) * (float) (j + 1) / (float) factor;
            previous = next;
        }
        std::fill (values + numSamples * factor, values + high.paddedSamples, previous);
        lastShapingValues[k] = previous;
        high.*control = { values, -1 };
    }
}

// Up to the internal rate for the detectors, and the input delayed as the resampling
// delays the shaped signal, for the mix. A missing second channel reads zeros.
void TransientShaper::resampleUp (const Channels& input, int numChannels, int numSamples) noexcept
{
    const auto& high = spaces[oversampled];
    const auto& low = spaces[hostRate];
    auto& r = resampling();
    const auto highSamples = numSamples * r.plan.factor;
    const auto latency = r.plan.latency;

    for (int ch = 0; ch < maxChannels; ++ch)
    {
        auto* highSamplesArray = high.array (firstSamples + ch);
        auto* delayed = low.array (firstSamples + ch);
        if (ch >= numChannels)
        {
            std::fill (highSamplesArray, highSamplesArray + roundUpToVector (highSamples), 0.0f);
            continue;
        }

        r.upsamplers[(size_t) ch].process (input[(size_t) ch], numSamples, highSamplesArray, convolve);
        std::fill (highSamplesArray + highSamples, highSamplesArray + roundUpToVector (highSamples), 0.0f);

        auto& line = r.dryDelays[(size_t) ch];
        std::copy (input[(size_t) ch], input[(size_t) ch] + numSamples, line.begin() + latency);
        std::copy (line.begin(), line.begin() + numSamples, delayed);
        std::copy (line.begin() + numSamples, line.begin() + numSamples + latency, line.begin());
        std::fill (delayed + numSamples, delayed + roundUpToVector (numSamples), 0.0f);
    }
}

// The envelopes at the host's rate, in step with the delayed input: every factor-th value
// from the one level with a host sample, delayed by what the downsampling adds.
void TransientShaper::delayEnvelopes (const KernelBlock& high, KernelBlock& block) noexcept
{
    const auto numSamples = block.numSamples;
    auto& r = resampling();
    const auto delay = r.envelopeDelay;
    for (int ch = 0; ch < block.numChannels; ++ch)
        for (auto [from, to, line] : { std::tuple { high.fast[ch], block.fast[ch], &r.envelopeDelays[(size_t) ch][0] },
                                       std::tuple { high.slow[ch], block.slow[ch], &r.envelopeDelays[(size_t) ch][1] } })
        {
            for (int m = 0; m < numSamples; ++m)
                (*line)[(size_t) (delay + m)] = from[m * r.plan.factor + r.envelopePhase];
            std::copy (line->begin(), line->begin() + numSamples, to);
            std::copy (line->begin() + numSamples, line->begin() + numSamples + delay, line->begin());
            std::fill (to + numSamples, to + block.paddedSamples, 0.0f);
        }
}

// The delayed input less the input resampled up and down: what is left near the host's
// Nyquist frequency.
void TransientShaper::keepBandEdge (const KernelBlock& high, KernelBlock& block) noexcept
{
    auto* resampled = spaces[hostRate].array (resampledArray);
    for (int ch = 0; ch < block.numChannels; ++ch)
    {
        const auto* delayed = spaces[hostRate].array (firstSamples + ch);
        resampling().downsamplers[3][(size_t) ch].process (high.samples[ch], block.numSamples, resampled, convolve);
        for (int m = 0; m < block.numSamples; ++m)
            block.samples[ch][m] = delayed[m] - resampled[m];
        std::fill (block.samples[ch] + block.numSamples, block.samples[ch] + block.paddedSamples, 0.0f);
    }
}

// The shaped signal back down, and each shaped portion while it is listened to, onto the
// band edge's; a portion's filters start from silence when listening starts, while its
// weight is still 0.
void TransientShaper::addResampledDown (const KernelBlock& high, KernelBlock& block) noexcept
{
    auto& downsamplers = resampling().downsamplers;
    if (block.listening && ! portionsRunning)
        for (auto* signal : { &downsamplers[1], &downsamplers[2] })
            for (auto& downsampler : *signal)
                downsampler.reset();
    portionsRunning = block.listening;

    auto* resampled = spaces[hostRate].array (resampledArray);
    const auto addDown = [&] (Downsampler& downsampler, const float* from, float* to)
    {
        downsampler.process (from, block.numSamples, resampled, convolve);
        for (int m = 0; m < block.numSamples; ++m)
            to[m] += resampled[m];
    };

    for (int ch = 0; ch < block.numChannels; ++ch)
    {
        addDown (downsamplers[0][(size_t) ch], high.wet[ch], block.wet[ch]);
        if (block.listening)
        {
            addDown (downsamplers[1][(size_t) ch], high.slow[ch], block.slow[ch]);
            addDown (downsamplers[2][(size_t) ch], high.sustainPart[ch], block.sustainPart[ch]);
        }
    }
}

void TransientShaper::blendPaths (float* const* channels, int numChannels, int offset, const Channels& oversampledOutput,
                                  int numSamples) noexcept
{
    if (! pathWeight.isRamping())
    {
        if (isOversampledHeard())
            for (int ch = 0; ch < numChannels; ++ch)
                std::copy (oversampledOutput[(size_t) ch], oversampledOutput[(size_t) ch] + numSamples, channels[ch] + offset);
        return;
    }

    auto* weights = spaces[hostRate].array (switchWeightArray);
    pathWeight.fill (weights, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* out = channels[ch] + offset;
        const auto* other = oversampledOutput[(size_t) ch];
        for (int i = 0; i < numSamples; ++i)
            out[i] += weights[i] * (other[i] - out[i]);
    }
}

void TransientShaper::report (const KernelBlock& block) noexcept
{
    for (int ch = 0; ch < block.numChannels; ++ch)
    {
        peaks.input[(size_t) ch] = std::max (peaks.input[(size_t) ch], block.inputPeak[ch]);
        peaks.output[(size_t) ch] = std::max (peaks.output[(size_t) ch], block.outputPeak[ch]);
    }
    collectFrames (block);
}

void TransientShaper::runDetectors (Detectors& det, const Scratch& space, const std::array<const float*, maxChannels>& input,
                                    int numChannels, int numSamples) noexcept
{
    const auto& profile = det.profiles[(size_t) mode];
    const auto& l0 = det.lowBand[0].coefficients;
    const auto& h0 = det.highBand[0].coefficients;
    const auto& l1 = det.lowBand[1].coefficients;
    const auto& h1 = det.highBand[1].coefficients;

    DetectorLanes d;
    d.b0 = Lanes { l0[0], h0[0], l1[0], h1[0] };
    d.b1 = Lanes { l0[1], h0[1], l1[1], h1[1] };
    d.b2 = Lanes { l0[2], h0[2], l1[2], h1[2] };
    d.a1 = Lanes { l0[3], h0[3], l1[3], h1[3] };
    d.a2 = Lanes { l0[4], h0[4], l1[4], h1[4] };
    d.s1 = Lanes { det.lowBand[0].s1, det.highBand[0].s1, det.lowBand[1].s1, det.highBand[1].s1 };
    d.s2 = Lanes { det.lowBand[0].s2, det.highBand[0].s2, det.lowBand[1].s2, det.highBand[1].s2 };
    d.attackCoeff = Lanes { profile.fastAttackCoeff, profile.slowAttackCoeff, profile.fastAttackCoeff, profile.slowAttackCoeff };
    d.releaseCoeff = Lanes { profile.fastReleaseCoeff, profile.slowReleaseCoeff, profile.fastReleaseCoeff, profile.slowReleaseCoeff };
    d.envelope = Lanes { det.envelopes[0].fast, det.envelopes[0].slow, det.envelopes[1].fast, det.envelopes[1].slow };

    DetectorIo io { { input[0], input[1] },
                    { space.array (firstSamples), space.array (firstSamples + 1) },
                    { space.array (firstFast), space.array (firstFast + 1) },
                    { space.array (firstSlow), space.array (firstSlow + 1) } };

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
        det.lowBand[(size_t) ch].s1 = d.s1[lane];
        det.lowBand[(size_t) ch].s2 = d.s2[lane];
        det.highBand[(size_t) ch].s1 = d.s1[lane + 1];
        det.highBand[(size_t) ch].s2 = d.s2[lane + 1];
        det.envelopes[(size_t) ch] = { d.envelope[lane], d.envelope[lane + 1] };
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

void TransientShaper::recoverNonFiniteState (Detectors& d, int numChannels) noexcept
{
    // One NaN or infinity in the input would otherwise stay in the recursions for good; the
    // resamplers' filters have finite memory and clear by themselves.
    for (size_t ch = 0; ch < (size_t) numChannels; ++ch)
    {
        auto& low = d.lowBand[ch];
        auto& high = d.highBand[ch];
        auto& envelope = d.envelopes[ch];

        if (isFinite (low.s1) && isFinite (low.s2) && isFinite (high.s1) && isFinite (high.s2)
            && isFinite (envelope.fast) && isFinite (envelope.slow))
            continue;

        low.s1 = low.s2 = high.s1 = high.s2 = 0.0f;
        envelope = {};
    }
}
} // namespace vantrel
