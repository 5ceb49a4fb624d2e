#pragma once

#include "engine/PluginProcessor.h"

#include <map>

// Small helpers shared by the state tests: read plain values, and build host
// blobs from XML text the way a host would hand them back.
namespace vantrel::testing
{
inline float plainValue (VantrelAudioProcessor& processor, const juce::String& id)
{
    return processor.getParameterState().getRawParameterValue (id)->load();
}

inline std::map<juce::String, float> plainValues (VantrelAudioProcessor& processor)
{
    std::map<juce::String, float> values;
    for (const auto& definition : parameterTable)
        values[definition.id] = plainValue (processor, definition.id);
    return values;
}

inline juce::MemoryBlock blobOf (const juce::String& xmlText)
{
    juce::MemoryBlock blob;
    if (const auto xml = juce::parseXML (xmlText))
        juce::AudioProcessor::copyXmlToBinary (*xml, blob);
    return blob;
}

inline void restoreBlob (VantrelAudioProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
}
} // namespace vantrel::testing
