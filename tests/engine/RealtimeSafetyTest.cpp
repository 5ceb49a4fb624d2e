#include "engine/PluginProcessor.h"
#include "tools/standalone/FilePlayer.h"
#include "DrumLoop.h"
#include "support/LockCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>

// Counts heap allocations made by the thread under watch: the global allocation functions
// are replaced for the whole binary.
namespace
{
std::atomic<int> allocations { 0 };

void* allocate (std::size_t size)
{
    if (watching)
        ++allocations;
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (watching)
        ++allocations;
    void* p = nullptr;
    if (posix_memalign (&p, std::max ((std::size_t) alignment, sizeof (void*)), size == 0 ? 1 : size) == 0)
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

namespace
{
struct Watch
{
    Watch() { allocations = 0; locks = 0; watching = true; }
    ~Watch() { watching = false; }
};

using Set = juce::AudioChannelSet;

void setLayout (VantrelAudioProcessor& processor, Set set)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    ASSERT_TRUE (processor.setBusesLayout (layout));
}

TEST (RealtimeSafety, TheWatchSeesAllocationsAndLocks)
{
    std::mutex mutex;
    {
        const Watch watch;
        auto* leak = new int (3);
        delete leak;
        const std::lock_guard<std::mutex> guard (mutex);
    }
    EXPECT_EQ (allocations.load(), 1);
    EXPECT_EQ (locks.load(), 1);
}

TEST (RealtimeSafety, ProcessingNeverAllocatesOrLocks)
{
    struct Row { Set layout; double rate; int announced; };
    const Row table[] { { Set::stereo(), 48000.0, 512 }, { Set::mono(), 44100.0, 256 }, { Set::stereo(), 96000.0, 64 },
                        { Set::stereo(), 192000.0, 1 }, { Set::stereo(), 22050.0, 700 } };

    const auto loop = vantrel::makeDrumLoop (48000.0, 0.25);

    for (const auto& row : table)
    {
        VantrelAudioProcessor processor;
        setLayout (processor, row.layout);
        processor.prepareToPlay (row.rate, row.announced);
        // The loudness is measured while an editor shows, and Compare is turned round every block.
        processor.setEditorShown (true);

        const auto channels = row.layout.size();
        juce::AudioBuffer<float> buffer (channels, 8192);
        juce::MidiBuffer midi;

        for (const auto blockSize : { row.announced, 0, 1, 17, 1000, 8192 })
        {
            for (int ch = 0; ch < channels; ++ch)
                buffer.copyFrom (ch, 0, loop, ch, 0, blockSize);
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), channels, blockSize);

            // Automation between blocks, as hosts deliver it.
            processor.setParamValue ("attack", (float) (blockSize % 24) - 12.0f);
            processor.setParamValue ("mode", (float) (blockSize % 3));
            processor.setParamValue ("power", blockSize % 2 == 0 ? 1.0f : 0.0f);
            processor.setParamValue ("listen", (float) (blockSize % 4));
            // A block of 8192 holds a whole change of path, from HQ to Max by way of Standard too.
            constexpr vantrel::Quality qualities[] { vantrel::Quality::standard, vantrel::Quality::hq, vantrel::Quality::max };
            processor.setQuality (qualities[blockSize % 3]);
            processor.setCompared (! processor.isCompared());

            const Watch watch;
            // Both wrappers pass on the host's offline switch before each block, on the audio thread.
            processor.setNonRealtime (blockSize % 2 != 0);
            processor.processBlock (view, midi);
            processor.processBlockBypassed (view, midi);
            // The VST3 wrapper resets from the host's processing switch, which may be the audio thread.
            processor.reset();
            EXPECT_EQ (allocations.load(), 0) << "block of " << blockSize << " at " << row.rate;
            EXPECT_EQ (locks.load(), 0) << "block of " << blockSize << " at " << row.rate;
        }
    }
}

// A change of the stereo shaping fades on the audio thread: one in every block, through every
// way and quality, in blocks shorter and longer than the fade.
TEST (RealtimeSafety, SwitchingStereoEveryBlockNeverAllocatesOrLocks)
{
    VantrelAudioProcessor processor;
    setLayout (processor, Set::stereo());
    processor.prepareToPlay (48000.0, 512);
    const auto loop = vantrel::makeDrumLoop (48000.0, 0.25);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    constexpr vantrel::Quality qualities[] { vantrel::Quality::standard, vantrel::Quality::hq, vantrel::Quality::max };

    for (int block = 0; block < 120; ++block)
    {
        const auto blockSize = block % 2 == 0 ? 64 : 512;
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, loop, ch, (block * 512) % (loop.getNumSamples() - 512), blockSize);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, blockSize);
        processor.setParamValue ("stereo", (float) (block % 4));
        processor.setQuality (qualities[block / 40]);

        const Watch watch;
        processor.processBlock (view, midi);
        ASSERT_EQ (allocations.load(), 0) << "block " << block;
        ASSERT_EQ (locks.load(), 0) << "block " << block;
    }
}

juce::File writeWav (const juce::AudioBuffer<float>& audio, double rate)
{
    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("played.wav");
    file.deleteFile();
    const std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (new juce::FileOutputStream (file), rate, (unsigned int) audio.getNumChannels(),
                                                24, {}, 0));
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    return file;
}

float peakOf (const juce::AudioBuffer<float>& block)
{
    float peak = 0.0f;
    for (int ch = 0; ch < block.getNumChannels(); ++ch)
        peak = std::max (peak, block.getMagnitude (ch, 0, block.getNumSamples()));
    return peak;
}

// The audio side of the file player, as the Standalone's callback drives it: the FIFO's
// hand-over after a seek, frames played, the end of the file without loop, all on the
// audio thread while the reader decodes and resamples on its own.
TEST (RealtimeSafety, DrainingTheFilePlayerNeverAllocatesOrLocks)
{
    vantrel::FilePlayer player;
    ASSERT_TRUE (player.open (writeWav (vantrel::makeDrumLoop (44100.0, 0.5), 44100.0)).wasOk());
    player.setDeviceRate (48000.0);
    player.setLooping (false);
    player.setPlaying (true);

    juce::AudioBuffer<float> block (2, 256);
    float loudest = 0.0f;
    int blocks = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    while (player.isPlaying() && std::chrono::steady_clock::now() < deadline)
    {
        if (blocks == 20)
            player.seek (0.1);
        {
            const Watch watch;
            player.readNextBlock (block.getArrayOfWritePointers(), block.getNumChannels(), block.getNumSamples());
            ASSERT_EQ (allocations.load(), 0) << "block " << blocks;
            ASSERT_EQ (locks.load(), 0) << "block " << blocks;
        }
        loudest = std::max (loudest, peakOf (block));
        ++blocks;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    EXPECT_FALSE (player.isPlaying()) << "the file never ended";
    EXPECT_GT (loudest, 0.5f) << "the file never played";
    EXPECT_EQ (player.getPositionSeconds(), 0.0) << "the end goes back to the start";
}
} // namespace

