#include "PluginEditor.h"

#include "engine/PluginProcessor.h"

VantrelAudioProcessorEditor::VantrelAudioProcessorEditor (VantrelAudioProcessor& owner)
    : AudioProcessorEditor (owner), parameterList (owner)
{
    addAndMakeVisible (parameterList);
    setResizable (true, true);
    setSize (980, 632);
}

void VantrelAudioProcessorEditor::resized()
{
    parameterList.setBounds (getLocalBounds());
}
