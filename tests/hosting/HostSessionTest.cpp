#include "AudioThread.h"
#include "DisplayWindows.h"
#include "HostedPluginTest.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// What a host does while the plug-in plays: automation from a thread of its own, loading
// and editing a session's preset, and opening the editor.
namespace vantrel::hosting
{
namespace
{
class HostSessionTest : public HostedPluginTest
{
};

constexpr int minBlocksDuringAutomation = 200;

// Random values to random parameters, as a host's automation thread writes them, until
// both many writes and many audio blocks have passed; then one last value for each
// parameter, which it returns. Bounded even when the audio thread stalls.
std::vector<float> automate (const juce::Array<juce::AudioProcessorParameter*>& parameters, const AudioThread& audio)
{
    constexpr int minWrites = 20000;
    constexpr int maxWrites = 20000000;
    juce::Random random (3);
    const auto write = [&random] (juce::AudioProcessorParameter& parameter, float value) {
        if (random.nextBool())
            parameter.setValue (value);
        else
            parameter.setValueNotifyingHost (value);
    };

    for (int n = 0; n < maxWrites && (n < minWrites || audio.getNumBlocks() < minBlocksDuringAutomation); ++n)
        write (*parameters[random.nextInt (parameters.size())], random.nextFloat());

    std::vector<float> lastValues;
    for (auto* parameter : parameters)
    {
        lastValues.push_back (random.nextFloat());
        write (*parameter, lastValues.back());
    }
    return lastValues;
}

// How far a host's reading may lie from the value it set: half a step where the
// parameter has steps the plug-in snaps to.
float halfStep (const juce::AudioProcessorParameter& parameter)
{
    const auto numSteps = parameter.getNumSteps();
    if (numSteps > 1 && numSteps < juce::AudioProcessor::getDefaultNumParameterSteps())
        return 0.5f / (float) (numSteps - 1) + 1e-6f;
    return 1e-6f;
}

TEST_P (HostSessionTest, AutomationFromAnotherThreadWhileAudioPlaysEndsOnTheLastValuesSet)
{
    auto automated = load();
    auto calm = load();
    ASSERT_NE (automated.instance, nullptr);
    ASSERT_NE (calm.instance, nullptr);
    const auto parameters = ownParameters (*automated.instance);

    std::vector<float> lastValues;
    {
        AudioThread audio (*automated.instance, defaultRate, announcedBlock);
        std::thread automation ([&] { lastValues = automate (parameters, audio); });
        automation.join();
        audio.stop();
        EXPECT_GE (audio.getNumBlocks(), minBlocksDuringAutomation) << "the audio thread stalled";
        EXPECT_EQ (audio.firstAbnormalOutput(), "");
    }
    // The last writes may have come after the audio thread's last block.
    processOneBlock (*automated.instance);

    // The same values set with nothing else running say what the state should hold.
    const auto calmParameters = ownParameters (*calm.instance);
    for (int k = 0; k < parameters.size(); ++k)
    {
        calmParameters[k]->setValue (lastValues[(size_t) k]);
        EXPECT_NEAR (parameters[k]->getValue(), lastValues[(size_t) k], halfStep (*parameters[k]))
            << parameters[k]->getName (100);
    }
    processOneBlock (*calm.instance);

    const auto automatedState = readStateXml (GetParam(), *automated.instance);
    const auto calmState = readStateXml (GetParam(), *calm.instance);
    ASSERT_NE (automatedState, nullptr);
    ASSERT_NE (calmState, nullptr);
    EXPECT_TRUE (automatedState->isEquivalentTo (calmState.get(), false))
        << automatedState->toString() << "where the same values set calmly give\n" << calmState->toString();
}

TEST_P (HostSessionTest, AChangeFromTheHostMarksTheLoadedPresetModifiedAndLoadingDoesNot)
{
    // A saved session: every parameter away from its default, the preset record unmodified.
    auto source = load();
    ASSERT_NE (source.instance, nullptr);
    for (auto* parameter : ownParameters (*source.instance))
        parameter->setValue (parameter->getDefaultValue() < 0.5f ? 1.0f : 0.0f);
    processOneBlock (*source.instance);
    const auto document = readStateXml (GetParam(), *source.instance);
    ASSERT_NE (document, nullptr);
    document->setAttribute (presetName, "Session");
    document->setAttribute (presetModified, 0);
    loadStateXml (GetParam(), *source.instance, *document);
    // As the host saves it: an LV2 host's ports with the values the document holds.
    juce::MemoryBlock session;
    source.instance->getStateInformation (session);

    auto host = load();
    ASSERT_NE (host.instance, nullptr);
    const auto parameters = ownParameters (*host.instance);
    for (auto* parameter : parameters)
    {
        SCOPED_TRACE (parameter->getName (100));
        host.instance->setStateInformation (session.getData(), (int) session.getSize());
        settle (*host.instance);
        const auto loaded = readStateXml (GetParam(), *host.instance);
        ASSERT_NE (loaded, nullptr);
        EXPECT_EQ (loaded->getStringAttribute (presetName), "Session");
        EXPECT_FALSE (loaded->getBoolAttribute (presetModified)) << "marked by loading";

        const auto loadedValue = parameter->getValue();
        EXPECT_NEAR (std::abs (loadedValue - 0.5f), 0.5f, 1e-6) << "the session's value did not arrive";
        parameter->setValueNotifyingHost (1.0f - loadedValue);
        processOneBlock (*host.instance);
        const auto edited = readStateXml (GetParam(), *host.instance);
        ASSERT_NE (edited, nullptr);
        EXPECT_EQ (edited->getStringAttribute (presetName), "Session");
        // What is listened to is monitoring, which no preset holds.
        const auto holdsSound = parameter->getName (100) != "Listen";
        EXPECT_EQ (edited->getBoolAttribute (presetModified), holdsSound) << (holdsSound ? "not marked by the host's change" : "marked by monitoring");
    }
}

// Opens the host's editor for the instance in a window of its own, so that it gets a
// peer and the plug-in's view gets attached, waits until the plug-in's window is in it,
// and closes it. Returns how many windows the process had open.
int openAndCloseEditor (juce::AudioPluginInstance& instance, int windowsBefore)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
    EXPECT_NE (editor, nullptr);
    if (editor == nullptr)
        return 0;

    auto windowsWhileOpen = 0;
    {
        juce::DocumentWindow window (instance.getName(), juce::Colours::black, 0);
        window.setContentNonOwned (editor.get(), true);
        window.setVisible (true);
        EXPECT_TRUE (runLoopUntil ([&] { return showsThePluginsEditor (*editor, windowsBefore); }))
            << "showing " << editor->isShowing() << ", " << editor->getWidth() << " x " << editor->getHeight() << ", "
            << countWindowsOfThisProcess() << " windows";
        windowsWhileOpen = countWindowsOfThisProcess();

        // JUCE's hosts embed the editor through XEmbed, which answers window events
        // with queued callbacks that point at itself. The editor goes while its window
        // is still open and settled, once those callbacks have run: closing the window
        // first would queue more of them, and some could outlive it.
        runQueuedCallbacks();
        editor.reset();
    }
    EXPECT_EQ (instance.getActiveEditor(), nullptr);
    return windowsWhileOpen;
}

TEST_P (HostSessionTest, EditorOpensAndClosesTenTimesWhileAudioPlaysAndLeavesNoWindowBehind)
{
    auto plugin = load();
    ASSERT_NE (plugin.instance, nullptr);
    AudioThread audio (*plugin.instance, defaultRate, announcedBlock);

    const auto windowsBefore = countWindowsOfThisProcess();
    ASSERT_GE (windowsBefore, 0) << "no display";
    for (int round = 0; round < 10; ++round)
    {
        SCOPED_TRACE ("opening " + std::to_string (round + 1));
        // The host's window and, inside it, the plug-in editor's own.
        EXPECT_GE (openAndCloseEditor (*plugin.instance, windowsBefore), windowsBefore + 2);
        EXPECT_TRUE (runLoopUntil ([windowsBefore] { return countWindowsOfThisProcess() == windowsBefore; }))
            << countWindowsOfThisProcess() << " windows, not " << windowsBefore;
    }

    audio.stop();
    EXPECT_GT (audio.getNumBlocks(), 0);
    EXPECT_EQ (audio.firstAbnormalOutput(), "");
}

INSTANTIATE_TEST_SUITE_P (Formats, HostSessionTest, ::testing::Values (Format::vst3, Format::lv2), nameOf);
} // namespace
} // namespace vantrel::hosting
