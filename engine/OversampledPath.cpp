#include "OversampledPath.h"

#include <algorithm>
#include <tuple>

namespace vantrel
{
namespace
{
size_t resamplingFor (Oversampling oversampling) noexcept { return oversampling == Oversampling::max ? 1 : 0; }
} // namespace

void OversampledPath::prepare (double sampleRate, int pieceCapacity)
{
    hostRate = sampleRate;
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

    piece = std::min (pieceCapacity, maximumPiece);
    const auto largestFactor = resamplings.back().plan.factor;
    high.allocate (largestFactor > 1 ? roundUpToVector (piece * largestFactor) : 0);

    for (auto& r : resamplings)
        for (size_t ch = 0; ch < (size_t) maxShaperChannels; ++ch)
        {
            r.upsamplers[ch].prepare (r.plan, piece);
            for (auto& signal : r.downsamplers)
                signal[ch].prepare (r.plan, piece);
            r.dryDelays[ch].assign ((size_t) (r.plan.latency + piece), 0.0f);
            for (auto& line : r.envelopeDelays[ch])
                line.assign ((size_t) (r.envelopeDelay + piece), 0.0f);
        }
}

int OversampledPath::getLatencySamples (Oversampling oversampling) const noexcept
{
    return oversampling == Oversampling::none ? 0 : resamplings[resamplingFor (oversampling)].latency.load();
}

void OversampledPath::want (Oversampling oversampling) noexcept
{
    wanted = (int) resamplingFor (oversampling);
    oversamplingWanted = oversampling != Oversampling::none && resamplings[(size_t) wanted].plan.factor > 1;
}

void OversampledPath::useWanted() noexcept
{
    inUse = wanted;
    detectors.prepare (hostRate * resampling().plan.factor);
}

void OversampledPath::start (const DetectorBank::Envelopes& envelopes, const ControlValues& currentControls) noexcept
{
    detectors.clearFilters();
    detectors.setEnvelopes (envelopes);

    auto& r = resampling();
    for (size_t ch = 0; ch < (size_t) maxShaperChannels; ++ch)
    {
        r.upsamplers[ch].reset();
        for (auto& signal : r.downsamplers)
            signal[ch].reset();
        std::fill (r.dryDelays[ch].begin(), r.dryDelays[ch].end(), 0.0f);
        for (auto& line : r.envelopeDelays[ch])
            std::fill (line.begin(), line.end(), 0.0f);
    }
    portionsRunning = false;
    lastShapingValues = currentControls;
}

// The shaping runs on the input resampled up, and returns down; the mix stage then runs at
// the host's rate on the delayed input. What the resampling leaves out of the input, near the
// host's Nyquist frequency, is shaped at the host's rate instead, by the gains of the
// internal rate's envelopes, as the host-rate path shapes it; it folds back only near there.
KernelBlock OversampledPath::process (KernelBlock block, const ShaperChannels& input, const ShaperChannels& output,
                                      int numChannels, int numSamples, const Scratch& low, ShaperKernel kernel, int mode,
                                      int focus, const StereoPiece& stereo) noexcept
{
    const auto highSamples = numSamples * resampling().plan.factor;
    const auto encode = [&stereo] (const KernelBlock& b)
    {
        if (stereo.isCoded())
            encodeMidSide (b.samples[0], b.samples[1], b.samples[0], b.samples[1], b.paddedSamples);
    };
    const auto decode = [&stereo] (KernelBlock& b)
    {
        if (stereo.isCoded())
            passUnshapedAndDecode (b, stereo.stereo);
    };

    resampleUp (input, numChannels, numSamples, low);

    // The detectors run at the internal rate too, though they only make control signals: the
    // rectifier and the followers' switch from attack to release make harmonics that fold
    // back at a lower rate, and that, not the gains' product, sets how clean the shaping is.
    // Sines of 7 and 11 kHz at 48 kHz, the defaults: Max with its detectors at 4x, their
    // envelopes interpolated up, folds back -82 to -85 dB, as HQ does; at 8x, still -84 dB at
    // 7 kHz. HQ's shaping at 4x from detectors at 16x folds back -100 dB or less, at twice
    // HQ's cost.
    std::array<const float*, maxShaperChannels> highInput {};
    for (int ch = 0; ch < maxShaperChannels; ++ch)
        highInput[(size_t) ch] = high.array (firstSamples + ch);

    KernelBlock shaping;
    shaping.stage = KernelBlock::Stage::shaping;
    shaping.listening = block.listening;
    useScratch (shaping, high, numChannels, highSamples);
    encode (shaping);
    detectors.run (DetectorBank::Io::into (high, highInput), numChannels, highSamples, mode, focus, stereo.isLinked());

    fillControls (block, shaping, numSamples);
    setFlagsFromControls (shaping, detectors.sensitivityScale (mode));

    useScratch (block, low, numChannels, numSamples);
    // Its flags stay clear: at the host's rate, nothing punches or clips.
    block.sensitivityScale = detectors.sensitivityScale (mode);
    for (int ch = 0; ch < numChannels; ++ch)
    {
        block.output[ch] = output[(size_t) ch];
        block.samples[ch] = low.array (firstBandEdge + ch);
    }

    delayEnvelopes (shaping, block);
    kernel (shaping);
    decode (shaping);

    keepBandEdge (shaping, block, low);
    encode (block);
    block.stage = KernelBlock::Stage::weighing;
    kernel (block);
    decode (block);

    addResampledDown (shaping, block, low);
    block.stage = KernelBlock::Stage::mixing;
    for (int ch = 0; ch < numChannels; ++ch)
        block.samples[ch] = low.array (firstSamples + ch);
    if (stereo.weights != nullptr)
        fadeShaping (block, stereo.weights);
    kernel (block);

    detectors.recoverNonFiniteState (numChannels);
    return block;
}

// Still controls read their first vector everywhere, at any rate. A ramp is interpolated
// linearly between the host's samples, which keeps it the same ramp.
void OversampledPath::fillControls (const KernelBlock& block, KernelBlock& shaping, int numSamples) noexcept
{
    const auto factor = resampling().plan.factor;
    for (const auto& row : controlTable)
    {
        const auto k = (size_t) row.control;
        const auto& hostControl = block.controls[k];
        if (row.role != ControlRole::shaping || hostControl.indexMask == 0)
        {
            shaping.controls[k] = hostControl;
            if (hostControl.values != nullptr)
                lastShapingValues[k] = hostControl.values[0];
            continue;
        }

        auto* values = high.array (controlArray (row.control));
        auto previous = lastShapingValues[k];
        for (int m = 0; m < numSamples; ++m)
        {
            const auto next = hostControl.values[m];
            for (int j = 0; j < factor; ++j)
                values[m * factor + j] = previous + (next - previous) * (float) (j + 1) / (float) factor;
            previous = next;
        }
        std::fill (values + numSamples * factor, values + shaping.paddedSamples, previous);
        lastShapingValues[k] = previous;
        shaping.controls[k] = { values, -1 };
    }
}

// Up to the internal rate for the detectors, and the input delayed as the resampling
// delays the shaped signal, for the mix. A missing second channel reads zeros.
void OversampledPath::resampleUp (const ShaperChannels& input, int numChannels, int numSamples, const Scratch& low) noexcept
{
    auto& r = resampling();
    const auto highSamples = numSamples * r.plan.factor;
    const auto latency = r.plan.latency;

    for (int ch = 0; ch < maxShaperChannels; ++ch)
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
void OversampledPath::delayEnvelopes (const KernelBlock& shaping, KernelBlock& block) noexcept
{
    const auto numSamples = block.numSamples;
    auto& r = resampling();
    const auto delay = r.envelopeDelay;
    for (int ch = 0; ch < block.numChannels; ++ch)
        for (auto [from, to, line] : { std::tuple { shaping.fast[ch], block.fast[ch], &r.envelopeDelays[(size_t) ch][0] },
                                       std::tuple { shaping.slow[ch], block.slow[ch], &r.envelopeDelays[(size_t) ch][1] } })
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
void OversampledPath::keepBandEdge (const KernelBlock& shaping, KernelBlock& block, const Scratch& low) noexcept
{
    auto* resampled = low.array (resampledArray);
    for (int ch = 0; ch < block.numChannels; ++ch)
    {
        const auto* delayed = low.array (firstSamples + ch);
        resampling().downsamplers[3][(size_t) ch].process (shaping.samples[ch], block.numSamples, resampled, convolve);
        for (int m = 0; m < block.numSamples; ++m)
            block.samples[ch][m] = delayed[m] - resampled[m];
        std::fill (block.samples[ch] + block.numSamples, block.samples[ch] + block.paddedSamples, 0.0f);
    }
}

// The shaped signal back down, and each shaped portion while it is listened to, onto the
// band edge's; a portion's filters start from silence when listening starts, while its
// weight is still 0.
void OversampledPath::addResampledDown (const KernelBlock& shaping, KernelBlock& block, const Scratch& low) noexcept
{
    auto& downsamplers = resampling().downsamplers;
    if (block.listening && ! portionsRunning)
        for (auto* signal : { &downsamplers[1], &downsamplers[2] })
            for (auto& downsampler : *signal)
                downsampler.reset();
    portionsRunning = block.listening;

    auto* resampled = low.array (resampledArray);
    const auto addDown = [&] (Downsampler& downsampler, const float* from, float* to)
    {
        downsampler.process (from, block.numSamples, resampled, convolve);
        for (int m = 0; m < block.numSamples; ++m)
            to[m] += resampled[m];
    };

    for (int ch = 0; ch < block.numChannels; ++ch)
    {
        addDown (downsamplers[0][(size_t) ch], shaping.wet[ch], block.wet[ch]);
        if (block.listening)
        {
            addDown (downsamplers[1][(size_t) ch], shaping.slow[ch], block.slow[ch]);
            addDown (downsamplers[2][(size_t) ch], shaping.sustainPart[ch], block.sustainPart[ch]);
        }
    }
}
} // namespace vantrel
