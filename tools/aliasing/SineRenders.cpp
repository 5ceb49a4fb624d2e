/*
 * Writes a sine to disk, has an external renderer process it and measures what comes back.
 * writeSine must have filled a signal's file before Renderer::measure is called on it. measure
 * runs the renderer as a child process, reads the left channel of its output and hands it to
 * inharmonicLevels. A failed render comes back as an empty optional, with the reason on stderr.
 */
#include "SineRenders.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <vector>

namespace vantrel::aliasing
{
namespace
{
// The left channel after the settling, or nothing when the file does not hold it all.
std::optional<std::vector<float>> readMeasuredPart (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    // The file has to hold all 94336 frames (24000 + 65536 + 4800), guard included, although only
    // 65536 are read.
    if (reader == nullptr || reader->lengthInSamples < numFrames)
        return std::nullopt;

    juce::AudioBuffer<float> buffer (1, fftSize);
    if (! reader->read (&buffer, 0, fftSize, settlingSamples, true, false))
        return std::nullopt;
    return std::vector<float> (buffer.getReadPointer (0), buffer.getReadPointer (0) + fftSize);
}

std::optional<InharmonicLevels> fail (const juce::String& message)
{
    std::cerr << "vantrel-aliasing: " << message << std::endl;
    return std::nullopt;
}
} // namespace

bool writeSine (const Signal& signal)
{
    juce::AudioBuffer<float> buffer (2, numFrames);
    const auto amplitude = juce::Decibels::decibelsToGain (signal.levelDb);
    for (int n = 0; n < numFrames; ++n)
    {
        // The phase is worked out afresh from n, so rounding does not build up over the signal.
        const auto sample = (float) (amplitude * std::sin (juce::MathConstants<double>::twoPi * signal.frequency * n / sampleRate));
        buffer.setSample (0, n, sample);
        buffer.setSample (1, n, sample);
    }

    std::unique_ptr<juce::OutputStream> stream = std::make_unique<juce::FileOutputStream> (signal.file);
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), sampleRate, 2, 32, {}, 0));
    if (writer == nullptr)
        return false;
    // The writer now owns the stream; until here a null writer leaves its deletion to the
    // unique_ptr.
    stream.release();
    return writer->writeFromAudioSampleBuffer (buffer, 0, numFrames);
}

Renderer::Renderer (const juce::File& rendererBinary, const juce::File& workFolder) : binary (rendererBinary), folder (workFolder) {}

std::optional<InharmonicLevels> Renderer::measure (const Signal& signal, const juce::StringArray& arguments) const
{
    const auto output = folder.getChildFile ("rendered.wav");
    // The name is the same for every call, so a file left by the previous render could be measured
    // if this one wrote nothing.
    output.deleteFile();

    juce::StringArray command { binary.getFullPathName() };
    command.addArray (arguments);
    command.add (signal.file.getFullPathName());
    command.add (output.getFullPathName());

    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return fail ("could not start " + binary.getFullPathName());

    // Reading comes before waiting: a child that fills the pipe blocks until it is read, and the
    // wait has no time limit.
    const auto messages = process.readAllProcessOutput();
    process.waitForProcessToFinish (-1);
    // A renderer killed by a signal reads as exit code 0, but leaves no complete file.
    const auto samples = process.getExitCode() == 0 ? readMeasuredPart (output) : std::nullopt;
    if (! samples)
        return fail (command.joinIntoString (" ") + " failed:\n" + messages);

    return inharmonicLevels (samples->data(), signal.frequency, sampleRate);
}
} // namespace vantrel::aliasing
