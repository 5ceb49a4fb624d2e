/*
 * Holds a single weight, whose target of 0 or 1 says which path is heard, and a countdown in
 * samples that delays a change of that target. follow() starts or cancels the countdown, or turns
 * a running fade round; advance() runs it down and then sets the target. blend() moves the weight
 * along, so it belongs between the two for each piece.
 */
#include "PathSwitch.h"

#include <algorithm>
#include <cmath>

namespace vantrel
{
void PathSwitch::prepare (double sampleRate) noexcept
{
    weight.reset (sampleRate, crossfadeSeconds);
    // At 48 kHz this gives 480 samples. At least 1, since at 0 advance() would return early and
    // the crossfade would never start.
    warmUpLength = std::max (1, (int) std::lround (warmUpSeconds * sampleRate));
}

void PathSwitch::reset (bool oversampledWanted) noexcept
{
    wanted = oversampledWanted;
    weight.setCurrentAndTarget (wanted ? 1.0f : 0.0f);
    warmUpRemaining = 0;
    fresh = true;
}

bool PathSwitch::runs (Path path) const noexcept
{
    const auto heard = isOversampledHeard() ? Path::oversampled : Path::hostRate;
    return path == heard || weight.isRamping() || warmUpRemaining > 0;
}

std::optional<PathSwitch::Path> PathSwitch::follow (bool oversampledWanted) noexcept
{
    wanted = oversampledWanted;
    if (wanted == isOversampledHeard())
    {
        warmUpRemaining = 0;
        return std::nullopt;
    }

    // A host that prepares first and loads the state after starts in the state's path.
    if (fresh)
    {
        weight.setCurrentAndTarget (wanted ? 1.0f : 0.0f);
        return std::nullopt;
    }

    // Both paths are already running during a ramp, so turning round needs no warm-up.
    if (weight.isRamping())
        weight.setTarget (wanted ? 1.0f : 0.0f);
    else if (warmUpRemaining == 0)
    {
        warmUpRemaining = warmUpLength;
        return wanted ? Path::oversampled : Path::hostRate;
    }
    return std::nullopt;
}

void PathSwitch::advance (int numSamples) noexcept
{
    fresh = false;
    if (warmUpRemaining == 0)
        return;

    // With 480 left, a piece of 512 ends at 0, and the fade begins with the next piece.
    warmUpRemaining = std::max (0, warmUpRemaining - numSamples);
    if (warmUpRemaining == 0)
        weight.setTarget (wanted ? 1.0f : 0.0f);
}

void PathSwitch::blend (float* const* channels, int numChannels, int offset, const ShaperChannels& oversampledOutput,
                        int numSamples, float* weights) noexcept
{
    if (! weight.isRamping())
    {
        if (isOversampledHeard())
            for (int ch = 0; ch < numChannels; ++ch)
                std::copy (oversampledOutput[(size_t) ch], oversampledOutput[(size_t) ch] + numSamples, channels[ch] + offset);
        return;
    }

    weight.fill (weights, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* out = channels[ch] + offset;
        const auto* other = oversampledOutput[(size_t) ch];
        // With weight 0.25, 0.8 in place and 0.4 oversampled give 0.7.
        for (int i = 0; i < numSamples; ++i)
            out[i] += weights[i] * (other[i] - out[i]);
    }
}
} // namespace vantrel
