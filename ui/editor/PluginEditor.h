#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class VantrelAudioProcessor;

// The plug-in window. Until the main panel exists it shows the host-style list of
// parameters. Message thread only.
class VantrelAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit VantrelAudioProcessorEditor (VantrelAudioProcessor& owner);

    void resized() override;

private:
    juce::GenericAudioProcessorEditor parameterList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelAudioProcessorEditor)
};
