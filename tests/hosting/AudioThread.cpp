/*
 * Copies a looped test signal into one reused block and has the instance process it in place, on a
 * thread the constructor starts. The loop runs until stop() clears the flag and joins; the
 * destructor stops again, harmlessly. The block count is atomic and readable during play, but the
 * abnormal-output text has no lock and is settled by the join.
 */
#include "AudioThread.h"

#include "HostedPlugin.h"

#include <chrono>

namespace vantrel::hosting
{
AudioThread::AudioThread (juce::AudioPluginInstance& instanceToPlay, double sampleRate, int blockSizeToUse, Pace paceToKeep)
    : instance (instanceToPlay),
      blockSize (blockSizeToUse),
      blockSeconds (blockSizeToUse / sampleRate),
      pace (paceToKeep),
      // A whole number of blocks, about a second, played in a loop.
      input (makeTestSignal (blockSizeToUse * (int) (sampleRate / blockSizeToUse), sampleRate)),
      thread ([this] { run(); })
{
}

AudioThread::~AudioThread()
{
    stop();
}

void AudioThread::stop()
{
    running = false;
    if (thread.joinable())
        thread.join();
}

void AudioThread::run()
{
    juce::AudioBuffer<float> block (input.getNumChannels(), blockSize);
    juce::MidiBuffer midi;
    const auto started = std::chrono::steady_clock::now();

    // At 48000 Hz and 512 samples the input holds 93 blocks, 47616 samples, so start wraps to
    // exactly 0.
    for (int start = 0; running.load(); start = (start + blockSize) % input.getNumSamples())
    {
        // Due times count from the start, so delays do not add up: late blocks run at once until
        // caught up.
        if (pace == Pace::realTime)
            std::this_thread::sleep_until (started + std::chrono::duration<double> (numBlocks.load() * blockSeconds));

        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            block.copyFrom (channel, 0, input, channel, start, blockSize);

        instance.processBlock (block, midi);
        midi.clear();

        if (firstAbnormal.empty())
            if (const auto abnormal = firstAbnormalSample (block); ! abnormal.empty())
                firstAbnormal = "block " + std::to_string (numBlocks.load()) + ", " + abnormal;
        ++numBlocks;
    }
}
} // namespace vantrel::hosting
