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
