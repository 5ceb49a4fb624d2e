// How much of a core the open editor's message thread takes while audio plays in real time,
// and how much memory the process holds meanwhile, with the display's response view, with
// its live view, with both in a window at 150 % and with a preset name as long as a host's
// state can carry: the built VST3
// or LV2 in JUCE's hosting, its editor in a window of its own as the host tests open it.
// First, the same window holding an empty component of the editor's size, and then one that
// also holds an empty native window of that size, as a plug-in's editor sits in its host's:
// what the host's loop and the windows cost without any of our drawing, the floors under
// every other row.
// A measurement, not a test.
#include "AudioThread.h"
#include "HostedPlugin.h"

#include "../support/StateBlob.h"
#include "../../state/DocumentLimits.h"

#include <ctime>
#include <cstring>
#include <iostream>
#include <string>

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

// The process's resident memory in MB, from Linux's /proc.
double residentMegabytes()
{
    juce::StringArray lines;
    juce::File ("/proc/self/status").readLines (lines);
    for (const auto& line : lines)
        if (line.startsWith ("VmRSS:"))
            return (double) line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue() / 1024.0;
    return -1.0;
}

std::string stateText (const std::string& rootAttributes)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS" + rootAttributes + "/>";
}

// A document of the largest size accepted, all of it but the markup a preset name.
std::string longNameState()
{
    const auto markup = stateText (" uiCurrentPresetName=\"\"").size();
    return stateText (" uiCurrentPresetName=\"" + std::string (vantrel::maxDocumentBytes - markup, 'n') + "\"");
}

struct Setting
{
    const char* name;
    std::string state;
    float scale = 1.0f; // of the window the editor opens at
    enum class Contents { editor, emptyComponent, emptyChildWindow } contents = Contents::editor;
};

struct Load
{
    double coreShare;
    double megabytes;
};

// The share of one core the message thread spent while the editor showed `setting`, and
// the memory resident at the end.
Load editorLoad (Format format, juce::AudioPluginInstance& instance, const Setting& setting)
{
    loadStateBlob (format, instance, vantrel::testing::rawBlobOf (setting.state));
    std::unique_ptr<juce::Component> editor (instance.createEditorIfNeeded());
    if (editor == nullptr)
        return { -1.0, -1.0 };
    if (setting.contents != Setting::Contents::editor)
    {
        const auto size = editor->getBounds();
        editor.reset();
        editor = std::make_unique<juce::Component>();
        editor->setBounds (size);
    }

    editor->setSize (juce::roundToInt (setting.scale * (float) editor->getWidth()),
                     juce::roundToInt (setting.scale * (float) editor->getHeight()));
    juce::DocumentWindow window (instance.getName(), juce::Colours::black, 0);
    window.setContentNonOwned (editor.get(), true);
    window.setVisible (true);
    juce::Component child;
    if (setting.contents == Setting::Contents::emptyChildWindow)
    {
        child.setBounds (editor->getLocalBounds());
        child.addToDesktop (0, window.getPeer()->getNativeHandle());
        child.setVisible (true);
    }
    // Settled first: the window's first paints are not the steady state.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);

    const auto before = threadCpuSeconds();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (measuredMilliseconds);
    const Load load { (threadCpuSeconds() - before) / (measuredMilliseconds / 1000.0), residentMegabytes() };

    editor.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    return load;
}
} // namespace
} // namespace vantrel::hosting

// The format, "vst3" or "lv2", is the one argument; VST3 without it.
int main (int argc, char** argv)
{
    using namespace vantrel::hosting;
    const auto format = argc > 1 && std::strcmp (argv[1], "lv2") == 0 ? Format::lv2 : Format::vst3;
    const juce::ScopedJuceInitialiser_GUI juce;

    juce::String error;
    auto plugin = loadPlugin (format, sampleRate, blockSize, error);
    if (plugin.instance == nullptr)
    {
        std::cerr << "cannot load the " << formatName (format) << ": " << error << "\n";
        return 1;
    }

    const Setting settings[] {
        { "empty window", stateText (""), 1.0f, Setting::Contents::emptyComponent },
        { "empty child", stateText (""), 1.0f, Setting::Contents::emptyChildWindow },
        { "response", stateText ("") },
        { "live", stateText (" uiDisplayView=\"live\"") },
        { "response", stateText ("") },
        { "live", stateText (" uiDisplayView=\"live\"") },
        { "response 150 %", stateText (""), 1.5f },
        { "live 150 %", stateText (" uiDisplayView=\"live\""), 1.5f },
        { "long name", longNameState() },
    };

    // Prepared as a host does before it plays: JUCE's VST3 host passes no audio to an instance that is not.
    plugin.instance->prepareToPlay (sampleRate, blockSize);
    AudioThread audio (*plugin.instance, sampleRate, blockSize, AudioThread::Pace::realTime);
    std::cout << formatName (format) << " editor's message thread, audio playing in real time at 48 kHz, blocks of " << blockSize << "\n";
    for (const auto& setting : settings)
    {
        const auto load = editorLoad (format, *plugin.instance, setting);
        std::cout << "  " << juce::String (setting.name).toUpperCase().paddedRight (' ', 16)
                  << juce::String (100.0 * load.coreShare, 2) << " % of a core, " << juce::roundToInt (load.megabytes) << " MB resident\n";
    }
    audio.stop();
    plugin.instance->releaseResources();
    return 0;
}
