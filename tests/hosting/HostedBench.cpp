// ns per stereo frame of the built LV2 plug-in in Standard, HQ and Max, and of a peer, Calf's
// Transient Designer (Debian's calf-plugins) at its defaults, hosted by JUCE as the hosting
// tests host ours: the drum loop at 48 kHz in blocks of 512, the instances taking turns round
// after round, so that a noisy moment affects all. A measurement, not a test.
#include "HostedPlugin.h"

#include "../../tools/common/DrumLoop.h"
#include "../support/RoundMedians.h"
#include "../support/TemporaryHome.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace vantrel::hosting
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double loopSeconds = 10.0;
constexpr int rounds = 15;

struct Contender
{
    const char* name;
    const char* quality; // as the state's root property has it; "" for Standard, none for the peer
    HostedPlugin plugin;
    std::vector<double> nsPerFrame;
};

constexpr const char* peerUri = "http://calf.sourceforge.net/plugins/TransientDesigner";

bool prepare (Contender& contender)
{
    juce::String error;
    contender.plugin = contender.quality != nullptr
                         ? loadPlugin (Format::lv2, sampleRate, blockSize, error)
                         : loadLv2Plugin (juce::File ("/usr/lib/lv2"), peerUri, sampleRate, blockSize, error);
    if (contender.plugin.instance == nullptr)
    {
        std::fprintf (stderr, "cannot load %s: %s\n", contender.name, error.toRawUTF8());
        return false;
    }

    auto& instance = *contender.plugin.instance;
    if (contender.quality == nullptr)
    {
        instance.prepareToPlay (sampleRate, blockSize);
        return true;
    }
    auto document = readStateXml (Format::lv2, instance);
    if (document == nullptr)
        return false;
    setQualityIn (*document, contender.quality);
    loadStateXml (Format::lv2, instance, *document);
    instance.prepareToPlay (sampleRate, blockSize);
    return true;
}

// In place in `buffer`, which holds a fresh copy of the loop, so that only the processing is timed.
double timeOnePass (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    const auto start = std::chrono::steady_clock::now();
    for (int offset = 0; offset < buffer.getNumSamples(); offset += blockSize)
    {
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), offset,
                                        std::min (blockSize, buffer.getNumSamples() - offset));
        instance.processBlock (block, midi);
    }
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / buffer.getNumSamples();
}

// An oversampled quality arrives while the first blocks play, so this holds only after the
// untimed pass; without it, the ratio would compare Standard with Standard.
bool runsAtItsQuality (const Contender& contender)
{
    const auto latency = contender.plugin.instance->getLatencySamples();
    if (contender.quality == nullptr || (latency > 0) == (*contender.quality != 0))
        return true;
    std::fprintf (stderr, "%s reports a latency of %d samples: it is not running at its quality\n", contender.name, latency);
    return false;
}
} // namespace
} // namespace vantrel::hosting

int main()
{
    using namespace vantrel::hosting;
    using vantrel::testing::median, vantrel::testing::medianRatio;
    // Else a bundle installed in ~/.lv2 would be measured in place of the build's.
    const vantrel::testing::TemporaryHome home ("vantrel-bench-home-");
    const juce::ScopedJuceInitialiser_GUI juce;

    std::vector<Contender> contenders;
    contenders.push_back ({ "Vantrel Q7 LV2, Standard", "", {}, {} });
    contenders.push_back ({ "Vantrel Q7 LV2, HQ", "hq", {}, {} });
    contenders.push_back ({ "Vantrel Q7 LV2, Max", "max", {}, {} });
    contenders.push_back ({ "Calf Transient Designer LV2", nullptr, {}, {} });
    for (auto& contender : contenders)
        if (! prepare (contender))
            return 1;

    const auto loop = vantrel::makeDrumLoop (sampleRate, loopSeconds);
    juce::AudioBuffer<float> buffer (loop.getNumChannels(), loop.getNumSamples());
    // One untimed pass each first: the first blocks touch memory and code not yet cached.
    for (int round = -1; round < rounds; ++round)
        for (auto& contender : contenders)
        {
            buffer.makeCopyOf (loop, true);
            const auto nsPerFrame = timeOnePass (*contender.plugin.instance, buffer);
            if (round >= 0)
                contender.nsPerFrame.push_back (nsPerFrame);
            else if (! runsAtItsQuality (contender))
                return 1;
        }

    std::printf ("hosted through JUCE, drum loop at 48 kHz, blocks of %d, median of %d rounds\n", blockSize, rounds);
    for (const auto& contender : contenders)
        std::printf ("  %-28s %8.2f ns per stereo frame\n", contender.name, median (contender.nsPerFrame));
    std::printf ("  HQ / Standard %.2fx, Max / Standard %.2fx, Max / Calf Transient Designer %.2fx\n",
                 medianRatio (contenders[1].nsPerFrame, contenders[0].nsPerFrame),
                 medianRatio (contenders[2].nsPerFrame, contenders[0].nsPerFrame),
                 medianRatio (contenders[2].nsPerFrame, contenders[3].nsPerFrame));
    return 0;
}
