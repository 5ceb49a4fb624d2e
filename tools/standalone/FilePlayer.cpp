/*
 * Plays a file through two threads: the reader thread decodes and resamples chunks into a FIFO,
 * and readNextBlock takes them out for the device. Opening, seeking, a new device rate and
 * reaching the end all go through requestRestart, which starts a new generation. The reader then
 * pauses, readNextBlock empties the FIFO and acknowledges, and only after that does the reader
 * fill it from the new start. Until the acknowledged generation equals the requested one, the
 * output is silence.
 */
#include "FilePlayer.h"

#include "state/DocumentFile.h"

#include <algorithm>
#include <cmath>

namespace vantrel
{
namespace
{
constexpr int chunkFrames = 1024;

juce::Result refusal (const juce::File& file, const juce::String& reason)
{
    return juce::Result::fail ("Cannot play " + file.getFullPathName() + ": " + reason);
}
} // namespace

FilePlayer::FilePlayer() : juce::Thread ("file player")
{
    formats.registerBasicFormats();
}

FilePlayer::~FilePlayer()
{
    stopThread (2000);
}

juce::Result FilePlayer::open (const juce::File& newFile)
{
    if (! newFile.existsAsFile())
        return refusal (newFile, "it does not exist");
    // A FIFO or a device would block the decoder or never end.
    if (! vantrel::isRegularFile (newFile))
        return refusal (newFile, "it is not a regular file");

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (newFile));
    if (reader == nullptr)
        return refusal (newFile, "it is not a WAV, AIFF or FLAC file that can be decoded");
    if (reader->lengthInSamples <= 0 || reader->sampleRate <= 0.0)
        return refusal (newFile, "it holds no audio");

    // Only a file that passed the checks above stops the current one. The thread must be down
    // here, because it uses the source and resampler replaced below without a lock.
    stopThread (2000);
    playing.store (false);
    file = newFile;
    fileRate = reader->sampleRate;
    fileFrames = reader->lengthInSamples;
    // The resampler points to the source without owning it, so it goes first.
    resampler.reset();
    source = std::make_unique<juce::AudioFormatReaderSource> (reader.release(), true);
    resampler = std::make_unique<juce::ResamplingAudioSource> (source.get(), false, 2);
    loaded.store (true);
    requestRestart (0);
    startThread();
    return juce::Result::ok();
}

double FilePlayer::getLengthSeconds() const noexcept
{
    return fileRate > 0.0 ? (double) fileFrames / fileRate : 0.0;
}

void FilePlayer::seek (double seconds)
{
    // Seeking to the very end gives the last frame: 10 seconds into a file of 441000 frames at
    // 44100 Hz is clamped to 440999.
    if (hasFile())
        requestRestart (std::clamp<juce::int64> ((juce::int64) std::llround (seconds * fileRate), 0, fileFrames - 1));
}

double FilePlayer::getPositionSeconds() const noexcept
{
    const auto start = startFrame.load();
    const auto rate = deviceRate.load();
    // Until a restart is acknowledged, framesPlayed may still count from the old start, so the
    // requested start alone is the position.
    if (fileFrames <= 0 || acknowledgedGeneration.load() != requestedGeneration.load() || rate <= 0.0)
        return (double) start / std::max (fileRate, 1.0);

    // framesPlayed counts device frames: 48000 of them at 48000 Hz are 44100 frames of a 44100 Hz
    // file. It keeps growing while the file loops, so the remainder brings it back within the
    // file.
    const auto played = (juce::int64) std::llround ((double) framesPlayed.load() * fileRate / rate);
    return (double) ((start + played) % fileFrames) / fileRate;
}

void FilePlayer::setDeviceRate (double rate) noexcept
{
    // Worked out before the new rate is stored, since the frames played so far were counted at the
    // old one. The restart then replaces what the FIFO holds at the old rate.
    const auto position = (juce::int64) std::llround (getPositionSeconds() * fileRate);
    deviceRate.store (rate);
    requestRestart (position);
}

void FilePlayer::requestRestart (juce::int64 fromFrame) noexcept
{
    // The start goes before the generation, so that a thread that sees the new number also finds
    // its start frame.
    startFrame.store (fromFrame);
    ++requestedGeneration;
}

int FilePlayer::readNextBlock (float* const* channels, int numChannels, int numFrames) noexcept
{
    // After publishing this number the reader writes nothing until it is acknowledged, so the FIFO
    // can be emptied here. The acknowledgement comes last because it lets the reader write again.
    const auto paused = pausedGeneration.load();
    if (paused != acknowledgedGeneration.load())
    {
        discardFifo();
        framesPlayed.store (0);
        acknowledgedGeneration.store (paused);
    }

    const auto current = acknowledgedGeneration.load() == requestedGeneration.load();
    const auto wanted = playing.load() && current ? numFrames : 0;
    const auto done = readFromFifo (channels, numChannels, wanted);
    for (int ch = 0; ch < numChannels; ++ch)
        std::fill (channels[ch] + done, channels[ch] + numFrames, 0.0f);

    framesPlayed.fetch_add (done);
    // A short block alone may just mean that the reader is late. With the reader at the end and
    // the FIFO empty the file is over, so the player stops and goes back to the first frame.
    if (done < wanted && readerAtEnd.load() && fifo.getNumReady() == 0)
    {
        playing.store (false);
        requestRestart (0);
    }
    return done;
}

int FilePlayer::readFromFifo (float* const* channels, int numChannels, int numFrames) noexcept
{
    const auto scope = fifo.read (std::min (numFrames, fifo.getNumReady()));
    for (int ch = 0; ch < numChannels; ++ch)
    {
        // The ring has two channels: a mono device gets the left one, and channels past the second
        // repeat the right.
        const auto* from = ring.getReadPointer (std::min (ch, 1));
        std::copy_n (from + scope.startIndex1, scope.blockSize1, channels[ch]);
        std::copy_n (from + scope.startIndex2, scope.blockSize2, channels[ch] + scope.blockSize1);
    }
    return scope.blockSize1 + scope.blockSize2;
}

void FilePlayer::discardFifo() noexcept
{
    fifo.finishedRead (fifo.getNumReady());
}

void FilePlayer::run()
{
    while (! threadShouldExit())
    {
        const auto wanted = requestedGeneration.load();
        if (wanted != servedGeneration)
        {
            // Cleared before the pause is published, so that the old end cannot stop the new
            // generation.
            readerAtEnd.store (false);
            pausedGeneration.store (wanted);
            if (acknowledgedGeneration.load() != wanted || deviceRate.load() <= 0.0)
            {
                wait (2);
                continue;
            }
            startGeneration();
            // A request that came in meanwhile has a higher number than wanted, so the next pass
            // serves it.
            servedGeneration = wanted;
        }
        // A full FIFO holds a third of a second or more at any rate: no hurry to look again.
        if (! fillFifo())
            wait (20);
    }
}

void FilePlayer::startGeneration()
{
    servedRate = deviceRate.load();
    writeHead = (double) startFrame.load();
    source->setNextReadPosition (startFrame.load());
    // The ratio is file frames per device frame, 0.91875 from 44100 to 48000 Hz. It is set before
    // prepareToPlay, which sizes the resampler's buffers by it and empties them of audio from
    // before the jump.
    resampler->setResamplingRatio (fileRate / servedRate);
    resampler->prepareToPlay (chunkFrames, servedRate);
    chunk.setSize (2, chunkFrames);
}

// The resampler reads ahead of what it gives, so the end is counted in the frames given.
int FilePlayer::framesBeforeTheEnd() const noexcept
{
    // Converts to device frames, rounding up so that the last fraction is not lost: 441 frames
    // left at 44100 Hz make 480 at 48000 Hz.
    const auto left = std::ceil (((double) fileFrames - writeHead) * servedRate / fileRate);
    return (int) std::clamp (left, 0.0, (double) chunkFrames);
}

bool FilePlayer::fillFifo()
{
    const auto loop = looping.load();
    const auto frames = loop ? chunkFrames : framesBeforeTheEnd();
    // Stored only once the frames before the end are in, so that the audio thread never
    // takes the end for an empty FIFO.
    readerAtEnd.store (frames == 0);
    // Waits for room for the whole chunk, so the FIFO must be able to hold chunkFrames.
    if (frames == 0 || fifo.getFreeSpace() < frames)
        return false;

    source->setLooping (loop);
    resampler->getNextAudioBlock (juce::AudioSourceChannelInfo (&chunk, 0, frames));
    // Kept as a double because a chunk seldom ends on a whole file frame: 1024 frames at 48000 Hz
    // advance a 44100 Hz file by 940.8.
    writeHead += frames * fileRate / servedRate;
    if (loop && writeHead >= (double) fileFrames)
        writeHead -= (double) fileFrames;

    {
        // The frames become readable when this scope closes, after both channels are copied. A
        // write that crosses the ring's end comes in two pieces.
        const auto scope = fifo.write (frames);
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto* from = chunk.getReadPointer (ch);
            std::copy_n (from, scope.blockSize1, ring.getWritePointer (ch, scope.startIndex1));
            std::copy_n (from + scope.blockSize1, scope.blockSize2, ring.getWritePointer (ch, scope.startIndex2));
        }
    }
    return true;
}
} // namespace vantrel
