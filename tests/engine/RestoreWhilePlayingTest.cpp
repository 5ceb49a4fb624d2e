#include "engine/PluginProcessor.h"
#include "state/StateHelpers.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <future>
#include <thread>

// Whole states put back while audio plays, as the standalone application plays it: JUCE's
// AudioProcessorPlayer, which also outputs silence for any block that falls into a
// suspension, called by a sound card's thread.
namespace vantrel::testing
{
namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 256;
constexpr float amplitude = 0.5f;
constexpr double frequency = 441.0;

// What a steady sine came back as: how many blocks, how many of them silent, and the
// largest step from one sample to the next. Audio thread while playing, then any.
struct Playback
{
    int blocks = 0;
    int silentBlocks = 0;
    float largestStep = 0.0f;
};

// A sound card that plays a steady sine into the callback it is started with, block after
// block on a thread of its own as fast as the callback returns, and watches what comes back.
class SineDevice : public juce::AudioIODevice
{
public:
    SineDevice() : juce::AudioIODevice ("Sine", "Test") {}
    ~SineDevice() override { stop(); }

    // A block whose peak is below this is a dropout: every block holds 2.5 periods of the sine.
    void setSilenceThreshold (float threshold) noexcept { silenceThreshold = threshold; }

    void start (juce::AudioIODeviceCallback* callbackToUse) override
    {
        callback = callbackToUse;
        callback->audioDeviceAboutToStart (this);
        running = true;
        thread = std::thread ([this] { run(); });
    }

    void stop() override
    {
        running = false;
        if (thread.joinable())
            thread.join();
        if (callback != nullptr)
            std::exchange (callback, nullptr)->audioDeviceStopped();
    }

    int getNumBlocks() const noexcept { return numBlocks.load(); }
    // Read once stopped.
    const Playback& getPlayback() const noexcept { return playback; }

    juce::StringArray getOutputChannelNames() override { return { "L", "R" }; }
    juce::StringArray getInputChannelNames() override { return { "L", "R" }; }
    juce::Array<double> getAvailableSampleRates() override { return { sampleRate }; }
    juce::Array<int> getAvailableBufferSizes() override { return { blockSize }; }
    int getDefaultBufferSize() override { return blockSize; }
    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
    void close() override { stop(); }
    bool isOpen() override { return true; }
    bool isPlaying() override { return running.load(); }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return blockSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return 3; }
    juce::BigInteger getActiveInputChannels() const override { return 3; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    void run()
    {
        juce::AudioBuffer<float> input (2, blockSize), output (2, blockSize);
        std::array<float, 2> lastSample {};
        for (juce::int64 start = 0; running.load(); start += blockSize)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto phase = juce::MathConstants<double>::twoPi * frequency * (double) (start + i) / sampleRate;
                input.setSample (0, i, amplitude * (float) std::sin (phase));
                input.setSample (1, i, amplitude * (float) std::cos (phase));
            }
            callback->audioDeviceIOCallbackWithContext (input.getArrayOfReadPointers(), 2, output.getArrayOfWritePointers(),
                                                        2, blockSize, {});
            watch (output, lastSample, start == 0);
            ++numBlocks;
        }
    }

    void watch (const juce::AudioBuffer<float>& output, std::array<float, 2>& lastSample, bool isFirst)
    {
        ++playback.blocks;
        auto silent = false;
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto* samples = output.getReadPointer (ch);
            silent = silent || output.getMagnitude (ch, 0, blockSize) < silenceThreshold;
            for (int i = isFirst ? 1 : 0; i < blockSize; ++i)
            {
                const auto previous = i > 0 ? samples[i - 1] : lastSample[(size_t) ch];
                // NaN counts as the largest step of all.
                const auto step = std::abs (samples[i] - previous);
                playback.largestStep = std::isnan (step) ? INFINITY : std::max (playback.largestStep, step);
            }
            lastSample[(size_t) ch] = samples[blockSize - 1];
        }
        playback.silentBlocks += silent ? 1 : 0;
    }

    juce::AudioIODeviceCallback* callback = nullptr;
    float silenceThreshold = 0.0f;
    Playback playback;
    std::atomic<bool> running { false };
    std::atomic<int> numBlocks { 0 };
    std::thread thread;
};

// Two presets whose output is the input times the output gain alone: no transient or
// sustain gain, punch or clip, so that mode, focus, sensitivity and mix change nothing
// that is heard. They differ in all of those, and by 12 dB of output gain.
constexpr float quietDb = -6.0f, loudDb = 6.0f;

void savePreset (VantrelAudioProcessor& processor, const juce::String& name, float outputDb, int choice, float percent)
{
    for (const auto* id : { "attack", "sustain", "punch", "clip" })
        processor.setParamValue (id, 0.0f);
    processor.setParamValue ("power", 1.0f);
    processor.setParamValue ("output", outputDb);
    for (const auto* id : { "mode", "focus" })
        processor.setParamValue (id, (float) choice);
    for (const auto* id : { "sensitivity", "mix" })
        processor.setParamValue (id, percent);
    ASSERT_TRUE (processor.saveUserPreset (name));
}

juce::MemoryBlock stateOf (VantrelAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

class RestoreWhilePlaying : public FreshCompanyFolder
{
};

// The output is g(t) x(t), with the gain g ramping linearly between the presets' gains over
// the engine's 20 ms output ramp. From one sample to the next it moves by at most
//     g_max * 2 A sin (pi f / fs)  +  A (g_max - g_min) / (0.02 fs),
// the sine's own largest step at the loud gain plus the ramp's step at the sine's peak:
// 0.0627 + 0.0008 here, against the 0.25 or more of a cut to silence or a jump of gain.
TEST_F (RestoreWhilePlaying, LoadsUndoRedoAndHostLoadsNeverPlaySilenceOrAStep)
{
    VantrelAudioProcessor processor;
    savePreset (processor, "Loud", loudDb, 2, 90.0f);
    const auto loud = stateOf (processor);
    savePreset (processor, "Quiet", quietDb, 0, 20.0f);
    const auto quiet = stateOf (processor);

    const auto gMax = juce::Decibels::decibelsToGain (loudDb), gMin = juce::Decibels::decibelsToGain (quietDb);
    const auto sineStep = 2.0f * amplitude * (float) std::sin (juce::MathConstants<double>::pi * frequency / sampleRate);
    const auto rampStep = amplitude * (gMax - gMin) / (float) (0.02 * sampleRate);
    const auto bound = gMax * sineStep + rampStep + 1e-4f;

    SineDevice device;
    device.setSilenceThreshold (0.5f * gMin * amplitude);
    juce::AudioProcessorPlayer player;
    player.setProcessor (&processor);
    device.start (&player);

    constexpr int minRounds = 300, maxRounds = 1000000, minBlocks = 2000;
    int rounds = 0;
    for (; rounds < maxRounds && (rounds < minRounds || device.getNumBlocks() < minBlocks); ++rounds)
    {
        ASSERT_TRUE (processor.loadUserPreset ("Loud"));
        ASSERT_TRUE (processor.loadUserPreset ("Quiet"));
        processor.performUndo();
        processor.performRedo();
        restoreBlob (processor, loud);
        restoreBlob (processor, quiet);
    }

    device.stop();
    player.setProcessor (nullptr);
    const auto& playback = device.getPlayback();
    EXPECT_GE (playback.blocks, minBlocks) << "the audio thread stalled";
    EXPECT_EQ (playback.silentBlocks, 0) << "of " << playback.blocks << " blocks over " << rounds << " rounds";
    EXPECT_LE (playback.largestStep, bound);
}

// Counts the gestures the host is told of, and asks another thread, as the audio thread
// would, whether the callback lock is free at each begin and end: a host's answer to one
// may take its time.
class GestureWatch : public juce::AudioProcessorListener
{
public:
    explicit GestureWatch (juce::AudioProcessor& processorToWatch) : processor (processorToWatch) {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { check(); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { check(); }
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    int gestureCalls = 0, callsUnderTheLock = 0;

private:
    void check()
    {
        ++gestureCalls;
        auto& lock = processor.getCallbackLock();
        const auto isFree = std::async (std::launch::async, [&lock]
        {
            const auto entered = lock.tryEnter();
            if (entered)
                lock.exit();
            return entered;
        }).get();
        callsUnderTheLock += isFree ? 0 : 1;
    }

    juce::AudioProcessor& processor;
};

TEST_F (RestoreWhilePlaying, NoGestureReachesTheHostWhileTheAudioThreadIsLockedOut)
{
    VantrelAudioProcessor processor;
    savePreset (processor, "Loud", loudDb, 2, 90.0f);
    GestureWatch watch (processor);
    processor.addListener (&watch);

    struct Row { const char* action; std::function<void()> perform; };
    const Row table[] {
        { "a parameter set by the editor", [&] { processor.setParamValue ("attack", 7.0f); } },
        { "a factory preset", [&] { processor.applyFactoryPreset (processor.getFactoryPresetNames()[1]); } },
        { "a user preset", [&] { EXPECT_TRUE (processor.loadUserPreset ("Loud")); } },
        { "an undo", [&] { processor.performUndo(); } },
        { "a redo", [&] { processor.performRedo(); } },
    };
    for (const auto& row : table)
    {
        SCOPED_TRACE (row.action);
        watch.gestureCalls = watch.callsUnderTheLock = 0;
        row.perform();
        EXPECT_GT (watch.gestureCalls, 0);
        EXPECT_EQ (watch.callsUnderTheLock, 0);
    }
    processor.removeListener (&watch);
}

// A host's own load is no edit of the user's, which touch or latch automation would record.
TEST_F (RestoreWhilePlaying, AHostsStateLoadOpensNoGesture)
{
    VantrelAudioProcessor processor;
    savePreset (processor, "Loud", loudDb, 2, 90.0f);
    const auto loud = stateOf (processor);
    savePreset (processor, "Quiet", quietDb, 0, 20.0f);
    GestureWatch watch (processor);
    processor.addListener (&watch);

    restoreBlob (processor, loud);
    EXPECT_EQ (plainValue (processor, "output"), loudDb);
    EXPECT_EQ (watch.gestureCalls, 0);
    processor.removeListener (&watch);
}
} // namespace
} // namespace vantrel::testing
