#include "HostedPluginTest.h"

#include "../support/StateBlob.h"
#include "../../state/DocumentLimits.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstring>
#include <string>
#include <vector>

namespace vantrel::hosting
{
namespace
{
constexpr int numTestFrames = 22050;

// What a host shows for each parameter, in the plug-in's creation order. VST3 hosts get
// the plug-in's own text; LV2 gives only a choice's labels, so LV2 hosts print the plain
// number of the others themselves.
struct ExpectedParameter
{
    const char* name;
    float normalisedDefault;
    const char* vst3TextAtMinimum;
    const char* vst3TextAtMaximum;
    const char* lv2TextAtMinimum;
    const char* lv2TextAtMaximum;
};

constexpr ExpectedParameter expectedParameters[] {
    { "Power", 1.0f, "Off", "On", "Off", "On" },
    { "Mode", 0.5f, "Tight", "Smooth", "Tight", "Smooth" },
    { "Attack", 17.0f / 24.0f, "-12.00", "12.00", "-12", "12" },
    { "Sustain", 9.5f / 24.0f, "-12.00", "12.00", "-12", "12" },
    { "Sensitivity", 0.6f, "0.00", "100.00", "0", "100" },
    { "Focus", 0.5f, "Low", "High", "Low", "High" },
    { "Punch", 0.3f, "0.00", "100.00", "0", "100" },
    { "Clip", 0.25f, "0.00", "100.00", "0", "100" },
    { "Mix", 1.0f, "0.00", "100.00", "0", "100" },
    { "Output", 0.5f, "-12.00", "12.00", "-12", "12" },
    { "Listen", 0.0f, "Output", "Sustain", "Output", "Sustain" },
    { "Stereo", 0.0f, "Dual", "Side", "Dual", "Side" },
};
constexpr int numOwnParameters = (int) std::size (expectedParameters);

TEST_P (HostedPluginTest, NamesItselfVantrelQ7)
{
    const auto plugin = load();
    ASSERT_NE (plugin.instance, nullptr);
    EXPECT_EQ (plugin.instance->getName(), "Vantrel Q7");
}

TEST_P (HostedPluginTest, HasOneStereoInputAndOneStereoOutputBus)
{
    const auto plugin = load();
    ASSERT_NE (plugin.instance, nullptr);
    const auto& instance = *plugin.instance;
    ASSERT_EQ (instance.getBusCount (true), 1);
    ASSERT_EQ (instance.getBusCount (false), 1);
    EXPECT_EQ (instance.getChannelLayoutOfBus (true, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ (instance.getChannelLayoutOfBus (false, 0), juce::AudioChannelSet::stereo());
}

TEST_P (HostedPluginTest, TakesMatchingMonoOrStereoAndRefusesOtherLayouts)
{
    using Set = juce::AudioChannelSet;
    // An LV2 bundle declares fixed ports, two in and two out, so LV2 hosts cannot ask for mono.
    struct Case
    {
        Set input, output;
        bool vst3Supported, lv2Supported;
    };
    const Case cases[] {
        { Set::stereo(), Set::stereo(), true, true },
        { Set::mono(), Set::mono(), true, false },
        { Set::mono(), Set::stereo(), false, false },
        { Set::create5point1(), Set::create5point1(), false, false },
    };

    auto plugin = load();
    ASSERT_NE (plugin.instance, nullptr);
    plugin.instance->releaseResources();
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (plugin.instance->checkBusesLayoutSupported (layout), isVst3() ? c.vst3Supported : c.lv2Supported)
            << c.input.getDescription() << " in, " << c.output.getDescription() << " out";
    }
}

TEST_P (HostedPluginTest, ShowsTheParametersInOrderWithTheirDefaultsAndEndTexts)
{
    const auto plugin = load();
    ASSERT_NE (plugin.instance, nullptr);
    const auto parameters = ownParameters (*plugin.instance);
    ASSERT_EQ (parameters.size(), numOwnParameters);

    for (int k = 0; k < numOwnParameters; ++k)
    {
        const auto& expected = expectedParameters[k];
        SCOPED_TRACE (expected.name);
        auto* parameter = parameterNamed (parameters, expected.name);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameters.indexOf (parameter), k);
        EXPECT_NEAR (parameter->getDefaultValue(), expected.normalisedDefault, 1e-6);
        EXPECT_NEAR (parameter->getValue(), expected.normalisedDefault, 1e-6);
        EXPECT_EQ (parameter->getText (0.0f, 100), isVst3() ? expected.vst3TextAtMinimum : expected.lv2TextAtMinimum);
        EXPECT_EQ (parameter->getText (1.0f, 100), isVst3() ? expected.vst3TextAtMaximum : expected.lv2TextAtMaximum);
        EXPECT_TRUE (parameter->isAutomatable());
    }
}

// Both wrappers add a bypass parameter of their own, and JUCE's VST3 wrapper one that chooses
// the program; VST3 hosts find them after the plug-in's. LV2 hosts choose presets without one.
TEST_P (HostedPluginTest, AddsNothingButTheFormatsBypassAndProgramParameters)
{
    const auto plugin = load();
    ASSERT_NE (plugin.instance, nullptr);
    const auto& parameters = plugin.instance->getParameters();
    auto* bypass = plugin.instance->getBypassParameter();
    auto* program = programParameter (*plugin.instance);
    ASSERT_NE (bypass, nullptr);
    if (isVst3())
    {
        ASSERT_NE (program, nullptr);
        EXPECT_EQ (parameters.size(), numOwnParameters + 2);
        EXPECT_EQ (parameters.indexOf (bypass), numOwnParameters);
        EXPECT_EQ (parameters.indexOf (program), numOwnParameters + 1);
    }
    else
    {
        EXPECT_EQ (program, nullptr);
        EXPECT_EQ (parameters.size(), numOwnParameters + 1);
    }
}

// JUCE's LV2 host reports no tail: LV2 has no property that carries one.
TEST_P (HostedPluginTest, ReportsNoLatencyAndAnEightyMillisecondTail)
{
    const auto plugin = load();
    ASSERT_NE (plugin.instance, nullptr);
    EXPECT_EQ (plugin.instance->getLatencySamples(), 0);
    if (isVst3())
    {
        EXPECT_NEAR (plugin.instance->getTailLengthSeconds(), 0.08, 1.0 / defaultRate);
    }
}

// The in-process processor's output for `input`, from the project's own renderer.
juce::AudioBuffer<float> renderInProcess (const juce::AudioBuffer<float>& input)
{
    const juce::TemporaryFile inputFile (".wav"), outputFile (".wav");
    juce::WavAudioFormat wav;
    {
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (inputFile.getFile().createOutputStream().release(), defaultRate,
                                 (unsigned int) input.getNumChannels(), 32, {}, 0));
        if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (input, 0, input.getNumSamples()))
            return {};
    }

    juce::ChildProcess render;
    const juce::StringArray command { VANTREL_RENDER_BINARY, inputFile.getFile().getFullPathName(),
                                      outputFile.getFile().getFullPathName() };
    if (! render.start (command) || ! render.waitForProcessToFinish (30000) || render.getExitCode() != 0)
        return {};

    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (outputFile.getFile().createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> output ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&output, 0, output.getNumSamples(), 0, true, true);
    return output;
}

TEST_P (HostedPluginTest, MatchesTheInProcessRenderWhateverTheBlockSplitting)
{
    struct Case
    {
        int announced, block;
    };
    std::vector<Case> cases {
        { announcedBlock, 1 },
        { announcedBlock, 17 },
        { announcedBlock, 64 },
        { announcedBlock, 512 },
        { 4096, 4096 },
    };
    // JUCE's VST3 wrapper copies each block into scratch buffers sized when prepared, so a
    // larger block overruns the heap there; VST3 forbids it, LV2 hosts are not stopped.
    if (! isVst3())
        cases.push_back ({ announcedBlock, 4096 });

    const auto input = makeTestSignal (numTestFrames, defaultRate);
    const auto reference = renderInProcess (input);
    ASSERT_EQ (reference.getNumSamples(), numTestFrames) << "vantrel-render gave no output";

    for (const auto& c : cases)
    {
        auto plugin = load (defaultRate, c.announced);
        ASSERT_NE (plugin.instance, nullptr);
        const auto output = processInBlocks (*plugin.instance, input, c.block);
        EXPECT_LE (largestDifference (output, reference), 1e-6f)
            << "blocks of " << c.block << " after announcing " << c.announced;
    }
}

// Hits, then silence long enough for every filter and envelope to decay towards zero.
juce::AudioBuffer<float> hitsThenSilence()
{
    auto signal = makeTestSignal (2 * numTestFrames, defaultRate);
    signal.clear (0, numTestFrames, numTestFrames);
    return signal;
}

TEST_P (HostedPluginTest, RandomParameterValuesGiveOnlyFiniteNormalSamples)
{
    auto plugin = load();
    ASSERT_NE (plugin.instance, nullptr);
    const auto input = hitsThenSilence();
    juce::Random random (42);

    // Not the program: choosing one would put a preset over the values set.
    auto parameters = plugin.instance->getParameters();
    parameters.removeFirstMatchingValue (programParameter (*plugin.instance));

    for (int round = 0; round < 12; ++round)
    {
        // The ends of every range first, then values anywhere.
        for (auto* parameter : parameters)
            parameter->setValue (round < 2 ? (float) round : random.nextFloat());

        EXPECT_EQ (firstAbnormalSample (processInBlocks (*plugin.instance, input, announcedBlock)), "") << "round " << round << ": " << describeValues (parameters);
    }
}

// Values on each parameter's grid and away from every default.
// Listen stays at its default, Output, as it is monitoring.
constexpr float storedValues[numOwnParameters] { 0.0f, 1.0f, 0.25f, 0.875f, 0.1f, 0.0f, 0.75f, 0.6f, 0.35f, 0.8f, 0.0f, 1.0f / 3.0f };

void setStoredValues (juce::AudioPluginInstance& instance)
{
    const auto parameters = ownParameters (instance);
    for (int k = 0; k < numOwnParameters; ++k)
    {
        auto* parameter = parameterNamed (parameters, expectedParameters[k].name);
        ASSERT_NE (parameter, nullptr) << expectedParameters[k].name;
        parameter->setValue (storedValues[k]);
    }
}

void expectStoredValues (Format format, juce::AudioPluginInstance& instance)
{
    const auto parameters = ownParameters (instance);
    for (int k = 0; k < numOwnParameters; ++k)
    {
        const auto* parameter = parameterNamed (parameters, expectedParameters[k].name);
        ASSERT_NE (parameter, nullptr) << expectedParameters[k].name;
        EXPECT_NEAR (heldValue (format, instance, *parameter), storedValues[k], 1e-6) << expectedParameters[k].name;
    }
}

TEST_P (HostedPluginTest, StateLoadedIntoAFreshInstanceRestoresEveryParameterAndReadsBackTheSame)
{
    auto saved = load();
    auto fresh = load();
    ASSERT_NE (saved.instance, nullptr);
    ASSERT_NE (fresh.instance, nullptr);

    setStoredValues (*saved.instance);
    processOneBlock (*saved.instance);
    juce::MemoryBlock state;
    saved.instance->getStateInformation (state);

    fresh.instance->setStateInformation (state.getData(), (int) state.getSize());
    processOneBlock (*fresh.instance);
    expectStoredValues (GetParam(), *fresh.instance);

    juce::MemoryBlock readBack;
    fresh.instance->getStateInformation (readBack);
    EXPECT_EQ (readBack, state);
}

// Values a document gives, each away from its parameter's stored value.
struct DocumentValue
{
    const char* id;
    const char* plainValue;
    const char* name;
    float normalised;
};

constexpr DocumentValue documentValues[] {
    { "attack", "6", "Attack", 0.75f },
    { "mix", "50", "Mix", 0.5f },
    { "output", "-6", "Output", 0.25f },
};

// `before`, the declaration and a root named `root` holding the PARAMs of documentValues,
// then elements each open around the next until `depth` are open, and a comment that
// pads the text to `size` bytes when it is shorter.
std::string stateText (const std::string& before, const std::string& root, int depth, size_t size = 0)
{
    auto text = before + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">";
    for (const auto& value : documentValues)
        text += std::string ("<PARAM id=\"") + value.id + "\" value=\"" + value.plainValue + "\"/>";
    text.reserve (text.size() + (size_t) depth * 7);
    for (int level = 1; level < depth; ++level)
        text += "<n>";
    for (int level = 1; level < depth; ++level)
        text += "</n>";

    const auto end = "</" + root + ">";
    const auto unpadded = text.size() + end.size() + std::strlen ("<!---->");
    if (unpadded < size)
        text += "<!--" + std::string (size - unpadded, 'x') + "-->";
    return text + end;
}

struct StateText
{
    const char* description;
    std::string text;
    bool accepted;
};

// Each row starts from the stored values in an instance of its own, so that whatever a
// row took would show (an LV2 host that set a port to the value it already had would not
// move a parameter the previous row's document set): a
// document within the limits gives its values, whatever its root's tag, and one beyond
// them leaves every parameter and the state as they were.
TEST_P (HostedPluginTest, RestoringADocumentTakesItsValuesOnlyWithinTheLimits)
{
    const std::vector<StateText> cases {
        { "another root tag after white space and a newline", stateText (" \t\n", "VantrelSession", 1), true },
        { "nested as deep as allowed", stateText ("", "PARAMETERS", vantrel::maxDocumentDepth), true },
        { "of exactly the size allowed", stateText ("", "PARAMETERS", 1, vantrel::maxDocumentBytes), true },
        { "nested 100,000 deep", stateText ("", "PARAMETERS", 100000), false },
        { "nested one level too deep", stateText ("", "PARAMETERS", vantrel::maxDocumentDepth + 1), false },
        { "one byte over the size allowed", stateText ("", "PARAMETERS", 1, vantrel::maxDocumentBytes + 1), false },
    };
    ASSERT_LT (cases[3].text.size(), vantrel::maxDocumentBytes) << "its depth, not its size, is what must refuse it";
    ASSERT_EQ (cases[5].text.size(), vantrel::maxDocumentBytes + 1);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        auto plugin = load();
        ASSERT_NE (plugin.instance, nullptr);
        setStoredValues (*plugin.instance);
        settle (*plugin.instance);
        const auto before = readStateXml (GetParam(), *plugin.instance);
        ASSERT_NE (before, nullptr);

        loadStateBlob (GetParam(), *plugin.instance, vantrel::testing::rawBlobOf (c.text));
        settle (*plugin.instance);
        if (! c.accepted)
        {
            expectStoredValues (GetParam(), *plugin.instance);
            const auto after = readStateXml (GetParam(), *plugin.instance);
            ASSERT_NE (after, nullptr);
            EXPECT_TRUE (after->isEquivalentTo (before.get(), false)) << after->toString() << "where it was\n" << before->toString();
            continue;
        }

        const auto parameters = ownParameters (*plugin.instance);
        for (const auto& value : documentValues)
        {
            const auto* parameter = parameterNamed (parameters, value.name);
            ASSERT_NE (parameter, nullptr) << value.name;
            EXPECT_NEAR (heldValue (GetParam(), *plugin.instance, *parameter), value.normalised, 1e-6) << value.name;
        }
        // A document from before Stereo, which does not name it, shapes each channel on its own.
        EXPECT_EQ (heldValue (GetParam(), *plugin.instance, *parameterNamed (parameters, "Stereo")), 0.0f);
    }
}

// A value that is not a decimal number leaves its parameter at its default, as a missing
// one does, in a document that moves another.
TEST_P (HostedPluginTest, ValuesThatAreNotNumbersLeaveTheirParametersAtTheirDefaults)
{
    struct Row { const char* id; const char* stored; const char* name; float normalised; };
    const Row table[] {
        { "mix", "", "Mix", 1.0f },
        { "attack", "abc", "Attack", 17.0f / 24.0f },
        { "output", "0x10", "Output", 0.5f },
        { "sustain", "12abc", "Sustain", 9.5f / 24.0f },
        { "power", "off", "Power", 1.0f },
        { "punch", "nan", "Punch", 0.3f },
        { "sensitivity", " 20\n", "Sensitivity", 0.2f },
        { "focus", "2", "Focus", 1.0f },
    };
    std::string text = "<PARAMETERS>";
    for (const auto& row : table)
        text += std::string ("<PARAM id=\"") + row.id + "\" value=\"" + row.stored + "\"/>";
    text += "</PARAMETERS>";

    auto plugin = load();
    ASSERT_NE (plugin.instance, nullptr);
    setStoredValues (*plugin.instance);
    settle (*plugin.instance);
    loadStateBlob (GetParam(), *plugin.instance, vantrel::testing::rawBlobOf (text));
    settle (*plugin.instance);

    const auto parameters = ownParameters (*plugin.instance);
    for (const auto& row : table)
    {
        const auto* parameter = parameterNamed (parameters, row.name);
        ASSERT_NE (parameter, nullptr) << row.name;
        EXPECT_NEAR (heldValue (GetParam(), *plugin.instance, *parameter), row.normalised, 1e-6) << row.id << "=\"" << row.stored << "\"";
    }
}

// The largest document the plug-in reads, its preset name filling it with characters that
// grow as they are written: the state saved after it reloads into a fresh instance with
// every parameter and the name's first characters, as many as a value is read to.
TEST_P (HostedPluginTest, TheLargestDocumentReadIsSavedSoThatItReloadsWhole)
{
    struct Row { const char* description; std::string written; juce::juce_wchar character; };
    const Row table[] {
        { "two-byte UTF-8", "\xc3\xa9", 0xe9 },
        { "the last code point", "\xf4\x8f\xbf\xbf", 0x10ffff },
        { "the last code point as an entity", "&#1114111;", 0x10ffff },
    };

    auto plugin = load();
    ASSERT_NE (plugin.instance, nullptr);
    setStoredValues (*plugin.instance);
    settle (*plugin.instance);
    const auto own = readStateXml (GetParam(), *plugin.instance);
    ASSERT_NE (own, nullptr);
    own->setAttribute (presetName, "@");
    const auto ownText = own->toString (juce::XmlElement::TextFormat().singleLine()).toStdString();
    const auto namePosition = ownText.find ("\"@\"") + 1;

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.description);
        std::string name;
        while (ownText.size() - 1 + name.size() + row.written.size() <= vantrel::maxDocumentBytes)
            name += row.written;
        auto text = ownText;
        text.replace (namePosition, 1, name);
        loadStateBlob (GetParam(), *plugin.instance, vantrel::testing::rawBlobOf (text));
        settle (*plugin.instance);

        juce::MemoryBlock saved;
        plugin.instance->getStateInformation (saved);
        auto fresh = load();
        ASSERT_NE (fresh.instance, nullptr);
        fresh.instance->setStateInformation (saved.getData(), (int) saved.getSize());
        settle (*fresh.instance);

        expectStoredValues (GetParam(), *fresh.instance);
        const auto reloaded = readStateXml (GetParam(), *fresh.instance);
        ASSERT_NE (reloaded, nullptr);
        EXPECT_EQ (reloaded->getStringAttribute (presetName),
                   juce::String::repeatedString (juce::String::charToString (row.character), vantrel::maxValueLength));
    }
}

TEST_P (HostedPluginTest, RepreparingAtEachRateSoundsLikeAFreshInstanceAtThatRate)
{
    const double rates[] { 44100.0, 48000.0, 96000.0, 192000.0 };
    auto reused = load();
    ASSERT_NE (reused.instance, nullptr);
    reused.instance->releaseResources();

    for (int pass = 0; pass < 2; ++pass)
        for (const auto rate : rates)
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, pass " + juce::String (pass));
            const auto input = makeTestSignal ((int) (rate * 0.25), rate);
            auto fresh = load (rate);
            ASSERT_NE (fresh.instance, nullptr);
            const auto expected = processInBlocks (*fresh.instance, input, announcedBlock);

            reused.instance->prepareToPlay (rate, announcedBlock);
            EXPECT_LE (largestDifference (processInBlocks (*reused.instance, input, announcedBlock), expected), 1e-6f);
            if (isVst3())
            {
                EXPECT_NEAR (reused.instance->getTailLengthSeconds(), 0.08, 1.0 / rate);
            }
            reused.instance->releaseResources();
        }
}

// A host renders offline after playing, as Ardour exports after playback or a first export.
TEST_P (HostedPluginTest, AnOfflineRenderAfterPlaybackSoundsLikeAFreshInstance)
{
    const auto input = makeTestSignal (numTestFrames, defaultRate);
    auto fresh = load();
    auto played = load();
    ASSERT_NE (fresh.instance, nullptr);
    ASSERT_NE (played.instance, nullptr);
    fresh.instance->setNonRealtime (true);
    const auto expected = processInBlocks (*fresh.instance, input, announcedBlock);

    processInBlocks (*played.instance, input, announcedBlock);
    played.instance->setNonRealtime (true);
    EXPECT_LE (largestDifference (processInBlocks (*played.instance, input, announcedBlock), expected), 1e-6f);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedPluginTest, ::testing::Values (Format::vst3, Format::lv2), nameOf);
} // namespace
} // namespace vantrel::hosting
