#pragma once

#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vantrel::hosting
{
// Names the format in test listings; found by GoogleTest next to Format.
void PrintTo (Format format, std::ostream* stream);

// The format's name as the suffix of each test's name.
std::string nameOf (const ::testing::TestParamInfo<Format>& info);

inline constexpr double defaultRate = 44100.0;
inline constexpr int announcedBlock = 512;

// One block of the test signal: formats hand host changes to the plug-in with the next block.
void processOneBlock (juce::AudioPluginInstance& instance);

// A few blocks with the message loop run between them, so that whatever a format sends
// back after a load (a controller's sync, parameter echoes) has arrived.
void settle (juce::AudioPluginInstance& instance);

// Runs the message loop until `done` holds, for at most `milliseconds`; says whether it held.
bool runLoopUntil (const std::function<bool()>& done, int milliseconds = 10000);

// Runs every callback queued on the message thread so far: its queue is first in, first out.
void runQueuedCallbacks();

// Whether a host's editor shows the plug-in's own window, at the plug-in's size: the host's
// frame starts tiny and takes the size of the plug-in's editor.
bool showsThePluginsEditor (const juce::Component& hostsEditor, int windowsBefore);

// Whether a click on the host's editor reaches the plug-in's window, which fills it.
bool clicksReachThePluginsEditor (const juce::Component& hostsEditor);

// A test that runs once per format on instances loaded from the built bundles.
class HostedPluginTest : public ::testing::TestWithParam<Format>
{
protected:
    // A prepared instance, as hosts have it before the first block.
    HostedPlugin load (double sampleRate = defaultRate, int blockSize = announcedBlock);

    bool isVst3() const { return GetParam() == Format::vst3; }
};
} // namespace vantrel::hosting
