/*
 * Helpers that let tests alternate audio blocks with turns of JUCE's message loop, since a hosted
 * plug-in answers partly through queued messages. The waiting helpers run the loop themselves, so
 * they belong on the message thread. The fixture loads and prepares an instance of the format
 * under test, and the editor checks look at real windows on the display.
 */
#include "HostedPluginTest.h"

#include "DisplayWindows.h"

#include <atomic>
#include <memory>

namespace vantrel::hosting
{
void PrintTo (Format format, std::ostream* stream)
{
    *stream << formatName (format);
}

std::string nameOf (const ::testing::TestParamInfo<Format>& info)
{
    return formatName (info.param).toStdString();
}

void processOneBlock (juce::AudioPluginInstance& instance)
{
    processInBlocks (instance, makeTestSignal (announcedBlock, defaultRate), announcedBlock);
}

void settle (juce::AudioPluginInstance& instance)
{
    for (int round = 0; round < 3; ++round)
    {
        processOneBlock (instance);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
}

bool runLoopUntil (const std::function<bool()>& done, int milliseconds)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (! done())
    {
        // Checked after `done`, so a condition met during the last turn still counts, and one that
        // already holds returns without running the loop.
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

void runQueuedCallbacks()
{
    // Shared with the callback, which may still run after a timeout has ended this function.
    auto done = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([done] { *done = true; });
    EXPECT_TRUE (runLoopUntil ([done] { return done->load(); })) << "the message thread stalled";
}

// The host's window and, inside it, the plug-in editor's own.
bool showsThePluginsEditor (const juce::Component& hostsEditor, int windowsBefore)
{
    return hostsEditor.isShowing() && hostsEditor.getWidth() > 100 && hostsEditor.getHeight() > 100
        && countWindowsOfThisProcess() >= windowsBefore + 2;
}

bool clicksReachThePluginsEditor (const juce::Component& hostsEditor)
{
    const auto centre = hostsEditor.getScreenBounds().getCentre();
    const auto reached = sizeOfEmbeddedWindowAt (centre.x, centre.y);
    // A size equal to the editor's tells the window that fills it from a smaller one.
    return reached.width == hostsEditor.getWidth() && reached.height == hostsEditor.getHeight();
}

HostedPlugin HostedPluginTest::load (double sampleRate, int blockSize)
{
    juce::String error;
    auto plugin = loadPlugin (GetParam(), sampleRate, blockSize, error);
    EXPECT_NE (plugin.instance, nullptr) << error;
    // EXPECT_NE records the failure but carries on, so a null instance must be skipped here and
    // handled by the caller.
    if (plugin.instance != nullptr)
        plugin.instance->prepareToPlay (sampleRate, blockSize);
    return plugin;
}
} // namespace vantrel::hosting
