#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <string>
#include <thread>

namespace vantrel::hosting
{
// Plays the test signal through a prepared instance, block after block, on a thread of
// its own as a host's audio thread does, from construction until stop(). The instance
// must outlive it, and no other thread may process it meanwhile.
class AudioThread
{
public:
    // As fast as the instance processes, or in real time, each block when it is due.
    enum class Pace { flatOut, realTime };

    AudioThread (juce::AudioPluginInstance& instance, double sampleRate, int blockSize, Pace pace = Pace::flatOut);
    ~AudioThread();

    // Finishes the block in progress and joins the thread.
    void stop();

    int getNumBlocks() const noexcept { return numBlocks.load(); }

    // Once stopped: where the first sample that was not finite, or neither zero nor normal,
    // came out, with its block; empty when there was none.
    const std::string& firstAbnormalOutput() const noexcept { return firstAbnormal; }

private:
    void run();

    juce::AudioPluginInstance& instance;
    const int blockSize;
    const double blockSeconds;
    const Pace pace;
    const juce::AudioBuffer<float> input;
    std::atomic<bool> running { true };
    std::atomic<int> numBlocks { 0 };
    std::string firstAbnormal;
    // Last: it starts playing once everything above exists.
    std::thread thread;
};
} // namespace vantrel::hosting
