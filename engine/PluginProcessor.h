#pragma once

#include "MeterLevels.h"
#include "Parameters.h"
#include "TransientShaper.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in object the host loads: buses, parameters, the signal path and the
// meter feed. The host's audio thread calls prepareToPlay, processBlock and
// releaseResources; everything else runs on the message thread.
class VantrelAudioProcessor : public juce::AudioProcessor,
                              private juce::AudioProcessorValueTreeState::Listener
{
public:
    VantrelAudioProcessor();
    ~VantrelAudioProcessor() override;

    using AudioProcessor::processBlock;
    using AudioProcessor::processBlockBypassed;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Sets a parameter from a plain value, limited by its range; unknown ids do nothing.
    void setParamValue (const juce::String& id, float value);

    juce::AudioProcessorValueTreeState& getParameterState() noexcept { return parameters; }
    const vantrel::MeterLevels& getMeterLevels() const noexcept { return meterLevels; }
    bool isPresetModified() const noexcept { return presetModified.load(); }

    // The shaper, for tests and tools that pin its instruction set.
    vantrel::TransientShaper& getShaper() noexcept { return shaper; }

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    vantrel::ShaperTargets readTargets (bool hostBypassed) const noexcept;
    void processWithTargets (juce::AudioBuffer<float>& buffer, bool hostBypassed) noexcept;

    juce::AudioProcessorValueTreeState parameters;
    std::array<std::atomic<float>*, vantrel::parameterTable.size()> plainValues {};

    vantrel::TransientShaper shaper;
    vantrel::MeterLevels meterLevels;

    std::atomic<bool> presetModified { false };
    std::atomic<bool> suppressModifiedMark { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelAudioProcessor)
};
