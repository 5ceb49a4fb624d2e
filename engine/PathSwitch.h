#pragma once

#include "LinearSmoother.h"
#include "ShaperScratch.h"

#include <optional>

namespace vantrel
{
// The switch between the host-rate path and the oversampled one: which of them run, how
// much of each is heard, and when the other starts. A change warms the other path up
// unheard, then crossfades to it; a change back during the crossfade turns it round, and
// one during the warm-up calls it off. prepare() may run on any thread that prepares the
// shaper; everything else runs on the audio thread and never allocates.
class PathSwitch
{
public:
    enum class Path { hostRate, oversampled };

    static constexpr double warmUpSeconds = 0.01;
    static constexpr double crossfadeSeconds = 0.02;

    void prepare (double sampleRate) noexcept;
    // Nothing processed yet: the first change jumps, with nothing to fade from.
    void reset (bool oversampledWanted) noexcept;

    // Before each piece: follows the wanted path, and names the path to start warming up,
    // from silence, when the change begins now.
    std::optional<Path> follow (bool oversampledWanted) noexcept;
    // After each piece of numSamples: a warm-up that ends starts the crossfade.
    void advance (int numSamples) noexcept;

    bool runs (Path path) const noexcept;
    bool runsBoth() const noexcept { return runs (Path::hostRate) && runs (Path::oversampled); }
    bool isOversampledHeard() const noexcept { return weight.getTarget() == 1.0f; }
    // Nothing processed since the last reset.
    bool isFresh() const noexcept { return fresh; }

    // While both run: blends the oversampled path's output into the host-rate path's, in
    // place at `channels` + offset, with `weights` (numSamples long) to spare.
    void blend (float* const* channels, int numChannels, int offset, const ShaperChannels& oversampledOutput,
                int numSamples, float* weights) noexcept;

private:
    LinearSmoother weight; // 1 where the oversampled path is heard
    int warmUpLength = 0, warmUpRemaining = 0;
    bool wanted = false, fresh = true;
};
} // namespace vantrel
