#include "TransientShaper.h"

#include <algorithm>

#if defined(__SSE__)
 #include <xmmintrin.h>
#endif

namespace vantrel
{
namespace
{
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
} // namespace

TransientShaper::TransientShaper()
{
    useInstructionSet (isAvailable (InstructionSet::avx2) ? InstructionSet::avx2 : InstructionSet::baseline);
}

bool TransientShaper::isAvailable (InstructionSet set) noexcept
{
    return set == InstructionSet::baseline || avx2KernelsRunHere();
}

bool avx2KernelsRunHere() noexcept
{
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
    const auto avx2 = set == InstructionSet::avx2;
    kernel = avx2 ? shapeBlockAvx2 : shapeBlockBaseline;
    liveFrames.useSummer (avx2 ? sumFrameAvx2 : sumFrameBaseline);
    oversampledPath.useConvolver (avx2 ? convolveAvx2 : convolveBaseline);
   #else
    kernel = shapeBlockBaseline;
    liveFrames.useSummer (sumFrameBaseline);
    oversampledPath.useConvolver (convolveBaseline);
   #endif
    return true;
}

void TransientShaper::prepare (double sampleRate, int maximumBlockSize, const ShaperTargets& initial)
{
    currentSampleRate = sampleRate;
    pieceCapacity = roundUpToVector (std::max (maximumBlockSize, vectorAlignment));
    scratch.allocate (pieceCapacity);
    detectors.prepare (sampleRate);
    oversampledPath.prepare (sampleRate, pieceCapacity);
    for (const auto& row : controlTable)
        smoothers[(size_t) row.control].reset (sampleRate, row.rampSeconds);
    pathSwitch.prepare (sampleRate);
    stereoSwitch.prepare (sampleRate);
    liveFrames.prepare (sampleRate);
    reset (initial);
}

void TransientShaper::reset (const ShaperTargets& current) noexcept
{
    setTargets (current, &LinearSmoother::setCurrentAndTarget);
    oversampledPath.useWanted();
    pathSwitch.reset (oversampledPath.isWanted());
    startPath (Path::hostRate);
    startPath (Path::oversampled);
    stereoSwitch.reset (current.stereo);
    detectors.setEnvelopes ({});
    oversampledPath.getDetectors().setEnvelopes ({});

    peaks = {};
    liveFrames.reset();
}

// A path that starts while the other plays takes over its envelopes, which mean the
// same at any rate; its filters and resamplers start from silence.
void TransientShaper::startPath (Path path) noexcept
{
    if (path == Path::oversampled)
    {
        oversampledPath.start (detectors.getEnvelopes(), currentControls());
        return;
    }
    detectors.clearFilters();
    detectors.setEnvelopes (oversampledPath.getDetectors().getEnvelopes());
}

ControlValues TransientShaper::currentControls() const noexcept
{
    ControlValues values {};
    for (size_t k = 0; k < values.size(); ++k)
        values[k] = smoothers[k].getCurrent();
    return values;
}

void TransientShaper::setTargets (const ShaperTargets& t, SmootherUpdate update) noexcept
{
    for (size_t k = 0; k < smoothers.size(); ++k)
        (smoothers[k].*update) (t.controls[k]);

    mode = t.mode;
    focus = t.focus;
    oversampledPath.want (t.oversampling);
    liveFrames.markCompared (t.compared);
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
        followStereo (numChannels, targets.stereo);
        const auto capacity = pathSwitch.runs (Path::oversampled) ? oversampledPath.getPiece() : pieceCapacity;
        const auto n = std::min (capacity, numSamples - offset);
        processPiece (channels, numChannels, offset, n);
        pathSwitch.advance (n);
        offset += n;
    }
}

// From one internal rate to another the way leads through the host's: the oversampled path
// takes the other resampling once it has gone quiet.
void TransientShaper::followQuality() noexcept
{
    if (oversampledPath.isChangePending() && (pathSwitch.isFresh() || ! pathSwitch.runs (Path::oversampled)))
    {
        oversampledPath.useWanted();
        startPath (Path::oversampled);
    }

    if (const auto path = pathSwitch.follow (oversampledPath.isWanted()))
        startPath (*path);
}

// Both paths' detectors take the change, as the one that does not run now may later.
void TransientShaper::followStereo (int numChannels, Stereo wanted) noexcept
{
    stereoSwitch.want (numChannels == maxChannels ? wanted : Stereo::dual);
    if (const auto change = stereoSwitch.follow())
    {
        detectors.changeStereo (change->first, change->second);
        oversampledPath.getDetectors().changeStereo (change->first, change->second);
    }
}

//==============================================================================
// The listen weights ramp together, so while the output's holds at 1 every other holds at 0 and
// the kernel does not read them.
void TransientShaper::fillControls (KernelBlock& block, int numSamples) noexcept
{
    const auto& listenOutput = smoothers[listenOutputControl];
    block.listening = listenOutput.isRamping() || listenOutput.getTarget() != 1.0f;

    for (const auto& row : controlTable)
    {
        if (row.role == ControlRole::listening && ! block.listening)
            continue;

        auto& smoother = smoothers[(size_t) row.control];
        auto* values = scratch.array (controlArray (row.control));
        const auto ramping = smoother.isRamping();
        smoother.fill (values, ramping ? numSamples : vectorAlignment);
        block.controls[(size_t) row.control] = { values, ramping ? -1 : 0 };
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

    const auto both = pathSwitch.runsBoth();
    ShaperChannels input {}, oversampledOutput {};
    for (int ch = 0; ch < numChannels; ++ch)
    {
        input[(size_t) ch] = channels[ch] + offset;
        oversampledOutput[(size_t) ch] = both ? scratch.array (firstSwitchOutput + ch) : input[(size_t) ch];
    }

    const auto stereo = stereoSwitch.piece (scratch.array (stereoWeightArray), numSamples);
    const auto oversampledHeard = pathSwitch.isOversampledHeard();
    if (pathSwitch.runs (Path::oversampled))
    {
        const auto shaped = oversampledPath.process (block, input, oversampledOutput, numChannels, numSamples, scratch,
                                                     kernel, mode, focus, stereo);
        if (oversampledHeard)
            report (shaped);
    }
    if (pathSwitch.runs (Path::hostRate))
        processAtHostRate (block, input, numChannels, numSamples, stereo, ! oversampledHeard);
    if (both)
        pathSwitch.blend (channels, numChannels, offset, oversampledOutput, numSamples, scratch.array (switchWeightArray));
}

void TransientShaper::processAtHostRate (KernelBlock block, const ShaperChannels& channels, int numChannels,
                                         int numSamples, const StereoPiece& stereo, bool reportIt) noexcept
{
    // The detectors copy the input into the scratch samples as they read it; a
    // missing second channel reads and copies zeros. Mid and side are coded there first.
    const auto padded = roundUpToVector (numSamples);
    std::array<const float*, maxChannels> input {};
    for (int ch = 0; ch < maxChannels; ++ch)
    {
        auto* samples = scratch.array (firstSamples + ch);
        std::fill (samples + (ch < numChannels ? numSamples : 0), samples + padded, 0.0f);
        input[(size_t) ch] = ch < numChannels && ! stereo.isCoded() ? channels[(size_t) ch] : samples;
    }
    if (stereo.isCoded())
        encodeMidSide (channels[0], channels[1], scratch.array (firstSamples), scratch.array (firstSamples + 1), numSamples);

    detectors.run (DetectorBank::Io::into (scratch, input), numChannels, numSamples, mode, focus, stereo.isLinked());

    useScratch (block, scratch, numChannels, numSamples);
    setFlagsFromControls (block, detectors.sensitivityScale (mode));
    for (int ch = 0; ch < numChannels; ++ch)
        block.output[ch] = channels[(size_t) ch];

    if (stereo.isCoded() || stereo.weights != nullptr)
        shapeInStages (block, channels, stereo);
    else
        kernel (block);

    if (reportIt)
        report (block);
    detectors.recoverNonFiniteState (numChannels);
}

// The shaping, then what a pair's way of shaping does between it and the mix: the mix reads the
// dry left and right, copied back over the coded samples.
void TransientShaper::shapeInStages (KernelBlock& block, const ShaperChannels& channels, const StereoPiece& stereo) noexcept
{
    block.stage = KernelBlock::Stage::shaping;
    kernel (block);

    if (stereo.isCoded())
    {
        passUnshapedAndDecode (block, stereo.stereo);
        for (int ch = 0; ch < block.numChannels; ++ch)
            std::copy (channels[(size_t) ch], channels[(size_t) ch] + block.numSamples, block.samples[ch]);
    }
    if (stereo.weights != nullptr)
        fadeShaping (block, stereo.weights);

    block.stage = KernelBlock::Stage::mixing;
    block.punchActive = block.punchRamping = block.clipActive = block.clipRamping = false; // done in the shaping
    kernel (block);
}

void TransientShaper::report (const KernelBlock& block) noexcept
{
    for (int ch = 0; ch < block.numChannels; ++ch)
    {
        peaks.input[(size_t) ch] = std::max (peaks.input[(size_t) ch], block.inputPeak[ch]);
        peaks.output[(size_t) ch] = std::max (peaks.output[(size_t) ch], block.outputPeak[ch]);
    }
    liveFrames.collect (block);
}
} // namespace vantrel
