#include "HostedPluginTest.h"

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

HostedPlugin HostedPluginTest::load (double sampleRate, int blockSize)
{
    juce::String error;
    auto plugin = loadPlugin (GetParam(), sampleRate, blockSize, error);
    EXPECT_NE (plugin.instance, nullptr) << error;
    if (plugin.instance != nullptr)
        plugin.instance->prepareToPlay (sampleRate, blockSize);
    return plugin;
}
} // namespace vantrel::hosting
