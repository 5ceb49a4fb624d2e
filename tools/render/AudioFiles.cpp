/*
 * Checks and opens the audio file to render, settles how the result is encoded, and writes that
 * result so that the target is replaced only by a finished file. openInput must succeed first:
 * checkOutputPath and chooseOutputEncoding rely on the reader and format it stores in InputFile.
 * PendingOutputFile is then used in the order open, write through its writer, commit. Failures
 * travel as juce::Result with a message that names IN or OUT.
 */
#include "AudioFiles.h"

#include "state/DocumentFile.h"

#include <cstring>
#include <filesystem>
#include <optional>

namespace vantrel::render
{
namespace
{
// Decides by the format's class, so other formats registered in the manager can be decoded and
// still be refused by checkRenderable.
bool isRenderableFormat (const juce::AudioFormat& format)
{
    return dynamic_cast<const juce::WavAudioFormat*> (&format) != nullptr
        || dynamic_cast<const juce::AiffAudioFormat*> (&format) != nullptr
        || dynamic_cast<const juce::FlacAudioFormat*> (&format) != nullptr;
}

// A reader carries its format's name but no pointer to the format, hence the search by name. The
// pointer returned belongs to `formats`, which must outlive any InputFile that keeps it. Null when
// no name matches; checkRenderable turns that into an error.
juce::AudioFormat* findFormatOf (juce::AudioFormatManager& formats, const juce::AudioFormatReader& reader)
{
    for (int k = 0; k < formats.getNumKnownFormats(); ++k)
        if (formats.getKnownFormat (k)->getFormatName() == reader.getFormatName())
            return formats.getKnownFormat (k);

    return nullptr;
}

// Writers decide for themselves whether a bit depth is stored as float, so ask one, in memory.
bool canWriteEncoding (juce::AudioFormat& format, const juce::AudioFormatReader& reader, int bitsPerSample, bool isFloat)
{
    auto stream = std::make_unique<juce::MemoryOutputStream>();
    const std::unique_ptr<juce::AudioFormatWriter> probe (format.createWriterFor (stream.get(), reader.sampleRate,
                                                                                  reader.numChannels, bitsPerSample, {}, 0));
    if (probe == nullptr)
        return false;

    // Once a writer exists it deletes the stream itself, so the unique_ptr must let go or the
    // stream would be deleted twice.
    stream.release();
    // A matching bit depth is not enough: 32-bit integer samples fail here if the writer stores 32
    // bits as float.
    return probe->isFloatingPoint() == isFloat;
}

bool canWriteEncodingOf (juce::AudioFormat& format, const juce::AudioFormatReader& reader)
{
    return canWriteEncoding (format, reader, (int) reader.bitsPerSample, reader.usesFloatingPointData);
}

int bitsFor (OutputDepth depth, const juce::AudioFormatReader& reader)
{
    switch (depth)
    {
        case OutputDepth::int16:   return 16;
        case OutputDepth::int24:   return 24;
        case OutputDepth::float32: return 32;
        case OutputDepth::asInput: break;
    }
    return (int) reader.bitsPerSample;
}

juce::String describeEncoding (int bitsPerSample, bool isFloat)
{
    return juce::String (bitsPerSample) + "-bit " + (isFloat ? "float" : "integer");
}

juce::Result checkReadable (const juce::File& file)
{
    const auto path = file.getFullPathName();
    if (file.isDirectory())
        return juce::Result::fail ("IN is a folder, not an audio file: " + path);
    if (! file.existsAsFile())
        return juce::Result::fail ("IN does not exist: " + path);
    // Opening a FIFO would wait for a writer, and a device never ends; neither can be decoded.
    if (! vantrel::isRegularFile (file))
        return juce::Result::fail ("IN is not a regular file: " + path);

    // Opened only to get the system's own reason, such as a missing permission, which a null
    // reader could not give later.
    const juce::FileInputStream stream (file);
    if (stream.failedToOpen())
        return juce::Result::fail ("cannot read IN " + path + ": " + stream.getStatus().getErrorMessage());

    return juce::Result::ok();
}

// The format test has to stay first: it rules out a null format, which canWriteEncodingOf
// dereferences below.
juce::Result checkRenderable (const InputFile& input)
{
    const auto path = input.file.getFullPathName();
    const auto& reader = *input.reader;

    if (input.format == nullptr || ! isRenderableFormat (*input.format))
        return juce::Result::fail ("IN's format (" + reader.getFormatName()
                                   + ") is not rendered; only WAV, AIFF and FLAC are: " + path);
    if (reader.numChannels != 1 && reader.numChannels != 2)
        return juce::Result::fail ("IN has " + juce::String (reader.numChannels)
                                   + " channels; only mono and stereo files are rendered: " + path);
    // Looks at IN's own format only, whatever format or depth is later chosen for OUT.
    if (! canWriteEncodingOf (*input.format, reader))
        return juce::Result::fail ("IN holds " + describeEncoding ((int) reader.bitsPerSample, reader.usesFloatingPointData)
                                   + " samples, which its format ("
                                   + reader.getFormatName() + ") cannot write, so a render would change them: " + path);

    return juce::Result::ok();
}

// The reader is built on a stream of its own and owns it. Returns -1 when the file cannot be
// decoded, which no count of written frames equals, so commit also fails for an unreadable file
// that should hold 0 frames.
juce::int64 framesReadableFrom (juce::AudioFormat& format, const juce::File& file)
{
    const std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::FileInputStream (file), true));
    return reader != nullptr ? reader->lengthInSamples : -1;
}

// A memory map of the sample data ends where the file does. FLAC is decoded as it goes
// and has no map. A map of no bytes cannot be made, so when the data cannot be mapped
// but the file can, the file ends where the data starts.
juce::int64 framesHeldBy (juce::AudioFormat& format, const juce::File& file, juce::int64 framesAnnounced)
{
    const std::unique_ptr<juce::MemoryMappedAudioFormatReader> mapped (format.createMemoryMappedReader (file));
    if (mapped == nullptr)
        return framesAnnounced;
    // The end of the mapped section is the number of frames present: a header that announces 1000
    // frames over data for 600 gives 600.
    if (mapped->mapEntireFile())
        return mapped->getMappedSection().getEnd();

    // Tells an empty sample area, which gives 0, from a file that cannot be mapped at all, where
    // the announced length is the best figure left.
    const juce::MemoryMappedFile wholeFile (file, juce::MemoryMappedFile::readOnly);
    return wholeFile.getData() != nullptr ? 0 : framesAnnounced;
}

// How a WAV or AIFF file lays out its chunks: each an id and a size, padded to an even length.
struct ChunkLayout
{
    // Byte order of the chunk sizes: AIFF stores them big-endian, RIFF little-endian.
    bool bigEndian;
    const char* samplesId;
};

// WAV (RIFF and RF64) or AIFF by the file's first bytes; neither for any other file.
std::optional<ChunkLayout> chunkLayoutOf (const char* header)
{
    // `header` must hold 12 bytes: the container's id at 0, its size at 4, which is not looked at,
    // and the form type at 8.
    const auto starts = [header] (const char* id) { return std::memcmp (header, id, 4) == 0; };
    if ((starts ("RIFF") || starts ("RF64")) && std::memcmp (header + 8, "WAVE", 4) == 0)
        return ChunkLayout { false, "data" };
    if (starts ("FORM") && (std::memcmp (header + 8, "AIFF", 4) == 0 || std::memcmp (header + 8, "AIFC", 4) == 0))
        return ChunkLayout { true, "SSND" };
    return std::nullopt;
}

// JUCE's readers skip a chunk by its size, so one that claims more bytes than the file has
// hides the samples behind it, and the file would render as no frames at all. Past the
// samples' chunk the file may be cut short: that is rendered as far as it goes.
juce::Result checkChunksUpToTheSamples (const juce::File& file)
{
    juce::FileInputStream stream (file);
    char header[12] {};
    // A file shorter than 12 bytes or of another kind, such as FLAC, passes here and is left for
    // the reader to accept or refuse.
    const auto layout = stream.read (header, sizeof (header)) == (int) sizeof (header) ? chunkLayoutOf (header) : std::nullopt;
    if (! layout)
        return juce::Result::ok();

    const auto fileSize = stream.getTotalLength();
    // Chunks start right after the 12-byte header, and the condition guarantees that the id and
    // the size can both be read.
    for (auto position = (juce::int64) sizeof (header); position + 8 <= fileSize;)
    {
        char id[4];
        stream.setPosition (position);
        stream.read (id, sizeof (id));
        // The samples' own size is deliberately not checked, since framesHeldBy finds out how much
        // of them is there.
        if (std::memcmp (id, layout->samplesId, 4) == 0)
            return juce::Result::ok();

        // Going through uint32 keeps sizes of 2 GiB and more positive; as negative numbers they
        // would move the position backwards.
        const auto size = (juce::int64) (juce::uint32) (layout->bigEndian ? stream.readIntBigEndian() : stream.readInt());
        // Eight bytes of id and size, the content, and a pad byte if the size is odd. A 16-byte
        // chunk at 12 leads to 36; a 5-byte chunk takes 14 bytes in all.
        position += 8 + size + (size & 1);
        if (position > fileSize)
            return juce::Result::fail ("IN is damaged: its \"" + juce::String (id, 4) + "\" chunk runs past the end of the file, "
                                       "before any samples: " + file.getFullPathName());
    }
    // Reached when fewer than 8 bytes remain after the last whole chunk, so no samples' chunk can
    // follow.
    return juce::Result::fail ("IN is damaged: it ends before its samples: " + file.getFullPathName());
}

// Asks the file system rather than comparing paths, so links and other spellings of the same path
// count as the same file. With an error code passed in, an OUT that does not exist yet yields
// false instead of an exception.
bool isSameFile (const juce::File& a, const juce::File& b)
{
    std::error_code error;
    return std::filesystem::equivalent (a.getFullPathName().toStdString(), b.getFullPathName().toStdString(), error);
}
} // namespace

// On failure `input` may be partly filled, with a reader but no usable format, so it is to be used
// only after success. checkReadable comes first because the later steps open the file, which could
// hang on a FIFO.
juce::Result openInput (juce::AudioFormatManager& formats, const juce::File& file, InputFile& input)
{
    if (const auto readable = checkReadable (file); readable.failed())
        return readable;

    if (const auto chunks = checkChunksUpToTheSamples (file); chunks.failed())
        return chunks;

    input.file = file;
    input.reader.reset (formats.createReaderFor (file));
    if (input.reader == nullptr)
        return juce::Result::fail ("IN is not a WAV, AIFF or FLAC file that can be decoded: " + file.getFullPathName());

    input.format = findFormatOf (formats, *input.reader);
    if (const auto renderable = checkRenderable (input); renderable.failed())
        return renderable;

    // Safe to dereference the format only now that checkRenderable has refused a null one.
    input.framesHeld = framesHeldBy (*input.format, file, input.reader->lengthInSamples);
    return juce::Result::ok();
}

// For output in the input's own format, so `input` must come from a successful openInput.
juce::Result checkOutputPath (const InputFile& input, const juce::File& output)
{
    return checkOutputPath (input, *input.format, output);
}

juce::Result checkOutputPath (const InputFile& input, juce::AudioFormat& outputFormat, const juce::File& output)
{
    const auto path = output.getFullPathName();

    if (output.isDirectory())
        return juce::Result::fail ("OUT is a folder: " + path);
    if (isSameFile (input.file, output))
        return juce::Result::fail ("OUT is the same file as IN; write the render to another file: " + path);
    if (! outputFormat.canHandleFile (output))
    {
        const auto name = outputFormat.getFormatName();
        // The same format object on both sides means that IN's format is being kept, and the
        // message says so.
        const auto purpose = &outputFormat == input.format ? " to keep IN's format (" + name + ")" : " to be written as " + name;
        return juce::Result::fail ("OUT must end in " + outputFormat.getFileExtensions().joinIntoString (" or ") + purpose
                                   + ": " + path);
    }
    if (! output.getParentDirectory().isDirectory())
        return juce::Result::fail ("OUT's folder does not exist: " + output.getParentDirectory().getFullPathName());

    return juce::Result::ok();
}

// Fills `encoding` only on success. With float32 chosen, a 24-bit integer input asks for 32 bits
// of float; a FLAC writer cannot provide that, so the caller gets an error rather than another
// depth.
juce::Result chooseOutputEncoding (juce::AudioFormatManager& formats, const InputFile& input, OutputFormat format,
                                   OutputDepth depth, OutputEncoding& encoding)
{
    const auto& reader = *input.reader;
    auto* chosenFormat = format == OutputFormat::asInput ? input.format : formats.findFormatForFileExtension (extensionOf (format));
    const auto bits = bitsFor (depth, reader);
    // An explicit depth settles integer or float by itself; only asInput looks at what the reader
    // holds.
    const auto isFloat = depth == OutputDepth::asInput ? reader.usesFloatingPointData : depth == OutputDepth::float32;

    // The trial writer also gets the input's sample rate and channel count, so a rate the format
    // cannot store is caught before rendering starts.
    if (chosenFormat == nullptr || ! canWriteEncoding (*chosenFormat, reader, bits, isFloat))
        return juce::Result::fail ("OUT cannot be written as " + describeEncoding (bits, isFloat) + " "
                                   + (chosenFormat != nullptr ? chosenFormat->getFormatName() : extensionOf (format)) + " at "
                                   + juce::String (reader.sampleRate) + " Hz; choose another --format or --bits: "
                                   + input.file.getFullPathName());

    encoding = { chosenFormat, bits };
    return juce::Result::ok();
}

juce::String extensionOf (OutputFormat format)
{
    switch (format)
    {
        case OutputFormat::wav:     return ".wav";
        case OutputFormat::flac:    return ".flac";
        case OutputFormat::asInput: break;
    }
    // asInput has no extension of its own; chooseOutputEncoding takes the format from the input
    // instead.
    return {};
}

// The temporary file sits beside the target and is deleted with this object, so a render given up
// midway leaves an existing target as it was.
PendingOutputFile::PendingOutputFile (const juce::File& targetFile)
    : target (targetFile), temporary (targetFile)
{
}

juce::Result PendingOutputFile::open (juce::AudioFormat& formatToWrite, double sampleRate, int numChannels,
                                      int bitsPerSample, const juce::StringPairArray& metadata)
{
    auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());
    if (stream->failedToOpen())
        return juce::Result::fail ("cannot write OUT " + target.getFullPathName() + ": "
                                   + stream->getStatus().getErrorMessage());

    writer.reset (formatToWrite.createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels,
                                                 bitsPerSample, metadata, 0));
    if (writer == nullptr)
        return juce::Result::fail ("cannot write a " + formatToWrite.getFormatName() + " with "
                                   + juce::String (numChannels) + " channels of " + juce::String (bitsPerSample)
                                   + "-bit audio at " + juce::String (sampleRate) + " Hz");

    // Ownership passes to the writer only after the null check; on the failure path above the
    // unique_ptr still closes the file.
    stream.release();
    // Kept for commit, which reads the file back through it, so the format must live at least
    // until then.
    format = &formatToWrite;
    return juce::Result::ok();
}

// Call once, after a successful open and the last write; the writer is gone afterwards.
// `framesWritten` must be the exact number of frames, as a longer file is refused just like a
// shorter one.
juce::Result PendingOutputFile::commit (juce::int64 framesWritten)
{
    // Destroying the writer completes the header and closes the file, so this has to come before
    // both the read-back and the move.
    writer.reset();

    if (framesReadableFrom (*format, temporary.getFile()) != framesWritten)
        return juce::Result::fail ("OUT did not read back whole after writing (is the disk full?): "
                                   + target.getFullPathName());

    // The target is touched here for the first time, after the read-back has passed.
    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("cannot move the finished file into place at " + target.getFullPathName());

    return juce::Result::ok();
}
} // namespace vantrel::render
