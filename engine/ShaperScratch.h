#pragma once

#include "KernelBlock.h"
#include "ShaperControls.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantrel
{
inline constexpr int maxShaperChannels = 2;
inline constexpr int vectorAlignment = 16; // floats: a cache line, and a multiple of every vector width

inline constexpr int roundUpToVector (int n) noexcept
{
    return (n + vectorAlignment - 1) / vectorAlignment * vectorAlignment;
}

// Scratch arrays, at each rate: the smoothed controls, then per channel the samples, both
// envelopes and the wet signal, then the clip normaliser; then, for a change of path, the
// oversampled path's output per channel and the weight between the paths; then the band
// edge per channel and the signal resampled back down; then the weight of the shaping while a
// change of the stereo shaping fades it.
enum ScratchArray
{
    firstControl = 0,
    firstSamples = firstControl + numShaperControls,
    firstFast = firstSamples + maxShaperChannels,
    firstSlow = firstFast + maxShaperChannels,
    firstSustainPart = firstSlow + maxShaperChannels,
    firstWet = firstSustainPart + maxShaperChannels,
    clipNormArray = firstWet + maxShaperChannels,
    firstSwitchOutput,
    switchWeightArray = firstSwitchOutput + maxShaperChannels,
    firstBandEdge,
    resampledArray = firstBandEdge + maxShaperChannels,
    stereoWeightArray,
    numScratchArrays
};

inline constexpr int controlArray (ShaperControl control) noexcept { return firstControl + (int) control; }

// A set of scratch arrays of one rate, each `capacity` floats, aligned to a vector.
// allocate() runs wherever the shaper prepares; the arrays are the audio thread's.
class Scratch
{
public:
    // Allocates; the arrays start at zero.
    void allocate (int arrayCapacity)
    {
        capacity = arrayCapacity;
        storage.assign ((size_t) (capacity * numScratchArrays + vectorAlignment), 0.0f);
        const auto address = reinterpret_cast<std::uintptr_t> (storage.data());
        const auto alignmentBytes = (std::uintptr_t) vectorAlignment * sizeof (float);
        base = reinterpret_cast<float*> ((address + alignmentBytes - 1) / alignmentBytes * alignmentBytes);
    }

    float* array (int index) const noexcept { return base + (size_t) index * (size_t) capacity; }
    int getCapacity() const noexcept { return capacity; }

private:
    std::vector<float> storage;
    float* base = nullptr;
    int capacity = 0;
};

using ShaperChannels = std::array<float*, maxShaperChannels>;

// The chunk's length and channels, and its arrays in `space`.
inline void useScratch (KernelBlock& block, const Scratch& space, int numChannels, int numSamples) noexcept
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

// From the chunk's own values: the smoothers have already moved on.
inline void setFlagsFromControls (KernelBlock& block, float sensitivityScale) noexcept
{
    const auto& punch = block.control (punchControl);
    const auto& clip = block.control (clipControl);
    block.punchRamping = punch.indexMask != 0;
    block.punchActive = block.punchRamping || punch.values[0] > 0.0f;
    block.clipRamping = clip.indexMask != 0;
    block.clipActive = block.clipRamping || clip.values[0] > KernelBlock::clipThreshold;
    block.sensitivityScale = sensitivityScale;
}
} // namespace vantrel
