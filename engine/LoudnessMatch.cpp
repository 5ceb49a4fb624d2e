#include "LoudnessMatch.h"

#include <algorithm>
#include <cmath>

namespace vantrel
{
void LoudnessMatch::prepare (double sampleRate, int maximumLatency)
{
    weighting.setDesign (designKWeighting (sampleRate));

    segmentLength = std::max (1, (int) std::lround (segmentSeconds * sampleRate));
    segments.assign ((size_t) std::lround (windowSeconds / segmentSeconds), {});
    gain.reset (sampleRate, segmentLength / sampleRate);
    weight.reset (sampleRate, crossfadeSeconds);
    latencyFade.reset (sampleRate, crossfadeSeconds);

    const auto ringLength = (size_t) (std::max (0, maximumLatency) + maximumPiece);
    for (size_t ch = 0; ch < dryRing.size(); ++ch)
    {
        dryRing[ch].assign (ringLength, 0.0f);
        dryPiece[ch].assign ((size_t) maximumPiece, 0.0f);
    }
    silentPiece.assign ((size_t) maximumPiece, 0.0f);
    gains.assign ((size_t) maximumPiece, 1.0f);
    weights.assign ((size_t) maximumPiece, 0.0f);
    latencyWeights.assign ((size_t) maximumPiece, 1.0f);
    dryBefore.assign ((size_t) maximumPiece, 0.0f);
    reset();
}

void LoudnessMatch::reset() noexcept
{
    weighting.reset();
    for (auto& ring : dryRing)
        std::fill (ring.begin(), ring.end(), 0.0f);
    std::fill (segments.begin(), segments.end(), Sums {});
    pending = {};
    segmentFill = 0;
    gain.setCurrentAndTarget (1.0f);
    weight.setCurrentAndTarget (0.0f);
    latencyFade.setCurrentAndTarget (1.0f);
    latencyHeard = latencyBefore = 0;
    ringWrite = pieceStart = 0;
    heard = false;
    peaks = {};
}

void LoudnessMatch::takeDry (const float* const* channels, int numChannels, int numSamples) noexcept
{
    const auto ringLength = (int) dryRing[0].size();
    if (ringLength == 0)
        return; // never prepared

    pieceStart = ringWrite;
    for (int ch = 0; ch < std::min (numChannels, maxShaperChannels); ++ch)
        for (int i = 0, at = ringWrite; i < numSamples; ++i, at = at + 1 == ringLength ? 0 : at + 1)
            dryRing[(size_t) ch][(size_t) at] = channels[ch][i];
    ringWrite = (ringWrite + numSamples) % ringLength;
}

void LoudnessMatch::copyFromRing (int channel, int latency, float* destination, int numSamples) const noexcept
{
    const auto& ring = dryRing[(size_t) channel];
    const auto ringLength = (int) ring.size();
    for (int i = 0, at = (pieceStart - latency + ringLength) % ringLength; i < numSamples;
         ++i, at = at + 1 == ringLength ? 0 : at + 1)
        destination[i] = ring[(size_t) at];
}

// The ring holds the longest latency's history, so a new one reads a full piece at once.
void LoudnessMatch::followLatency (int latency) noexcept
{
    latency = std::clamp (latency, 0, (int) dryRing[0].size() - maximumPiece);
    if (latency == latencyHeard)
        return;

    latencyBefore = latencyHeard;
    latencyHeard = latency;
    latencyFade.setCurrentAndTarget (0.0f);
    latencyFade.setTarget (1.0f);
}

void LoudnessMatch::readDelayedDry (int channel, int numSamples, bool fadingLatency) noexcept
{
    auto* piece = dryPiece[(size_t) channel].data();
    copyFromRing (channel, latencyHeard, piece, numSamples);
    if (! fadingLatency)
        return;

    auto* before = dryBefore.data();
    copyFromRing (channel, latencyBefore, before, numSamples);
    for (int i = 0; i < numSamples; ++i)
        piece[i] = before[i] + latencyWeights[(size_t) i] * (piece[i] - before[i]);
}

void LoudnessMatch::process (float* const* channels, int numChannels, int numSamples, int latency, bool compared) noexcept
{
    heard = false;
    if (dryRing[0].empty())
        return; // never prepared

    numChannels = std::min (numChannels, maxShaperChannels);
    followLatency (latency);
    const auto fadingLatency = latencyFade.isRamping();
    if (fadingLatency)
        latencyFade.fill (latencyWeights.data(), numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
        readDelayedDry (ch, numSamples, fadingLatency);

    for (int start = 0; start < numSamples;)
    {
        const auto length = std::min (numSamples - start, segmentLength - segmentFill);
        measure (channels, numChannels, start, length);
        gain.fill (gains.data() + start, length);
        segmentFill += length;
        if (segmentFill == segmentLength)
            finishSegment();
        start += length;
    }

    weight.setTarget (compared ? 1.0f : 0.0f);
    heard = weight.isRamping() || weight.getTarget() != 0.0f;
    if (heard)
        crossfade (channels, numChannels, numSamples);
}

// A missing second channel weighs silence alongside, which costs nothing more in the vector.
void LoudnessMatch::measure (float* const* channels, int numChannels, int start, int length) noexcept
{
    const auto second = numChannels > 1;
    const float* lanes[] { dryPiece[0].data(), second ? dryPiece[1].data() : silentPiece.data(),
                           channels[0], second ? channels[1] : silentPiece.data() };
    // A local copy, which the compiler keeps in registers across the loop.
    auto filters = weighting;
    KWeightingFilters::Samples sums {};
    for (int i = start; i < start + length; ++i)
    {
        KWeightingFilters::Samples y { lanes[0][i], lanes[1][i], lanes[2][i], lanes[3][i] };
        filters.process (y);
        sums += y * y;
    }
    weighting = filters;
    pending.dry += sums[0] + sums[1];
    pending.output += sums[2] + sums[3];
}

// A segment that is not finite (the shaper's output can be, for a moment, when its input
// is) counts as silence, and the weighting starts afresh rather than keep it.
void LoudnessMatch::finishSegment() noexcept
{
    if (! std::isfinite (pending.dry) || ! std::isfinite (pending.output))
    {
        pending = {};
        weighting.reset();
    }

    newestSegment = (newestSegment + 1) % segments.size();
    segments[newestSegment] = pending;
    pending = {};
    segmentFill = 0;

    Sums window;
    for (const auto& segment : segments)
    {
        window.dry += segment.dry;
        window.output += segment.output;
    }

    const auto windowSamples = (double) segments.size() * segmentLength;
    if (window.dry / windowSamples < silenceMeanSquare)
        return;

    const auto limit = std::pow (10.0, maximumDb / 20.0);
    gain.setTarget ((float) std::clamp (std::sqrt (window.output / window.dry), 1.0 / limit, limit));
}

void LoudnessMatch::crossfade (float* const* channels, int numChannels, int numSamples) noexcept
{
    weight.fill (weights.data(), numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto* dry = dryPiece[(size_t) ch].data();
        auto* output = channels[ch];
        auto peak = 0.0f;
        for (int i = 0; i < numSamples; ++i)
        {
            output[i] += weights[(size_t) i] * (gains[(size_t) i] * dry[i] - output[i]);
            peak = std::max (peak, std::abs (output[i]));
        }
        peaks[(size_t) ch] = peak;
    }
}
} // namespace vantrel
