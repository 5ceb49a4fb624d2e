#include "HostedPlugin.h"

#include <cmath>
#include <limits>

namespace vantrel::hosting
{
namespace
{
juce::OwnedArray<juce::PluginDescription> describeVst3 (juce::AudioPluginFormat& format)
{
    // The binary sits in Contents/<architecture> inside the bundle, which is what hosts open.
    const auto bundle = juce::File (VANTREL_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle.getFullPathName());
    return found;
}

juce::OwnedArray<juce::PluginDescription> describeLv2 (juce::AudioPluginFormat& format)
{
    // LV2 hosts find plug-ins by URI among the bundles on their search path.
    const auto searchPath = juce::File (VANTREL_LV2_BUNDLE_DIR).getParentDirectory();
    format.searchPathsForPlugins (juce::FileSearchPath (searchPath.getFullPathName()), true, false);
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, VANTREL_LV2_URI);
    return found;
}

std::unique_ptr<juce::AudioPluginFormat> makeFormat (Format format)
{
    if (format == Format::vst3)
        return std::make_unique<juce::VST3PluginFormat>();
    return std::make_unique<juce::LV2PluginFormat>();
}
} // namespace

juce::String formatName (Format format)
{
    return format == Format::vst3 ? "VST3" : "LV2";
}

HostedPlugin loadPlugin (Format format, double sampleRate, int blockSize, juce::String& error)
{
    HostedPlugin plugin { makeFormat (format), nullptr };
    const auto found = format == Format::vst3 ? describeVst3 (*plugin.format) : describeLv2 (*plugin.format);
    if (found.size() != 1)
    {
        error = formatName (format) + ": expected one plug-in in the bundle, found " + juce::String (found.size());
        return plugin;
    }

    plugin.instance = plugin.format->createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
    return plugin;
}

juce::AudioBuffer<float> makeTestSignal (int numFrames, double sampleRate)
{
    juce::AudioBuffer<float> signal (2, numFrames);
    juce::Random random (7);
    const auto hitSpacing = (int) (sampleRate * 0.125);
    const auto decayPerFrame = std::exp (-1.0 / (0.02 * sampleRate));

    for (int channel = 0; channel < 2; ++channel)
    {
        auto envelope = 0.0;
        for (int frame = 0; frame < numFrames; ++frame)
        {
            if ((frame + channel * hitSpacing / 3) % hitSpacing == 0)
                envelope = 0.9;
            envelope *= decayPerFrame;
            const auto tone = 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 60.0 * frame / sampleRate);
            const auto noise = envelope * (2.0 * random.nextDouble() - 1.0);
            signal.setSample (channel, frame, (float) (tone + noise));
        }
    }
    return signal;
}

juce::AudioBuffer<float> processInBlocks (juce::AudioPluginInstance& instance,
                                          const juce::AudioBuffer<float>& input, int blockSize)
{
    juce::AudioBuffer<float> output (input);
    juce::MidiBuffer midi;

    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        const auto numFrames = std::min (blockSize, output.getNumSamples() - start);
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, numFrames);
        instance.processBlock (block, midi);
        midi.clear();
    }
    return output;
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return std::numeric_limits<float>::infinity();

    auto largest = 0.0f;
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int frame = 0; frame < a.getNumSamples(); ++frame)
            largest = std::max (largest, std::abs (a.getSample (channel, frame) - b.getSample (channel, frame)));
    return largest;
}

bool allSamplesNormal (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int frame = 0; frame < buffer.getNumSamples(); ++frame)
        {
            const auto sample = buffer.getSample (channel, frame);
            if (sample != 0.0f && ! std::isnormal (sample))
                return false;
        }
    return true;
}
} // namespace vantrel::hosting
