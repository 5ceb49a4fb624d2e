#pragma once

#include "KWeighting.h"
#include "LinearSmoother.h"
#include "ShaperScratch.h"

#include <array>
#include <vector>

namespace vantrel
{
// The level-matched compare: measures the loudness-weighted mean square of the dry input and
// of the shaped output over the last windowSeconds, and, while compared, crossfades the output
// to the dry input at the shaped output's loudness. The dry input is kept from before the
// shaping and played delayed by the shaping's latency, so that it lines up with the output; a
// new latency crossfades from the dry input read the old way over crossfadeSeconds, as the
// shaping's own change of path does. It is measured where it is, undelayed: a window of
// seconds does not care about milliseconds' alignment.
//
// The measure is taken in segments: at each segment's end the window's sum of its last
// segments sets the gain's next target, sqrt (output / dry) within +-maximumDb, which the gain
// ramps to over one segment, so a segment leaving the window moves it by a ramp, not a step;
// while nothing plays it, it goes straight to its target.
// While the dry input is silent (below silenceMeanSquare) the gain holds where it is, so that
// the next hit after a pause plays at the level the last one did.
//
// prepare() allocates; everything else runs on the audio thread and never allocates, locks or waits.
class LoudnessMatch
{
public:
    static constexpr double windowSeconds = 3.0;
    static constexpr double segmentSeconds = 0.01;
    static constexpr double crossfadeSeconds = 0.02;
    static constexpr float maximumDb = 12.0f;
    // -70 LKFS, the standard's absolute gate, as a weighted mean square summed over channels.
    static constexpr double silenceMeanSquare = 1.1724653045822981e-07;
    // Samples per call to takeDry and process at most.
    static constexpr int maximumPiece = 512;

    // maximumLatency: the most the shaping may delay its output by, in samples.
    void prepare (double sampleRate, int maximumLatency);
    // Forgets what was measured and played: unity gain, the dry history silent, not compared.
    void reset() noexcept;

    // The dry input of the next piece, before it is shaped.
    void takeDry (const float* const* channels, int numChannels, int numSamples) noexcept;
    // The same piece once shaped, in place: measured, then crossfaded towards the matched dry
    // input as `compared` says. Untouched while not compared and not fading.
    void process (float* const* channels, int numChannels, int numSamples, int latency, bool compared) noexcept;

    // The gain the dry input is played at, linear.
    float getGain() const noexcept { return gain.getCurrent(); }
    // Whether any of the last piece was the matched dry input, and its peaks, per channel.
    bool wasHeard() const noexcept { return heard; }
    const std::array<float, maxShaperChannels>& getPeaks() const noexcept { return peaks; }

private:
    struct Sums { double dry = 0.0, output = 0.0; };

    void measure (float* const* channels, int numChannels, int start, int length) noexcept;
    void finishSegment (bool playing) noexcept;
    Sums sumOfSegments() const noexcept;
    void crossfade (float* const* channels, int numChannels, int numSamples, bool fadingLatency) noexcept;
    void followLatency (int latency) noexcept;
    const float* delayedDry (int channel, int numSamples, bool fadingLatency) noexcept;
    const float* dryAt (int channel, int latency) const noexcept;

    // The dry input's channels, then the output's.
    KWeightingFilters weighting;
    std::vector<Sums> segments; // a ring of the window's segments
    size_t newestSegment = 0;
    Sums pending, window; // the segment being measured; the sum of the ring's
    int segmentLength = 1, segmentFill = 0;

    LinearSmoother gain, weight;
    // The latency the dry input is read with, and, while `latencyFade` ramps to 1 from 0, the one before.
    int latencyHeard = 0, latencyBefore = 0;
    LinearSmoother latencyFade;
    // Per channel, the longest latency's history, then the piece: a delay is an offset, never a wrap.
    std::array<std::vector<float>, maxShaperChannels> dry;
    int historyLength = 0, pieceLength = 0;
    std::vector<float> silentPiece; // a missing channel's
    std::vector<float> gains, weights, latencyWeights, dryFaded;
    bool heard = false;
    std::array<float, maxShaperChannels> peaks {};
};
} // namespace vantrel
