#pragma once

#include "../support/BufferDifference.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

#include <memory>

namespace vantrel::hosting
{
enum class Format { vst3, lv2 };

juce::String formatName (Format format);

// One instance of the built plug-in with the format that loaded it, which must outlive it.
// Message thread only.
struct HostedPlugin
{
    std::unique_ptr<juce::AudioPluginFormat> format;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

// Loads the bundle from the build tree as a host does: scan, describe, instantiate.
// Returns no instance, with the reason in `error`, when that fails.
HostedPlugin loadPlugin (Format format, double sampleRate, int blockSize, juce::String& error);

// Another LV2 plug-in, by its URI among the bundles in `searchPath`, as loadPlugin loads ours.
HostedPlugin loadLv2Plugin (const juce::File& searchPath, const juce::String& uri, double sampleRate, int blockSize,
                            juce::String& error);

// Stereo drum-like hits (decaying noise bursts over a low tone), different per channel.
juce::AudioBuffer<float> makeTestSignal (int numFrames, double sampleRate);

// Runs `input` through the prepared instance in consecutive blocks of `blockSize` frames.
juce::AudioBuffer<float> processInBlocks (juce::AudioPluginInstance& instance,
                                          const juce::AudioBuffer<float>& input, int blockSize);

using vantrel::testing::largestDifference;

// Where the buffer first holds a sample that is not finite, or neither zero nor a normal
// number, as "channel C, frame F: value"; empty when there is none. Allocates only then.
std::string firstAbnormalSample (const juce::AudioBuffer<float>& buffer);

// The parameters' values as the host shows them, "Name text, Name text", for messages.
std::string describeValues (const juce::Array<juce::AudioProcessorParameter*>& parameters);

// The parameter a format adds to choose among the plug-in's programs, null when it adds none.
juce::AudioProcessorParameter* programParameter (juce::AudioPluginInstance& instance);

// The plug-in's own parameters as the host lists them, without the format's bypass and program.
juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& instance);

juce::AudioProcessorParameter* parameterNamed (const juce::Array<juce::AudioProcessorParameter*>& parameters,
                                               const juce::String& name);

// The preset record's attributes and the quality in the state document; stored, so they never change.
inline const juce::Identifier presetName { "uiCurrentPresetName" };
inline const juce::Identifier presetIsUser { "uiCurrentPresetIsUser" };
inline const juce::Identifier presetModified { "uiCurrentPresetModified" };
inline const juce::Identifier quality { "quality" };

// The XML document the plug-in stores in the state a host saves, which each format wraps
// in a container of its own; null when there is none.
std::unique_ptr<juce::XmlElement> readStateXml (Format format, juce::AudioPluginInstance& instance);

// The parameter's value, normalised, as the plug-in holds it. A VST3 host shows that; an
// LV2 host shows the parameter's control port, which only the host moves, so after
// loadStateBlob it is read from the document the plug-in stores.
float heldValue (Format format, juce::AudioPluginInstance& instance, const juce::AudioProcessorParameter& parameter);

// Loads `blob` as the plug-in's part of the host's current state, as a host restores a
// session; the blob need not be one the plug-in could have saved. For LV2 the host's
// state keeps no port values, as a session saved while the parameters were not yet
// ports: the blob alone holds the values.
void loadStateBlob (Format format, juce::AudioPluginInstance& instance, const juce::MemoryBlock& blob);

// Loads `document` as the plug-in's part of the host's current state, as a host restores a session.
void loadStateXml (Format format, juce::AudioPluginInstance& instance, const juce::XmlElement& document);

// Gives `document` the quality root property as a saved HQ or Max state has it ("hq" or
// "max"), or takes it out, given "", as a Standard state has none.
void setQualityIn (juce::XmlElement& document, const juce::String& name);
} // namespace vantrel::hosting
