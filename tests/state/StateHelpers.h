#pragma once

#include "../support/StateBlob.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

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

// How many parameters a document names while every one is at its default.
inline int numStoredAtDefault()
{
    int n = 0;
    for (const auto& definition : parameterTable)
        n += definition.storedAtDefault ? 1 : 0;
    return n;
}

inline juce::MemoryBlock blobOf (const juce::String& xmlText)
{
    juce::MemoryBlock blob;
    if (const auto xml = juce::parseXML (xmlText))
        juce::AudioProcessor::copyXmlToBinary (*xml, blob);
    return blob;
}

// The names of the files in `folder`, sorted.
inline juce::StringArray fileNamesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
        names.add (file.getFileName());
    names.sort (false);
    return names;
}

inline void restoreBlob (VantrelAudioProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
}

// A test that starts and ends with no company folder in the test's own home.
class FreshCompanyFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (companyFolder.getFullPathName().contains ("vantrel-test-home")) << "not in the test's own home";
        clearFolders();
    }

    void TearDown() override { clearFolders(); }

    void clearFolders() const { companyFolder.deleteRecursively(); }

    const juce::File companyFolder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("OmbrelAudio");
};
} // namespace vantrel::testing
