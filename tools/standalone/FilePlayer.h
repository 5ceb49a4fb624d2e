#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <memory>

namespace vantrel
{
// Plays an audio file into the Standalone's processor as a host's audio would reach it.
// A background thread decodes the file and resamples it to the device's rate into a
// FIFO, which the audio callback drains with readNextBlock: the only call the audio
// thread makes, which never reads the disk, allocates, locks or waits. Everything else
// is for the message thread, but setDeviceRate, which the device's thread calls before
// its callbacks start.
class FilePlayer : private juce::Thread
{
public:
    FilePlayer();
    ~FilePlayer() override;

    // Replaces the file and stops at its start; a file that cannot be decoded is refused
    // with a one-line reason, and the current one kept.
    juce::Result open (const juce::File& file);

    bool hasFile() const noexcept { return loaded.load(); }
    juce::File getFile() const { return file; }
    double getLengthSeconds() const noexcept;

    void setPlaying (bool shouldPlay) noexcept { playing.store (shouldPlay && hasFile()); }
    bool isPlaying() const noexcept { return playing.load(); }
    void setLooping (bool shouldLoop) noexcept { looping.store (shouldLoop); }
    bool isLooping() const noexcept { return looping.load(); }

    void seek (double seconds);
    double getPositionSeconds() const noexcept;

    // The rate of the device that calls readNextBlock; 0 while there is none.
    void setDeviceRate (double rate) noexcept;

    // Audio thread: the file's next frames into every channel, then silence for what is
    // missing while stopped, without a file or when the reader is behind. A mono file
    // feeds every channel. Returns the frames of the file it gave.
    int readNextBlock (float* const* channels, int numChannels, int numFrames) noexcept;

    static constexpr int fifoFrames = 1 << 16;

private:
    void run() override;
    void startGeneration();
    int framesBeforeTheEnd() const noexcept;
    bool fillFifo();
    int readFromFifo (float* const* channels, int numChannels, int numFrames) noexcept;
    void discardFifo() noexcept;
    void requestRestart (juce::int64 fromFrame) noexcept;

    juce::AudioFormatManager formats;
    juce::File file;
    double fileRate = 0.0;
    juce::int64 fileFrames = 0;

    // Owned by the background thread while it runs; replaced only while it is stopped.
    std::unique_ptr<juce::AudioFormatReaderSource> source;
    std::unique_ptr<juce::ResamplingAudioSource> resampler;
    juce::AudioBuffer<float> chunk;
    int servedGeneration = 0;
    double servedRate = 0.0;
    // Where in the file the frames given so far end, in frames of the file.
    double writeHead = 0.0;

    juce::AbstractFifo fifo { fifoFrames };
    juce::AudioBuffer<float> ring { 2, fifoFrames };

    // A seek or a new rate starts a generation: the reader stops writing and says so
    // (paused), the audio thread empties the FIFO and says so (acknowledged), and the
    // reader starts again from startFrame.
    std::atomic<int> requestedGeneration { 0 }, pausedGeneration { 0 }, acknowledgedGeneration { 0 };
    std::atomic<juce::int64> startFrame { 0 };
    std::atomic<juce::int64> framesPlayed { 0 };
    std::atomic<double> deviceRate { 0.0 };
    std::atomic<bool> loaded { false }, playing { false }, looping { true }, readerAtEnd { false };
};
} // namespace vantrel
