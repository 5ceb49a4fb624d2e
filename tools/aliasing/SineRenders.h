#pragma once

#include "AliasingMeasure.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace vantrel::aliasing
{
// Stereo sines written as 32-bit float WAV files and rendered by the built vantrel-render,
// whose aliasing inharmonicLevels then measures. Offline use only; message thread.

inline constexpr double sampleRate = 48000.0;
// Half a second for the envelopes and smoothers to settle before the measured part.
inline constexpr int settlingSamples = (int) sampleRate / 2;
// After the measured part, so that it ends where the render is still settled: the last
// frames of an HQ render come out of the filters' response to the silence after IN.
inline constexpr int guardSamples = (int) sampleRate / 10;
inline constexpr int numFrames = settlingSamples + fftSize + guardSamples;

struct Signal
{
    double frequency, levelDb;
    juce::File file;
};

// Writes numFrames frames of the sine into the signal's file; false when that fails.
bool writeSine (const Signal& signal);

class Renderer
{
public:
    Renderer (const juce::File& rendererBinary, const juce::File& workFolder);

    // The measure of `signal` rendered with the renderer options `arguments`, over the
    // left channel after the settling; prints why and returns nothing on failure.
    std::optional<InharmonicLevels> measure (const Signal& signal, const juce::StringArray& arguments) const;

private:
    juce::File binary, folder;
};
} // namespace vantrel::aliasing
