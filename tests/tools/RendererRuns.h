#pragma once

#include "state/DocumentFile.h"
#include "tools/common/DrumLoop.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <ostream>

// Runs of the built vantrel-render on audio files in a temporary folder.
namespace vantrel::testing
{
struct RunResult
{
    int exitCode = -1;
    juce::String output;
};

// Whatever the renderer does with its input, it is killed after a generous time, which
// fails the test with timeout's status 124 instead of holding the run.
inline const juce::StringArray withinAMinute { "timeout", "--kill-after=5", "60" };

// `launcher`, when given, is the command line that runs the program, such as one that
// kills it after a while. The shell in front gives a program killed by a signal the
// status 128 plus the signal, which juce::ChildProcess would read as exit code 0.
inline RunResult runProgram (const char* program, const juce::StringArray& arguments, int streams,
                      const juce::StringArray& launcher = {})
{
    juce::StringArray command { "sh", "-c", "\"$@\"; exit $?", "sh" };
    command.addArray (launcher);
    command.add (program);
    command.addArray (arguments);

    juce::ChildProcess process;
    if (! process.start (command, streams))
        return {};

    RunResult result;
    result.output = process.readAllProcessOutput();
    if (process.waitForProcessToFinish (60000))
        result.exitCode = (int) process.getExitCode();
    return result;
}

inline RunResult runRenderer (const juce::StringArray& arguments, int streams, const juce::StringArray& launcher = {})
{
    return runProgram (VANTREL_RENDER_BINARY, arguments, streams, launcher);
}

struct AudioShape
{
    const char* extension;
    int numChannels;
    double sampleRate;
    int bitsPerSample;
};

inline std::ostream& operator<< (std::ostream& stream, const AudioShape& shape)
{
    return stream << shape.numChannels << "-channel " << shape.bitsPerSample << "-bit " << shape.extension
                  << " at " << shape.sampleRate << " Hz";
}

struct DecodedFile
{
    juce::String formatName;
    double sampleRate = 0.0;
    int numChannels = 0;
    int bitsPerSample = 0;
    bool isFloat = false;
    juce::AudioBuffer<float> samples;
};

inline juce::AudioFormatManager& formats()
{
    static juce::AudioFormatManager manager;
    if (manager.getNumKnownFormats() == 0)
        manager.registerBasicFormats();
    return manager;
}

// Half a second of the drum loop at a quarter of full scale, so that the default
// settings' boost of nearly 8 dB stays below it (at half scale it clipped); none of
// these lengths is a multiple of the default block.
inline juce::AudioBuffer<float> makeMaterial (int numChannels, double sampleRate)
{
    const auto loop = vantrel::makeDrumLoop (sampleRate, 0.5, 0.25f);
    juce::AudioBuffer<float> material (numChannels, loop.getNumSamples());
    for (int ch = 0; ch < numChannels; ++ch)
        material.copyFrom (ch, 0, loop, ch % 2, 0, loop.getNumSamples());
    return material;
}

inline void writeAudioFile (const juce::File& file, const AudioShape& shape, const juce::AudioBuffer<float>& samples)
{
    auto* format = formats().findFormatForFileExtension (shape.extension);
    ASSERT_NE (format, nullptr);

    auto stream = std::make_unique<juce::FileOutputStream> (file);
    ASSERT_TRUE (stream->openedOk());
    std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (stream.get(), shape.sampleRate,
                                                                              (unsigned int) samples.getNumChannels(),
                                                                              shape.bitsPerSample, {}, 0));
    ASSERT_NE (writer, nullptr);
    stream.release();
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples()));
}

inline DecodedFile readAudioFile (const juce::File& file)
{
    DecodedFile decoded;
    const std::unique_ptr<juce::AudioFormatReader> reader (formats().createReaderFor (file));
    if (reader == nullptr)
        return decoded;

    decoded.formatName = reader->getFormatName();
    decoded.sampleRate = reader->sampleRate;
    decoded.numChannels = (int) reader->numChannels;
    decoded.bitsPerSample = (int) reader->bitsPerSample;
    decoded.isFloat = reader->usesFloatingPointData;
    decoded.samples.setSize (decoded.numChannels, (int) reader->lengthInSamples);
    reader->read (&decoded.samples, 0, decoded.samples.getNumSamples(), 0, true, true);
    return decoded;
}

inline float quantisationStep (const DecodedFile& file)
{
    return file.isFloat ? 1.0e-7f : 1.0f / (float) (1 << (file.bitsPerSample - 1));
}

// A file's bytes as a std::string: an empty MemoryBlock hands memcpy and memcmp a null pointer.
// A FIFO or a device stands as its kind: reading it would wait or never end.
inline std::string bytesOf (const juce::File& file)
{
    if (! vantrel::isRegularFile (file))
        return "(not a regular file)";
    std::ifstream stream (file.getFullPathName().toStdString(), std::ios::binary);
    return { std::istreambuf_iterator<char> (stream), {} };
}

// Every file in the folder with its bytes, to show that a run changed nothing.
inline std::map<juce::String, std::string> snapshot (const juce::File& folder)
{
    std::map<juce::String, std::string> files;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        files.emplace (entry.getFile().getFileName(), entry.isDirectory() ? std::string() : bytesOf (entry.getFile()));
    return files;
}

class RendererProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test main gives every test process a temporary home of its own.
        folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("render-test");
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::String pathOf (const juce::String& name) const { return folder.getChildFile (name).getFullPathName(); }

    juce::File folder;
};
} // namespace vantrel::testing
