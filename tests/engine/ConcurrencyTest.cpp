#include "engine/PluginProcessor.h"
#include "state/StateHelpers.h"
#include "DrumLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

// The processor shared by the three threads a host runs it on: the audio thread,
// the message thread and a thread that plays back automation. Its worth is under
// ThreadSanitizer, which sees every unordered access the run makes.
namespace vantrel::testing
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// Repeats `step` at least `minimum` times and then until `stop` is raised, so that a
// thread overlaps all of another's work however the scheduler runs them.
template <typename Step>
int repeatUntil (const std::atomic<bool>& stop, int minimum, Step&& step)
{
    int count = 0;
    for (; count < minimum || ! stop.load(); ++count)
        step (count);
    return count;
}

int countNonFinite (const juce::AudioBuffer<float>& buffer)
{
    int count = 0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            count += std::isfinite (buffer.getSample (ch, i)) ? 0 : 1;
    return count;
}

struct AudioRun
{
    int blocks = 0;
    int nonFiniteSamples = 0;
};

// Blocks of a drum loop as JUCE's plug-in wrappers hand them over: under the
// processor's callback lock, and silence while processing is suspended.
AudioRun playAudio (VantrelAudioProcessor& processor, const std::atomic<bool>& stop)
{
    const auto loop = makeDrumLoop (sampleRate, 1.0);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    AudioRun run;

    run.blocks = repeatUntil (stop, 200, [&] (int block)
    {
        const auto offset = (block * blockSize) % (loop.getNumSamples() - blockSize);
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, loop, ch, offset, blockSize);

        {
            const juce::ScopedLock lock (processor.getCallbackLock());
            if (processor.isSuspended())
                buffer.clear();
            else
                processor.processBlock (buffer, midi);
        }
        run.nonFiniteSamples += countNonFinite (buffer);
    });
    return run;
}

// Host automation: random values on random parameters, written from the host's own thread.
void playAutomation (VantrelAudioProcessor& processor, const std::atomic<bool>& stop)
{
    juce::Random random (20261230);
    const auto& parameters = processor.getParameters();
    repeatUntil (stop, 500, [&] (int)
    {
        parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());
    });
}

// Every kind of state change the message thread makes, round after round.
void editOnTheMessageThread (VantrelAudioProcessor& processor, int rounds)
{
    const auto factoryPresets = processor.getFactoryPresetNames();
    juce::Random random (7);

    for (int round = 0; round < rounds; ++round)
    {
        const auto& definition = parameterTable[(size_t) round % parameterTable.size()];
        processor.beginUndoTransaction ("Edit");
        processor.setParamValue (definition.id, juce::jmap (random.nextFloat(), definition.minimum, definition.maximum));
        processor.commitUndoTransactionIfNeeded();
        processor.performUndo();
        processor.performRedo();
        processor.selectSlot (round % 2 == 0 ? Slot::b : Slot::a);
        processor.copySlot (round % 3 == 0 ? Slot::a : Slot::b);

        processor.applyFactoryPreset (factoryPresets[round % factoryPresets.size()]);
        EXPECT_TRUE (processor.saveUserPreset ("Shared"));
        EXPECT_TRUE (processor.loadUserPreset ("Shared"));

        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        restoreBlob (processor, blob);
    }
}

// A state no round above ends on: a factory preset, edited, in a remembered window size.
juce::MemoryBlock distinctState()
{
    VantrelAudioProcessor source;
    source.applyFactoryPreset (source.getFactoryPresetNames()[1]);
    source.setParamValue ("attack", -7.0f);
    source.setParamValue ("mix", 42.0f);
    source.setSavedWindowSize ({ 1111.0f, 700.0f, true });

    juce::MemoryBlock blob;
    source.getStateInformation (blob);
    return blob;
}

juce::String xmlTextOf (const juce::MemoryBlock& blob)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    return xml != nullptr ? xml->toString() : juce::String();
}

juce::String stateTextOf (VantrelAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return xmlTextOf (blob);
}

using ConcurrencyTest = FreshCompanyFolder;

TEST_F (ConcurrencyTest, AudioAutomationAndMessageThreadShareTheProcessorAndTheLastStateSetStays)
{
    VantrelAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);

    std::atomic<bool> editsDone { false }, lastStateSet { false };
    AudioRun audio;
    std::thread audioThread ([&] { audio = playAudio (processor, lastStateSet); });
    std::thread automationThread ([&] { playAutomation (processor, editsDone); });

    editOnTheMessageThread (processor, 60);
    editsDone = true;
    automationThread.join();

    // With automation stopped, nothing but the message thread writes the state.
    const auto lastState = distinctState();
    restoreBlob (processor, lastState);
    lastStateSet = true;
    audioThread.join();

    EXPECT_EQ (stateTextOf (processor), xmlTextOf (lastState));
    EXPECT_FALSE (xmlTextOf (lastState).isEmpty());
    EXPECT_EQ (audio.nonFiniteSamples, 0) << "over " << audio.blocks << " blocks";
}
// Hosts save and load state on threads of their own; the load they make last, once
// the user stops, leaves that state and nothing to undo.
TEST_F (ConcurrencyTest, HostStateCallsOnAThreadOfTheHostsOwnWhileTheUserEditsAndUndoes)
{
    VantrelAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);

    std::atomic<bool> editsDone { false }, lastStateSet { false };
    const auto lastState = distinctState();
    AudioRun audio;
    std::thread audioThread ([&] { audio = playAudio (processor, lastStateSet); });
    std::thread hostThread ([&]
    {
        repeatUntil (editsDone, 50, [&] (int)
        {
            juce::MemoryBlock blob;
            processor.getStateInformation (blob);
            restoreBlob (processor, blob);
        });
        restoreBlob (processor, lastState);
        lastStateSet = true;
    });

    editOnTheMessageThread (processor, 60);
    editsDone = true;
    hostThread.join();
    audioThread.join();

    EXPECT_EQ (stateTextOf (processor), xmlTextOf (lastState));
    EXPECT_FALSE (processor.canUndo());
    EXPECT_EQ (audio.nonFiniteSamples, 0) << "over " << audio.blocks << " blocks";
}

// The live view's frames cross from the audio thread to a reader that takes them as fast as it
// can; the writer never waits for it, and a frame is either read whole or was never written.
TEST (LiveFrameQueueUnderLoad, AReaderTakesTheAudioThreadsFramesWholeWhileBlocksRun)
{
    VantrelAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);

    std::atomic<bool> readerDone { false };
    AudioRun audio;
    std::thread audioThread ([&] { audio = playAudio (processor, readerDone); });

    int frames = 0, damaged = 0;
    for (LiveFrame frame; frames < 5000;)
    {
        if (! processor.getLiveFrames().pop (frame))
            continue;
        ++frames;
        const auto whole = frame.inputPeak >= 0.0f && frame.inputPeak <= 1.0f && std::isfinite (frame.outputPeak)
                        && std::isfinite (frame.gain) && frame.gain > 0.0f;
        damaged += whole ? 0 : 1;
    }
    readerDone = true;
    audioThread.join();

    EXPECT_EQ (damaged, 0);
    EXPECT_LE ((int64_t) frames, (int64_t) audio.blocks * blockSize / 96);
}

// Every field of frame k comes from k, so a frame read while its slot is written, half
// old and half new, cannot pass for a frame.
LiveFrame counterFrame (std::uint32_t k)
{
    return { (float) k, -(float) k, (float) (2 * k + 1), k % 3 == 0 };
}

bool isCounterFrame (const LiveFrame& frame, std::uint32_t k)
{
    const auto expected = counterFrame (k);
    return frame.inputPeak == expected.inputPeak && frame.outputPeak == expected.outputPeak && frame.gain == expected.gain
        && frame.onset == expected.onset;
}

// How many of `count` counter frames the reader took damaged or out of order. A reader that
// waits for a full queue before each queue's worth reads slots the writer refills at once;
// one that does not chases the writer through slots it has just written.
std::uint32_t damagedFrames (std::uint32_t count, bool waitForAFullQueue)
{
    LiveFrameQueue queue;
    std::atomic<std::uint32_t> refusals { 0 };
    std::thread writer ([&]
    {
        for (std::uint32_t k = 0; k < count;)
            if (queue.push (counterFrame (k)))
                ++k;
            else
                refusals.fetch_add (1, std::memory_order_relaxed);
    });

    std::uint32_t next = 0, damaged = 0, refusalsSeen = 0;
    for (LiveFrame frame; next < count;)
    {
        if (waitForAFullQueue && next % LiveFrameQueue::capacity == 0)
            while (refusals.load (std::memory_order_relaxed) == refusalsSeen && count - next > LiveFrameQueue::capacity) {}
        refusalsSeen = refusals.load (std::memory_order_relaxed);
        if (! queue.pop (frame))
            continue;
        damaged += isCounterFrame (frame, next) ? 0 : 1;
        ++next;
    }
    writer.join();
    return damaged;
}

TEST (LiveFrameQueueUnderLoad, EveryFrameArrivesWholeAndInOrderWhetherTheQueueRunsFullOrEmpty)
{
    constexpr std::uint32_t count = 1u << 20;
    for (const auto waitForAFullQueue : { true, false })
        EXPECT_EQ (damagedFrames (count, waitForAFullQueue), 0u) << "of " << count << (waitForAFullQueue ? ", full" : ", chasing");
}
} // namespace
} // namespace vantrel::testing
