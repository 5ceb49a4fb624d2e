// How much of a core the open editor's message thread takes while audio plays in real time,
// with the display's response view and with its live view: the built VST3 in JUCE's hosting,
// its editor in a window of its own as the host tests open it. A measurement, not a test.
#include "AudioThread.h"
#include "HostedPlugin.h"

#include <ctime>
#include <iostream>

namespace vantrel::hosting
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int measuredMilliseconds = 6000;

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + 1e-9 * (double) now.tv_nsec;
}

void loadView (juce::AudioPluginInstance& instance, const char* view)
{
    const auto xml = juce::parseXML (juce::String ("<PARAMETERS uiDisplayView=\"") + view + "\"/>");
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*xml, blob);
    loadStateBlob (Format::vst3, instance, blob);
}

// The share of one core the message thread spent while the editor showed `view`.
double messageThreadLoad (juce::AudioPluginInstance& instance, const char* view)
{
    loadView (instance, view);
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
    if (editor == nullptr)
        return -1.0;

    juce::DocumentWindow window (instance.getName(), juce::Colours::black, 0);
    window.setContentNonOwned (editor.get(), true);
    window.setVisible (true);
    // Settled first: the window's first paints are not the steady state.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);

    const auto before = threadCpuSeconds();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (measuredMilliseconds);
    const auto load = (threadCpuSeconds() - before) / (measuredMilliseconds / 1000.0);

    editor.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    return load;
}
} // namespace
} // namespace vantrel::hosting

int main()
{
    using namespace vantrel::hosting;
    const juce::ScopedJuceInitialiser_GUI juce;

    juce::String error;
    auto plugin = loadPlugin (Format::vst3, sampleRate, blockSize, error);
    if (plugin.instance == nullptr)
    {
        std::cerr << "cannot load the VST3: " << error << "\n";
        return 1;
    }

    AudioThread audio (*plugin.instance, sampleRate, blockSize, AudioThread::Pace::realTime);
    std::cout << "editor's message thread, audio playing in real time at 48 kHz, blocks of " << blockSize << "\n";
    for (const auto* view : { "response", "live", "response", "live" })
        std::cout << "  " << juce::String (view).toUpperCase().paddedRight (' ', 10)
                  << juce::String (100.0 * messageThreadLoad (*plugin.instance, view), 2) << " % of a core\n";
    audio.stop();
    return 0;
}
