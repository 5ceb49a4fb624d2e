#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace vantrel::testing
{
// The largest absolute difference between two buffers' samples; infinite when the
// buffers differ in shape.
inline float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return std::numeric_limits<float>::infinity();

    auto largest = 0.0f;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return largest;
}

// Where two buffers of one shape part, for a failure message: the first sample that differs
// by more than `tolerance`, with both values, and the largest difference and where it is.
inline std::string describeDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, float tolerance)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return "the buffers differ in shape";

    struct At { int channel = -1, sample = -1; };
    At first, largestAt;
    auto largest = 0.0f;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
        {
            const auto difference = std::abs (a.getSample (ch, i) - b.getSample (ch, i));
            if (difference > tolerance && first.channel < 0)
                first = { ch, i };
            if (difference > largest)
            {
                largest = difference;
                largestAt = { ch, i };
            }
        }

    const auto where = [] (At at) { return "channel " + std::to_string (at.channel) + ", sample " + std::to_string (at.sample); };
    const auto firstText = first.channel < 0 ? std::string ("none")
                                             : where (first) + " (" + std::to_string (a.getSample (first.channel, first.sample))
                                                   + " against " + std::to_string (b.getSample (first.channel, first.sample)) + ")";
    return "first beyond " + std::to_string (tolerance) + ": " + firstText + "; largest " + std::to_string (largest)
         + (largest > 0.0f ? " at " + where (largestAt) : std::string());
}
} // namespace vantrel::testing
