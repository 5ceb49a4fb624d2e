/*
 * Pushes a reader's audio through a processor block by block and hands the result to a writer. The
 * processor must be prepared before the loop, which reads, pads with silence, processes in place,
 * drops the latency and writes. The first step that fails ends the render with its reason, and
 * what the writer has received by then is incomplete.
 */
#include "Rendering.h"

#include "Presets.h"

#include "engine/PluginProcessor.h"

#include <algorithm>
#include <cmath>

namespace vantrel::render
{
namespace
{
// As a host would: layout first, then the preset and the settings that adjust it,
// so that prepareToPlay starts every smoothed value at its setting instead of
// ramping from the default.
juce::Result prepareProcessor (VantrelAudioProcessor& processor, int numChannels, double sampleRate,
                               const RenderOptions& options)
{
    const auto channels = juce::AudioChannelSet::canonicalChannelSet (numChannels);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channels);
    layout.outputBuses.add (channels);
    // Mono input asks for mono in and out, stereo for stereo; a layout that is refused ends the
    // render here.
    if (! processor.setBusesLayout (layout))
        return juce::Result::fail ("the processor does not take " + channels.getDescription() + " audio");

    if (options.presetName.isNotEmpty())
    {
        if (const auto applied = applyPreset (processor, options.presetName); applied.failed())
            return applied;
    }

    for (const auto& setting : options.settings)
        processor.setParamValue (setting.id, setting.value);
    processor.setQuality (options.quality);

    processor.setNonRealtime (true);
    // Calling prepareToPlay directly does not store the rate and block size that getSampleRate and
    // getBlockSize return, so they are set first.
    processor.setRateAndBufferSizeDetails (sampleRate, options.blockSize);
    processor.prepareToPlay (sampleRate, options.blockSize);
    return juce::Result::ok();
}

// Counts samples, not frames: a stereo frame too loud on both channels counts 2. A sample of
// exactly 1.0 or -1.0 does not count.
juce::int64 countBeyondFullScale (const juce::AudioBuffer<float>& block)
{
    juce::int64 count = 0;
    for (int ch = 0; ch < block.getNumChannels(); ++ch)
    {
        const auto* samples = block.getReadPointer (ch);
        count += std::count_if (samples, samples + block.getNumSamples(), [] (float x) { return std::abs (x) > 1.0f; });
    }
    return count;
}
} // namespace

juce::Result renderThroughProcessor (juce::AudioFormatReader& reader, juce::int64 numFrames, juce::AudioFormatWriter& writer,
                                     const RenderOptions& options, const std::function<void (double)>& onProgress,
                                     juce::int64& clippedSamples)
{
    const auto numChannels = (int) reader.numChannels;
    VantrelAudioProcessor processor;
    if (const auto prepared = prepareProcessor (processor, numChannels, reader.sampleRate, options); prepared.failed())
        return prepared;

    // OUT keeps IN's timing: the latency's first frames are dropped and as many frames of
    // silence after IN flush the rest out.
    const auto latency = (juce::int64) processor.getLatencySamples();
    // With 1000 frames, a latency of 100 and blocks of 512, the loop processes 1100 frames as 512,
    // 512 and 76. It writes 412, 512 and 76 of them, 1000 in all.
    const auto framesToProcess = numFrames + latency;

    juce::AudioBuffer<float> buffer (numChannels, options.blockSize);
    juce::MidiBuffer midi;

    clippedSamples = 0;
    for (juce::int64 position = 0; position < framesToProcess;)
    {
        const auto blockFrames = (int) std::min<juce::int64> (options.blockSize, framesToProcess - position);
        // Falls to zero once IN is used up: in that example the blocks read 512, 488 and 0 frames.
        const auto framesRead = (int) std::clamp<juce::int64> (numFrames - position, 0, blockFrames);
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), numChannels, blockFrames);

        if (! reader.read (block.getArrayOfWritePointers(), numChannels, position, framesRead))
            return juce::Result::fail ("cannot read IN at frame " + juce::String (position));
        // The buffer still holds the previous block's output, which would be processed again
        // without this.
        block.clear (framesRead, blockFrames - framesRead);

        processor.processBlock (block, midi);

        // A latency longer than a block spreads over several: 1200 with blocks of 512 skips 512,
        // 512 and 176.
        const auto skipped = (int) std::clamp<juce::int64> (latency - position, 0, blockFrames);
        const juce::AudioBuffer<float> written (block.getArrayOfWritePointers(), numChannels, skipped, blockFrames - skipped);
        if (! writer.isFloatingPoint())
            clippedSamples += countBeyondFullScale (written);
        // The frame in the message is counted in OUT: in the first example the block at position
        // 512 is written from frame 412.
        if (! writer.writeFromAudioSampleBuffer (written, 0, written.getNumSamples()))
            return juce::Result::fail ("cannot write OUT at frame " + juce::String (position - latency + skipped)
                                       + " (is the disk full?)");

        position += blockFrames;
        onProgress ((double) position / (double) framesToProcess);
    }

    processor.releaseResources();
    return juce::Result::ok();
}
} // namespace vantrel::render
