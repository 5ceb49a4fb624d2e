#include "HostedPluginTest.h"

#include "../../tools/common/DrumLoop.h"

#include <map>
#include <vector>

// The quality as hosts meet it: in the state they save and restore, and in the latency
// they read. JUCE's VST3 host takes a new latency from the plug-in's restartComponent on
// the message thread; its LV2 host reads the plug-in's latency port after each run(), so
// there the change shows with the next block. settle() gives both.
namespace vantrel::hosting
{
namespace
{
// The rates the other hosting tests prepare at: HQ runs 4x at the first two, 2x at 96 kHz, 1x at
// 192 kHz; Max runs 16x, 8x and 4x.
constexpr double rates[] { 44100.0, 48000.0, 96000.0, 192000.0 };

void setParamValue (juce::XmlElement& document, const juce::String& id, const juce::String& value)
{
    auto* param = document.getChildByAttribute ("id", id);
    if (param == nullptr)
    {
        param = document.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
    }
    param->setAttribute ("value", value);
}

constexpr const char* oversampledQualities[] { "hq", "max" };

// The instance's own document with the quality root property as a saved state has it ("" for
// Standard), and the mix and output at their dry settings when asked.
void loadQuality (Format format, juce::AudioPluginInstance& instance, const char* quality, bool dry = false)
{
    auto document = readStateXml (format, instance);
    ASSERT_NE (document, nullptr);
    setQualityIn (*document, quality);
    if (dry)
    {
        setParamValue (*document, "mix", "0");
        setParamValue (*document, "output", "0");
    }
    loadStateXml (format, instance, *document);
    settle (instance);
}

// Long enough for a change of quality to finish its warm-up and crossfade, and for the
// delay to hold nothing but silence afterwards.
void playSilence (juce::AudioPluginInstance& instance, double sampleRate)
{
    juce::AudioBuffer<float> silence (2, (int) (0.1 * sampleRate));
    silence.clear();
    processInBlocks (instance, silence, announcedBlock);
}

class LatencyListener : public juce::AudioProcessorListener
{
public:
    void audioProcessorChanged (juce::AudioProcessor* processor, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            heard.push_back (processor->getLatencySamples());
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    // The latency the instance reported at each change heard.
    std::vector<int> heard;
};

class HostQualityTest : public HostedPluginTest
{
};

struct QualityLoad
{
    const char* description;
    const char* quality;
    bool latencyChanges;
};

TEST_P (HostQualityTest, AStateWithHqOrMaxReportsItsLatencyAndOneWithStandardNone)
{
    auto plugin = load();
    ASSERT_NE (plugin.instance, nullptr);
    auto& instance = *plugin.instance;
    LatencyListener listener;
    instance.addListener (&listener);

    const QualityLoad loads[] {
        { "HQ from Standard", "hq", true },
        { "HQ again", "hq", false },
        { "Standard from HQ", "", true },
        { "Standard again", "", false },
        { "HQ once more", "hq", true },
        { "Max from HQ", "max", true },
        { "Max again", "max", false },
        { "Standard from Max", "", true },
        { "Max from Standard", "max", true },
        { "HQ from Max", "hq", true },
    };

    std::map<juce::String, int> latencies;
    for (const auto& l : loads)
    {
        SCOPED_TRACE (l.description);
        listener.heard.clear();
        loadQuality (GetParam(), instance, l.quality);

        const auto latency = instance.getLatencySamples();
        EXPECT_EQ (latency > 0, *l.quality != 0);
        const auto before = latencies.emplace (l.quality, latency).first->second;
        EXPECT_EQ (latency, before) << "the latency of this quality before";
        EXPECT_EQ (listener.heard, l.latencyChanges ? std::vector<int> { latency } : std::vector<int> {});
        const auto readBack = readStateXml (GetParam(), instance);
        ASSERT_NE (readBack, nullptr);
        EXPECT_EQ (readBack->getStringAttribute (quality), l.quality) << "the state the host saves next";
    }
    EXPECT_NE (latencies["hq"], latencies["max"]);
    instance.removeListener (&listener);
}

// HQ is Standard from 176.4 kHz up; Max oversamples at every rate.
bool oversamplesAt (const char* quality, double rate)
{
    return rate < 176400.0 || juce::String (quality) == "max";
}

// The reported latency is the delay the host must make up for: at mix 0 the output is the
// input that many frames later, exactly, and silence before it. Not after preparing again:
// JUCE's LV2 host then makes a new instance, which its wrapper prepares in Standard before
// the state comes back, so there too HQ comes in through the change's crossfade.
TEST_P (HostQualityTest, AtMixZeroAnOversampledOutputIsTheInputDelayedByTheReportedLatency)
{
    for (const auto* oversampled : oversampledQualities)
        for (const auto rate : rates)
        {
            SCOPED_TRACE (juce::String (oversampled) + ", " + juce::String (rate) + " Hz");
            auto plugin = load (rate);
            ASSERT_NE (plugin.instance, nullptr);
            loadQuality (GetParam(), *plugin.instance, oversampled, true);
            playSilence (*plugin.instance, rate);
            const auto latency = plugin.instance->getLatencySamples();
            if (oversamplesAt (oversampled, rate))
            {
                EXPECT_GT (latency, 0);
            }

            const auto input = makeDrumLoop (rate, 0.25, 0.5f);
            const auto output = processInBlocks (*plugin.instance, input, announcedBlock);
            auto expected = input;
            expected.clear();
            for (int ch = 0; ch < input.getNumChannels(); ++ch)
                expected.copyFrom (ch, latency, input, ch, 0, input.getNumSamples() - latency);
            EXPECT_EQ (largestDifference (output, expected), 0.0f) << "latency " << latency;
        }
}

// Long enough after the loop for every filter and envelope to decay towards zero.
juce::AudioBuffer<float> drumLoopThenSilence (double sampleRate)
{
    const auto loop = makeDrumLoop (sampleRate, 1.0);
    juce::AudioBuffer<float> signal (2, 3 * loop.getNumSamples());
    signal.clear();
    for (int ch = 0; ch < 2; ++ch)
        signal.copyFrom (ch, 0, loop, ch, 0, loop.getNumSamples());
    return signal;
}

TEST_P (HostQualityTest, OversampledOutputIsFiniteAndNormalAtEveryRateOnTheDrumLoopAndTheSilenceAfterIt)
{
    for (const auto* oversampled : oversampledQualities)
        for (const auto rate : rates)
        {
            SCOPED_TRACE (juce::String (oversampled) + ", " + juce::String (rate) + " Hz");
            auto plugin = load (rate);
            ASSERT_NE (plugin.instance, nullptr);
            loadQuality (GetParam(), *plugin.instance, oversampled);
            ASSERT_EQ (plugin.instance->getLatencySamples() > 0, oversamplesAt (oversampled, rate));
            const auto input = drumLoopThenSilence (rate);

            // Not the bypass nor the program: either would leave the settings untried.
            auto parameters = ownParameters (*plugin.instance);
            juce::Random random (11);
            for (int round = 0; round < 4; ++round)
            {
                // The defaults, then the ends of every range, then values anywhere.
                for (auto* parameter : parameters)
                    parameter->setValue (round == 0 ? parameter->getDefaultValue() : round < 3 ? (float) (round - 1) : random.nextFloat());

                EXPECT_EQ (firstAbnormalSample (processInBlocks (*plugin.instance, input, announcedBlock)), "") << "round " << round << ": " << describeValues (parameters);
            }
        }
}
INSTANTIATE_TEST_SUITE_P (Formats, HostQualityTest, ::testing::Values (Format::vst3, Format::lv2), nameOf);
} // namespace
} // namespace vantrel::hosting
