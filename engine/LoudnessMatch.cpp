#include "LoudnessMatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

    historyLength = std::max (0, maximumLatency);
    for (auto& channel : dry)
        channel.assign ((size_t) (historyLength + maximumPiece), 0.0f);
    silentPiece.assign ((size_t) maximumPiece, 0.0f);
    gains.assign ((size_t) maximumPiece, 1.0f);
    weights.assign ((size_t) maximumPiece, 0.0f);
    latencyWeights.assign ((size_t) maximumPiece, 1.0f);
    dryFaded.assign ((size_t) maximumPiece, 0.0f);
    reset();
}

void LoudnessMatch::reset() noexcept
{
    weighting.reset();
    for (auto& channel : dry)
        std::fill (channel.begin(), channel.end(), 0.0f);
    std::fill (segments.begin(), segments.end(), Sums {});
    pending = window = {};
    segmentFill = 0;
    gain.setCurrentAndTarget (1.0f);
    weight.setCurrentAndTarget (0.0f);
    latencyFade.setCurrentAndTarget (1.0f);
    latencyHeard = latencyBefore = 0;
    pieceLength = 0;
    heard = false;
    peaks = {};
}

// The last piece's end becomes the history, and the new piece follows it.
void LoudnessMatch::takeDry (const float* const* channels, int numChannels, int numSamples) noexcept
{
    if (dry[0].empty())
        return; // never prepared

    for (int ch = 0; ch < std::min (numChannels, maxShaperChannels); ++ch)
    {
        auto* history = dry[(size_t) ch].data();
        std::memmove (history, history + pieceLength, (size_t) historyLength * sizeof (float));
        std::copy_n (channels[ch], numSamples, history + historyLength);
    }
    pieceLength = numSamples;
}

const float* LoudnessMatch::dryAt (int channel, int latency) const noexcept
{
    return dry[(size_t) channel].data() + historyLength - latency;
}

void LoudnessMatch::followLatency (int latency) noexcept
{
    latency = std::clamp (latency, 0, historyLength);
    if (latency == latencyHeard)
        return;

    latencyBefore = latencyHeard;
    latencyHeard = latency;
    latencyFade.setCurrentAndTarget (0.0f);
    latencyFade.setTarget (1.0f);
}

const float* LoudnessMatch::delayedDry (int channel, int numSamples, bool fadingLatency) noexcept
{
    const auto* now = dryAt (channel, latencyHeard);
    if (! fadingLatency)
        return now;

    const auto* before = dryAt (channel, latencyBefore);
    for (int i = 0; i < numSamples; ++i)
        dryFaded[(size_t) i] = before[i] + latencyWeights[(size_t) i] * (now[i] - before[i]);
    return dryFaded.data();
}

// While the dry input plays nowhere, neither the gain nor a new latency needs a ramp.
void LoudnessMatch::process (float* const* channels, int numChannels, int numSamples, int latency, bool compared) noexcept
{
    heard = false;
    if (dry[0].empty())
        return; // never prepared

    numChannels = std::min (numChannels, maxShaperChannels);
    weight.setTarget (compared ? 1.0f : 0.0f);
    const auto playing = weight.isRamping() || weight.getTarget() != 0.0f;
    followLatency (latency);
    const auto fadingLatency = playing && latencyFade.isRamping();
    if (fadingLatency)
        latencyFade.fill (latencyWeights.data(), numSamples);
    else
        latencyFade.setCurrentAndTarget (1.0f);

    for (int start = 0; start < numSamples;)
    {
        const auto length = std::min (numSamples - start, segmentLength - segmentFill);
        measure (channels, numChannels, start, length);
        if (playing)
            gain.fill (gains.data() + start, length);
        segmentFill += length;
        if (segmentFill == segmentLength)
            finishSegment (playing);
        start += length;
    }

    heard = playing;
    if (heard)
        crossfade (channels, numChannels, numSamples, fadingLatency);
}

// A missing second channel weighs silence alongside, which costs nothing more in the vector.
void LoudnessMatch::measure (float* const* channels, int numChannels, int start, int length) noexcept
{
    const auto second = numChannels > 1;
    const float* lanes[] { dryAt (0, 0) + start, (second ? dryAt (1, 0) : silentPiece.data()) + start,
                           channels[0] + start, (second ? channels[1] : silentPiece.data()) + start };
    KWeightingFilters::Samples sums;
    weighting.sumOfSquares (lanes, length, sums);
    pending.dry += sums[0] + sums[1];
    pending.output += sums[2] + sums[3];
}

// A segment that is not finite (the shaper's output can be, for a moment, when its input
// is) counts as silence, and the weighting starts afresh rather than keep it.
void LoudnessMatch::finishSegment (bool playing) noexcept
{
    if (! std::isfinite (pending.dry) || ! std::isfinite (pending.output))
    {
        pending = {};
        weighting.reset();
    }

    newestSegment = (newestSegment + 1) % segments.size();
    auto& oldest = segments[newestSegment];
    window.dry += pending.dry - oldest.dry;
    window.output += pending.output - oldest.output;
    oldest = pending;
    pending = {};
    segmentFill = 0;
    // A running sum drifts by its roundings, which could leave it below zero: once a window
    // it starts afresh from the segments.
    if (newestSegment == 0)
        window = sumOfSegments();

    const auto windowSamples = (double) segments.size() * segmentLength;
    if (window.dry / windowSamples < silenceMeanSquare)
        return;

    const auto limit = std::pow (10.0, maximumDb / 20.0);
    const auto ratio = std::max (0.0, window.output) / window.dry;
    const auto target = (float) std::clamp (std::sqrt (ratio), 1.0 / limit, limit);
    if (playing)
        gain.setTarget (target);
    else
        gain.setCurrentAndTarget (target);
}

LoudnessMatch::Sums LoudnessMatch::sumOfSegments() const noexcept
{
    Sums sum;
    for (const auto& segment : segments)
    {
        sum.dry += segment.dry;
        sum.output += segment.output;
    }
    return sum;
}

// Once the crossfade is over only the matched dry input is heard: it replaces the shaped
// output rather than blending with it, so a moment of a non-finite shaped output is not heard.
void LoudnessMatch::crossfade (float* const* channels, int numChannels, int numSamples, bool fadingLatency) noexcept
{
    const auto fading = weight.isRamping();
    if (fading)
        weight.fill (weights.data(), numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto* delayed = delayedDry (ch, numSamples, fadingLatency);
        auto* output = channels[ch];
        auto peak = 0.0f;
        for (int i = 0; i < numSamples; ++i)
        {
            const auto matched = gains[(size_t) i] * delayed[i];
            output[i] = fading ? output[i] + weights[(size_t) i] * (matched - output[i]) : matched;
            peak = std::max (peak, std::abs (output[i]));
        }
        peaks[(size_t) ch] = peak;
    }
}
} // namespace vantrel
