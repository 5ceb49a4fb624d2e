/*
 * Drives the whole processor as a host would and compares what it plays and reports with
 * independent references. runProcessor prepares an instance and sends a signal through it block by
 * block, in place, by way of runBlocks. The audio tests demand bit-exact agreement with a bare
 * TransientShaper, a fresh instance or the dry input, so state left over from earlier blocks shows
 * up at once. The others cover bus layouts, the reported latency, the meters, and the flag that
 * says whether the current preset has been modified, which edits must set and loads must not.
 */
#include "support/ShaperHarness.h"

#include "engine/PluginProcessor.h"
#include "DrumLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace vantrel::testing
{
namespace
{
// At this rate the 20 ms fade is 960 samples and a block of 240 lasts 5 ms.
constexpr double sampleRate = 48000.0;

using Set = juce::AudioChannelSet;

juce::AudioProcessor::BusesLayout layoutOf (Set input, Set output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

// Runs the processor over `signal` in blocks, through processBlock or, for the
// blocks where `bypassed` says so, through the host's bypass.
juce::AudioBuffer<float> runProcessor (VantrelAudioProcessor& processor, const juce::AudioBuffer<float>& signal, int blockSize,
                                       const std::function<bool (int)>& bypassed = [] (int) { return false; })
{
    // Each call prepares again, so a processor that has already played can be run a second time,
    // even with another channel layout.
    processor.prepareToPlay (sampleRate, blockSize);
    juce::MidiBuffer midi;
    return runBlocks<float> (signal, blockSize, [&] (float* const* channels, int numChannels, int n, int block)
    {
        // This buffer only refers to the channels it is given and owns no samples, so the
        // processor writes its output straight into the memory of runBlocks.
        juce::AudioBuffer<float> view (channels, numChannels, n);
        if (bypassed (block))
            processor.processBlockBypassed (view, midi);
        else
            processor.processBlock (view, midi);
    });
}

TEST (Processor, SupportsMatchingMonoAndStereoLayoutsOnly)
{
    struct Row { Set input; Set output; bool supported; };
    // Matching sides are not enough: LCR and 5.1 are refused even when input and output agree, and
    // so is a pair of disabled buses.
    const Row table[] {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::disabled(), false },
        { Set::disabled(), Set::disabled(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::createLCR(), Set::createLCR(), false },
    };

    VantrelAudioProcessor processor;
    for (const auto& row : table)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layoutOf (row.input, row.output)), row.supported)
            << row.input.getDescription() << " -> " << row.output.getDescription();

    // Asking about a layout does not apply it, so the processor still has the stereo buses it was
    // built with.
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
}

TEST (Processor, IdentifiesItselfToTheHost)
{
    VantrelAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Vantrel Q7");
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 0.08);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 9);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getProgramName (1), "Punchy Kicks");
}

TEST (Processor, ProcessesLikeTheShaperWithItsParameterValues)
{
    const auto loop = makeDrumLoop (sampleRate, 0.5);
    VantrelAudioProcessor processor;
    processor.setParamValue ("attack", -7.0f);
    processor.setParamValue ("focus", 2.0f);

    // The bare shaper gets the defaults with the same two values replaced, so any difference in
    // the output comes from the processor around it.
    const auto plain = withValues (defaultPlainValues(), { { attackIndex, -7.0f }, { focusIndex, 2.0f } });
    TransientShaper shaper;
    const auto expectedOutput = runShaper (shaper, loop, sampleRate, 512, 512, constantly (plain));

    // The processor is prepared for 512 samples each time, so 4096 also checks a block larger than
    // announced, and 1 the smallest that carries signal.
    for (const auto blockSize : { 512, 1, 4096 })
    {
        VantrelAudioProcessor fresh;
        // The values are set before preparing, so playback starts on them and no ramp from the
        // defaults gets into the comparison.
        fresh.setParamValue ("attack", -7.0f);
        fresh.setParamValue ("focus", 2.0f);
        fresh.prepareToPlay (sampleRate, 512);
        juce::MidiBuffer midi;
        const auto output = runBlocks<float> (loop, blockSize, [&] (float* const* channels, int numChannels, int n, int)
        {
            juce::AudioBuffer<float> view (channels, numChannels, n);
            // An empty block goes ahead of each real one. It must not advance any ramp or filter,
            // or the output would no longer match the shaper's exactly.
            juce::AudioBuffer<float> empty (channels, numChannels, 0);
            fresh.processBlock (empty, midi);
            fresh.processBlock (view, midi);
        });
        EXPECT_EQ (maxAbsDifference (output, expectedOutput), 0.0) << "blocks of " << blockSize;
    }
}

// A parameter changed just before the reset is reached at once, as if it had been set
// before preparing: nothing of the earlier signal or of a ramp is left.
TEST (Processor, ResetSoundsLikeAFreshlyPreparedProcessor)
{
    const auto loop = makeDrumLoop (sampleRate, 0.5);
    VantrelAudioProcessor played;
    runProcessor (played, loop, 512);
    played.setParamValue ("attack", -7.0f);
    played.reset();
    juce::MidiBuffer midi;
    // The blocks are sent directly, not through runProcessor, because that would call
    // prepareToPlay and hide whatever reset had failed to clear.
    const auto afterReset = runBlocks<float> (loop, 512, [&] (float* const* channels, int numChannels, int n, int)
    {
        juce::AudioBuffer<float> view (channels, numChannels, n);
        played.processBlock (view, midi);
    });

    VantrelAudioProcessor fresh;
    fresh.setParamValue ("attack", -7.0f);
    EXPECT_EQ (maxAbsDifference (afterReset, runProcessor (fresh, loop, 512)), 0.0);
}

TEST (Processor, HostBypassFadesToDryAndBackLikeThePowerSwitch)
{
    const auto loop = makeDrumLoop (sampleRate, 1.0);
    const int blockSize = 240; // the 20 ms fade is four blocks
    // Blocks 20 to 99 are bypassed, which is samples 4800 to 23999. With the fades, the output is
    // fully dry from 5760 and fully processed again from 24960.
    const auto bypassed = [] (int block) { return block >= 20 && block < 100; };

    VantrelAudioProcessor viaBypass, viaPower, alwaysOn;
    const auto bypassOutput = runProcessor (viaBypass, loop, blockSize, bypassed);
    const auto processed = runProcessor (alwaysOn, loop, blockSize);

    viaPower.prepareToPlay (sampleRate, blockSize);
    juce::MidiBuffer midi;
    const auto powerOutput = runBlocks<float> (loop, blockSize, [&] (float* const* channels, int numChannels, int n, int block)
    {
        // The parameter is set ahead of the block, so the power fade starts on the same sample as
        // the bypass fade and the two outputs can be compared exactly.
        viaPower.setParamValue ("power", bypassed (block) ? 0.0f : 1.0f);
        juce::AudioBuffer<float> view (channels, numChannels, n);
        viaPower.processBlock (view, midi);
    });

    EXPECT_EQ (maxAbsDifference (bypassOutput, powerOutput), 0.0);

    const auto fadeOutStart = 20 * blockSize, fadeInStart = 100 * blockSize, fadeLength = 960;
    for (int i = fadeOutStart + fadeLength; i < fadeInStart; ++i)
        ASSERT_EQ (bypassOutput.getSample (1, i), loop.getSample (1, i)) << i;

    // No jump at either edge: each fade starts one step of 1/960 away from where it was.
    EXPECT_LT (std::abs (bypassOutput.getSample (0, fadeOutStart) - processed.getSample (0, fadeOutStart)), 0.005f);
    EXPECT_LT (std::abs (bypassOutput.getSample (0, fadeInStart) - loop.getSample (0, fadeInStart)), 0.005f);

    // Matching the instance that was never bypassed, sample for sample, requires the shaper to
    // keep following the input during the bypass. If its state stood still meanwhile, the output
    // would differ after the fade back.
    for (int i = fadeInStart + fadeLength; i < loop.getNumSamples(); ++i)
        ASSERT_EQ (bypassOutput.getSample (0, i), processed.getSample (0, i)) << i;
}

// Bypassed, the plug-in plays the dry input whatever is listened to: the delta would be silence.
TEST (Processor, HostBypassPlaysTheDryInputInEveryListenMode)
{
    const auto loop = makeDrumLoop (sampleRate, 0.5);
    const int blockSize = 240;
    // Bypass starts with block 10, at sample 2400, so the fade is over at 3360.
    const auto fadeEnd = 10 * blockSize + 960;

    for (const auto listen : { Listen::delta, Listen::transient, Listen::sustain })
    {
        VantrelAudioProcessor processor;
        processor.setParamValue ("listen", (float) listen);
        const auto output = runProcessor (processor, loop, blockSize, [] (int block) { return block >= 10; });
        for (int i = fadeEnd; i < loop.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (0, i), loop.getSample (0, i)) << "listen " << (int) listen << " at " << i;
    }
}

// HQ's and Max's filters delay the output, each by its own latency, and the host hears of
// it whenever the quality changes: a pick, an undo or a redo, a host's load, and the prepare
// of an instance loaded before it.
TEST (Processor, ReportsALatencyOnlyWhileOversampledAndFollowsEveryChangeOfQuality)
{
    VantrelAudioProcessor processor;
    processor.prepareToPlay (sampleRate, 512);
    EXPECT_EQ (processor.getLatencySamples(), 0);

    // These two picks also build the undo history that the table below walks through: Standard,
    // HQ, Max.
    processor.setQuality (Quality::hq);
    const auto hqLatency = processor.getLatencySamples();
    processor.setQuality (Quality::max);
    const auto maxLatency = processor.getLatencySamples();
    EXPECT_GT (hqLatency, 0);
    EXPECT_GT (maxLatency, 0);
    // The two latencies must differ, or the later checks could not tell HQ from Max.
    EXPECT_NE (maxLatency, hqLatency);
    const auto latencyOf = [&] (Quality quality) { return quality == Quality::hq ? hqLatency : quality == Quality::max ? maxLatency : 0; };

    const auto sessionIn = [] (Quality quality)
    {
        VantrelAudioProcessor saved;
        saved.setQuality (quality);
        juce::MemoryBlock blob;
        saved.getStateInformation (blob);
        return blob;
    };
    const auto hqSession = sessionIn (Quality::hq);
    const auto maxSession = sessionIn (Quality::max);
    const auto standardSession = sessionIn (Quality::standard);
    const auto load = [] (VantrelAudioProcessor& target, const juce::MemoryBlock& blob)
    {
        target.setStateInformation (blob.getData(), (int) blob.getSize());
    };

    // The rows run in order on one processor, and each starts from the quality the row before it
    // left. Two undos lead from Max through HQ to Standard and two redos lead back, so moving or
    // inserting a row changes what the others should find.
    const struct
    {
        const char* change;
        std::function<void()> make;
        Quality heard;
    } changes[] {
        { "undo", [&] { processor.performUndo(); }, Quality::hq },
        { "undo again", [&] { processor.performUndo(); }, Quality::standard },
        { "redo", [&] { processor.performRedo(); }, Quality::hq },
        { "redo again", [&] { processor.performRedo(); }, Quality::max },
        { "Standard picked", [&] { processor.setQuality (Quality::standard); }, Quality::standard },
        { "HQ session loaded", [&] { load (processor, hqSession); }, Quality::hq },
        { "Max session loaded", [&] { load (processor, maxSession); }, Quality::max },
        { "Standard session loaded", [&] { load (processor, standardSession); }, Quality::standard },
    };
    for (const auto& c : changes)
    {
        c.make();
        EXPECT_EQ (processor.getQuality(), c.heard) << c.change;
        EXPECT_EQ (processor.getLatencySamples(), latencyOf (c.heard)) << c.change;
    }

    for (const auto* session : { &hqSession, &maxSession })
    {
        VantrelAudioProcessor loadedFirst;
        load (loadedFirst, *session);
        // The session was loaded before any sample rate was known, and the resampling plan depends
        // on that rate, so preparing has to bring the reported latency up to date.
        loadedFirst.prepareToPlay (sampleRate, 512);
        EXPECT_EQ (loadedFirst.getLatencySamples(), latencyOf (loadedFirst.getQuality()));
        // Without this check a load that did nothing would pass, since Standard's expected latency
        // of 0 would match the one reported.
        EXPECT_NE (loadedFirst.getQuality(), Quality::standard);
    }
}

TEST (Processor, MetersFollowTheSignalAndTheMissingRightChannelOfMonoDecays)
{
    const auto loop = makeDrumLoop (sampleRate, 0.5);
    VantrelAudioProcessor processor;
    runProcessor (processor, loop, 480);
    // This is a reference to the live meters, so the checks after the mono run read the new
    // levels.
    const auto& meters = processor.getMeterLevels();
    EXPECT_GT (meters.inputLevelLeft.load(), 0.2f);
    EXPECT_GT (meters.inputLevelRight.load(), 0.2f);
    EXPECT_GT (meters.outputLevelLeft.load(), 0.2f);
    EXPECT_GT (meters.outputLevelRight.load(), 0.2f);

    ASSERT_TRUE (processor.setBusesLayout (layoutOf (Set::mono(), Set::mono())));
    juce::AudioBuffer<float> mono (1, loop.getNumSamples());
    mono.copyFrom (0, 0, loop, 0, 0, loop.getNumSamples());
    runProcessor (processor, mono, 480);
    EXPECT_GT (meters.inputLevelLeft.load(), 0.2f);
    // The stereo run left this meter above 0.2. With no right channel to measure it must still
    // come down, not stay frozen at its last level.
    EXPECT_LT (meters.inputLevelRight.load(), 0.01f);
    EXPECT_LT (meters.outputLevelRight.load(), 0.01f);
}

// A saved session: sustain away from its default, under an unmodified preset.
juce::MemoryBlock sessionState()
{
    VantrelAudioProcessor source;
    source.setParamValue ("sustain", 3.0f);
    // The preset is named last because setting a parameter marks the current preset as modified,
    // and the saved state has to be an unmodified one.
    source.setCurrentPresetInfo ("Bass Knock", false, false);
    juce::MemoryBlock state;
    source.getStateInformation (state);
    return state;
}

TEST (Processor, ParameterChangesMarkThePresetModifiedButRestoringStateDoesNot)
{
    const auto state = sessionState();
    VantrelAudioProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    // Restoring moves sustain from -2.5 to 3, which is a parameter change too, yet it must not
    // count as an edit. The next check proves that the value really arrived.
    EXPECT_FALSE (restored.isCurrentPresetModified());
    EXPECT_FLOAT_EQ (restored.getParameterState().getRawParameterValue ("sustain")->load(), 3.0f);

    restored.setParamValue ("mix", 50.0f);
    EXPECT_TRUE (restored.isCurrentPresetModified());
}

// Automation that arrives on another thread while a state load or a factory preset writes
// the parameters is an edit all the same.
TEST (Processor, AutomationFromAnotherThreadDuringALoadMarksThePresetModified)
{
    // Called on the loading thread when sustain changes, this moves mix to 30 % from a second
    // thread and waits for it, so the edit lands in the middle of the load on every run. Silencing
    // all changes for the length of a load would therefore lose it. Because of the join, a lock
    // held by the loading thread and needed by the change of mix would hang the test.
    struct AutomateMixMidway : juce::AudioProcessorValueTreeState::Listener
    {
        VantrelAudioProcessor& processor;
        explicit AutomateMixMidway (VantrelAudioProcessor& p) : processor (p) {}
        void parameterChanged (const juce::String&, float) override
        {
            std::thread automation ([this] { processor.getParameterState().getParameter ("mix")->setValueNotifyingHost (0.3f); });
            automation.join();
        }
    };

    const std::function<void (VantrelAudioProcessor&, const juce::MemoryBlock&)> loads[] {
        [] (VantrelAudioProcessor& p, const juce::MemoryBlock& state) { p.setStateInformation (state.getData(), (int) state.getSize()); },
        [] (VantrelAudioProcessor& p, const juce::MemoryBlock&) { p.applyFactoryPreset ("Snare Snap"); },
    };
    const auto state = sessionState();
    for (const auto& load : loads)
    {
        VantrelAudioProcessor target;
        AutomateMixMidway automate (target);
        // Sustain serves as the trigger because the load changes it: the session stores 3, away
        // from the default of -2.5.
        target.getParameterState().addParameterListener ("sustain", &automate);
        load (target, state);
        // The listener is destroyed before the processor, so it has to be taken off first or a
        // dangling pointer would stay registered.
        target.getParameterState().removeParameterListener ("sustain", &automate);
        EXPECT_TRUE (target.isCurrentPresetModified());
    }
}
} // namespace
} // namespace vantrel::testing
