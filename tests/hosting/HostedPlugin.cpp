/*
 * Loads plug-ins through JUCE's VST3 and LV2 hosts, runs a repeatable signal through them, and
 * reads or replaces the plug-in's own state within the state a host saves. Loading goes from a
 * format object through its scan to one instance, and both are handed on together. Reading a state
 * unwraps the host's container, then the blob's text, then the XML; loading one takes the
 * instance's current container, swaps the blob and gives the whole back. The parameter helpers
 * return pointers that belong to the instance, so they are valid only while it lives.
 */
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

// LV2 hosts find plug-ins by URI among the bundles on their search path.
juce::OwnedArray<juce::PluginDescription> describeLv2 (juce::AudioPluginFormat& format, const juce::File& searchPath,
                                                       const juce::String& uri)
{
    // The returned list is dropped: the scan is run so that the format knows the bundles under
    // this path, which the lookup by URI below relies on.
    format.searchPathsForPlugins (juce::FileSearchPath (searchPath.getFullPathName()), true, false);
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, uri);
    return found;
}

HostedPlugin instantiate (HostedPlugin plugin, const juce::OwnedArray<juce::PluginDescription>& found, const juce::String& what,
                          double sampleRate, int blockSize, juce::String& error)
{
    // None and several are both refused, so found[0] exists below and the choice is never
    // ambiguous. An empty scan of the VST3 build gives "VST3 bundle: expected one plug-in, found
    // 0".
    if (found.size() != 1)
    {
        error = what + ": expected one plug-in, found " + juce::String (found.size());
        return plugin;
    }
    // When creation fails the instance stays null and JUCE writes the reason to `error`.
    plugin.instance = plugin.format->createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
    return plugin;
}

// JUCE's VST3 host keeps each part's state as base64 text in an XML document of its
// own; the plug-in's blob is the component's, with JUCE's private data after it.
constexpr const char* vst3ComponentPart = "IComponent";

// JUCE's LV2 host saves a Turtle preset in which the plug-in's blob is one string
// property, JUCE's base64 text, which holds no quotes.
juce::Range<int> lv2BlobText (const juce::String& turtle)
{
    const auto property = turtle.indexOf ("StateString>");
    // The text starts one past the opening quote. In `StateString> "abcd"` the property is at 0
    // and the quote at 13, so start is 14, end is 18 and the range covers the four characters
    // between the quotes. With no quote, indexOfChar gives -1 and start becomes 0, which the check
    // below rejects.
    const auto start = turtle.indexOfChar (property, '"') + 1;
    const auto end = turtle.indexOfChar (start, '"');
    return property < 0 || start <= 0 || end < 0 ? juce::Range<int>() : juce::Range<int> (start, end);
}

// This is JUCE's own encoding, a byte count, a dot and the data, not standard base64. Text without
// the dot is not decoded and leaves the block empty, which later reads as no document.
juce::MemoryBlock fromBase64 (const juce::String& text)
{
    juce::MemoryBlock block;
    block.fromBase64Encoding (text);
    return block;
}

// The plug-in's own blob inside a state the host saved.
juce::MemoryBlock pluginBlobIn (Format format, const juce::MemoryBlock& hostState)
{
    if (format == Format::lv2)
    {
        const auto turtle = hostState.toString();
        const auto text = lv2BlobText (turtle);
        return fromBase64 (turtle.substring (text.getStart(), text.getEnd()));
    }

    const auto document = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    // `part` points into `document`, so the document has to live until the text is decoded.
    const auto* part = document != nullptr ? document->getChildByName (vst3ComponentPart) : nullptr;
    return part != nullptr ? fromBase64 (part->getAllSubText()) : juce::MemoryBlock();
}

// The host's state without its list of port values, which would otherwise set the
// parameters' ports to the values they had when it was saved.
juce::String withoutPortValues (const juce::String& turtle)
{
    const juce::String close ("\n\t] ;\n");
    const auto start = turtle.indexOf ("\tlv2:port [");
    const auto end = turtle.indexOf (start, close);
    // Cuts from the list's first tab through the closing line. With start 200, end 350 and a close
    // of 6 characters, 156 characters go. A text without a complete list comes back unchanged.
    return start < 0 || end < 0 ? turtle : turtle.replaceSection (start, end + close.length() - start, {});
}

// The host's state with the plug-in's blob replaced, as if the plug-in had saved `blob`,
// for LV2 without the ports' values.
juce::MemoryBlock withPluginBlob (Format format, const juce::MemoryBlock& hostState, const juce::MemoryBlock& blob)
{
    if (format == Format::lv2)
    {
        // The ports go first because cutting them moves the text after them; the blob's range must
        // be measured in the shortened text.
        const auto turtle = withoutPortValues (hostState.toString());
        const auto text = lv2BlobText (turtle);
        const auto edited = turtle.replaceSection (text.getStart(), text.getLength(), blob.toBase64Encoding());
        // The size is in UTF-8 bytes, not characters, and leaves out the terminating null. The
        // block copies the bytes, so it outlives the string.
        return { edited.toRawUTF8(), edited.getNumBytesAsUTF8() };
    }

    juce::MemoryBlock edited;
    const auto document = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (auto* part = document != nullptr ? document->getChildByName (vst3ComponentPart) : nullptr)
    {
        // The old text has to go first: reading joins all the text in the element, so the old blob
        // would otherwise stand in front of the new one.
        part->deleteAllTextElements();
        part->addTextElement (blob.toBase64Encoding());
        juce::AudioProcessor::copyXmlToBinary (*document, edited);
    }
    // Still empty when the host's state did not parse or had no component part.
    return edited;
}

std::unique_ptr<juce::AudioPluginFormat> makeFormat (Format format)
{
    if (format == Format::vst3)
        return std::make_unique<juce::VST3PluginFormat>();
    return std::make_unique<juce::LV2PluginFormat>();
}
} // namespace

// The result also ends up in test names, where GoogleTest accepts only letters, digits and
// underscores.
juce::String formatName (Format format)
{
    return format == Format::vst3 ? "VST3" : "LV2";
}

HostedPlugin loadPlugin (Format format, double sampleRate, int blockSize, juce::String& error)
{
    HostedPlugin plugin { makeFormat (format), nullptr };
    // An LV2 search path names the folder that holds bundles, hence the parent of the bundle's own
    // directory.
    const auto found = format == Format::vst3
                         ? describeVst3 (*plugin.format)
                         : describeLv2 (*plugin.format, juce::File (VANTREL_LV2_BUNDLE_DIR).getParentDirectory(), VANTREL_LV2_URI);
    return instantiate (std::move (plugin), found, formatName (format) + " bundle", sampleRate, blockSize, error);
}

// The URI doubles as the label in the error message.
HostedPlugin loadLv2Plugin (const juce::File& searchPath, const juce::String& uri, double sampleRate, int blockSize,
                            juce::String& error)
{
    HostedPlugin plugin { makeFormat (Format::lv2), nullptr };
    const auto found = describeLv2 (*plugin.format, searchPath, uri);
    return instantiate (std::move (plugin), found, uri, sampleRate, blockSize, error);
}

juce::AudioBuffer<float> makeTestSignal (int numFrames, double sampleRate)
{
    juce::AudioBuffer<float> signal (2, numFrames);
    // A fixed seed gives the same signal for the same arguments, so separate runs can be compared.
    // The second channel carries on the sequence, so its noise differs from the first's.
    juce::Random random (7);
    // An eighth of a second: 6000 frames at 48 kHz. It must be at least 1, as it divides below.
    const auto hitSpacing = (int) (sampleRate * 0.125);
    // The burst falls to 1/e in 20 ms, 960 frames at 48 kHz.
    const auto decayPerFrame = std::exp (-1.0 / (0.02 * sampleRate));

    for (int channel = 0; channel < 2; ++channel)
    {
        auto envelope = 0.0;
        for (int frame = 0; frame < numFrames; ++frame)
        {
            // The second channel's hits are shifted by a third of the spacing. At 48 kHz the first
            // channel hits at frames 0, 6000 and so on, the second at 4000, 10000 and so on.
            if ((frame + channel * hitSpacing / 3) % hitSpacing == 0)
                envelope = 0.9;
            envelope *= decayPerFrame;
            const auto tone = 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 60.0 * frame / sampleRate);
            const auto noise = envelope * (2.0 * random.nextDouble() - 1.0);
            // The sum can pass 1.0 but stays below 1.1, from 0.2 of tone and under 0.9 of noise.
            signal.setSample (channel, frame, (float) (tone + noise));
        }
    }
    return signal;
}

juce::AudioBuffer<float> processInBlocks (juce::AudioPluginInstance& instance,
                                          const juce::AudioBuffer<float>& input, int blockSize)
{
    // Processing is in place, so a copy keeps the caller's input intact.
    juce::AudioBuffer<float> output (input);
    juce::MidiBuffer midi;

    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        // The last block may be shorter: 1200 frames in blocks of 512 run as 512, 512 and 176. A
        // block size of 0 would never advance.
        const auto numFrames = std::min (blockSize, output.getNumSamples() - start);
        // Refers to the output's own samples from `start` on, without copying them.
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, numFrames);
        instance.processBlock (block, midi);
        // Events the plug-in left in the buffer would otherwise be input to the next block.
        midi.clear();
    }
    return output;
}

// Goes channel by channel, so a bad sample late in channel 0 is reported before an earlier one in
// channel 1.
std::string firstAbnormalSample (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int frame = 0; frame < buffer.getNumSamples(); ++frame)
        {
            const auto sample = buffer.getSample (channel, frame);
            // isnormal is false for zero too, so zero is let through first; NaN, infinities and
            // subnormals remain.
            if (sample != 0.0f && ! std::isnormal (sample))
                return "channel " + std::to_string (channel) + ", frame " + std::to_string (frame) + ": "
                     + juce::String (sample, 9).toStdString();
        }
    return {};
}

std::string describeValues (const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    juce::StringArray values;
    for (const auto* parameter : parameters)
        values.add (parameter->getName (100) + " " + parameter->getText (parameter->getValue(), 100));
    return values.joinIntoString (", ").toStdString();
}

namespace
{
// JUCE's host keeps VST3's program-change flag to itself, so the parameter is known by what
// the flag promises: one step per program, each showing that program's name.
bool choosesPrograms (juce::AudioPluginInstance& instance, const juce::AudioProcessorParameter& parameter)
{
    const auto numPrograms = instance.getNumPrograms();
    // Fewer than two programs leave nothing to choose, and one would make the division below 0 /
    // 0. With 5 programs the values tried are 0, 0.25, 0.5, 0.75 and 1.
    if (numPrograms < 2 || parameter.getNumSteps() != numPrograms)
        return false;

    for (int k = 0; k < numPrograms; ++k)
        if (parameter.getText ((float) k / (float) (numPrograms - 1), 100) != instance.getProgramName (k))
            return false;
    return true;
}
} // namespace

juce::AudioProcessorParameter* programParameter (juce::AudioPluginInstance& instance)
{
    for (auto* parameter : instance.getParameters())
        if (choosesPrograms (instance, *parameter))
            return parameter;
    return nullptr;
}

juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& instance)
{
    // A copy of the list, so the removals leave the instance's own untouched. Removing null, when
    // there is no bypass or program parameter, changes nothing.
    auto parameters = instance.getParameters();
    parameters.removeFirstMatchingValue (instance.getBypassParameter());
    parameters.removeFirstMatchingValue (programParameter (instance));
    return parameters;
}

// Matches the exact name, case included, and takes the first of several; null when none matches.
juce::AudioProcessorParameter* parameterNamed (const juce::Array<juce::AudioProcessorParameter*>& parameters,
                                               const juce::String& name)
{
    for (auto* parameter : parameters)
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}

std::unique_ptr<juce::XmlElement> readStateXml (Format format, juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);
    const auto blob = pluginBlobIn (format, hostState);
    // The binary form carries its text's length, so data after the document is ignored.
    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
}

float heldValue (Format format, juce::AudioPluginInstance& instance, const juce::AudioProcessorParameter& parameter)
{
    const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter);
    if (format == Format::vst3 || hosted == nullptr)
        return parameter.getValue();

    // JUCE's LV2 host names a port's parameter "sym:" and its symbol, the parameter's id;
    // the document writes a value at its default only for the parameters it always held.
    const auto id = hosted->getParameterID().fromFirstOccurrenceOf ("sym:", false, false);
    const auto document = readStateXml (format, instance);
    const auto* stored = document != nullptr ? document->getChildByAttribute ("id", id) : nullptr;
    if (stored == nullptr)
        return parameter.getDefaultValue();

    // Every choice and switch counts from 0 in steps of 1.
    const auto plain = stored->getStringAttribute ("value");
    // A choice of 4 steps stored as "2" gives 2 / 3, about 0.67; a switch stored as "1" gives 1 /
    // 1. Other values are stored as plain numbers, which the parameter itself normalises.
    return parameter.isDiscrete() ? plain.getFloatValue() / (float) (parameter.getNumSteps() - 1)
                                  : parameter.getValueForText (plain);
}

void loadStateBlob (Format format, juce::AudioPluginInstance& instance, const juce::MemoryBlock& blob)
{
    juce::MemoryBlock hostState;
    // Starting from the instance's current state keeps whatever else the host stores there.
    instance.getStateInformation (hostState);
    const auto edited = withPluginBlob (format, hostState, blob);
    instance.setStateInformation (edited.getData(), (int) edited.getSize());
}

void loadStateXml (Format format, juce::AudioPluginInstance& instance, const juce::XmlElement& document)
{
    juce::MemoryBlock blob;
    // Writes the same binary form that readStateXml parses.
    juce::AudioProcessor::copyXmlToBinary (document, blob);
    loadStateBlob (format, instance, blob);
}

void setQualityIn (juce::XmlElement& document, const juce::String& name)
{
    // Setting replaces an earlier quality, and removing one that is absent does nothing, so
    // repeated calls are harmless.
    if (name.isNotEmpty())
        document.setAttribute (quality, name);
    else
        document.removeAttribute (quality);
}
} // namespace vantrel::hosting
