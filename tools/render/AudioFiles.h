#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace vantrel::render
{
// An input file opened for rendering, with the format that decoded it.
struct InputFile
{
    juce::File file;
    juce::AudioFormat* format = nullptr;
    std::unique_ptr<juce::AudioFormatReader> reader;
    // The frames really in the file: fewer than the reader's length when a WAV or AIFF
    // is cut short of what its header announces, which the reader would pad with silence.
    juce::int64 framesHeld = 0;
};

// Opens a mono or stereo WAV, AIFF or FLAC file whose format can write its encoding
// back, so that a render keeps the input's format and bit depth.
juce::Result openInput (juce::AudioFormatManager& formats, const juce::File& file, InputFile& input);

// Refuses an output path that is IN itself, a folder, or named for another format.
juce::Result checkOutputPath (const InputFile& input, const juce::File& output);
juce::Result checkOutputPath (const InputFile& input, juce::AudioFormat& outputFormat, const juce::File& output);

// What a render writes: the input's format and depth unless others are asked for.
enum class OutputFormat { asInput, wav, flac };
enum class OutputDepth { asInput, int16, int24, float32 };

struct OutputEncoding
{
    juce::AudioFormat* format = nullptr;
    int bitsPerSample = 0;
};

// The encoding for a render of `input`, refused when its format cannot hold that depth
// at the input's rate and channel count.
juce::Result chooseOutputEncoding (juce::AudioFormatManager& formats, const InputFile& input, OutputFormat format,
                                   OutputDepth depth, OutputEncoding& encoding);

// The format's usual extension, such as ".wav"; empty for asInput.
juce::String extensionOf (OutputFormat format);

// An audio file written to a temporary file beside its target and moved over the
// target only by commit(), so that a failed write never leaves a partial file or
// touches an existing one.
class PendingOutputFile
{
public:
    explicit PendingOutputFile (const juce::File& target);

    juce::Result open (juce::AudioFormat& format, double sampleRate, int numChannels, int bitsPerSample,
                       const juce::StringPairArray& metadata);

    juce::AudioFormatWriter& getWriter() noexcept { return *writer; }

    // Finishes the file, checks that it reads back with every frame, and moves it into place.
    juce::Result commit (juce::int64 framesWritten);

private:
    juce::File target;
    juce::TemporaryFile temporary;
    juce::AudioFormat* format = nullptr;
    std::unique_ptr<juce::AudioFormatWriter> writer;
};
} // namespace vantrel::render
