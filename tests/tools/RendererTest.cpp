#include "engine/Parameters.h"
#include "engine/PluginProcessor.h"
#include "state/DocumentFile.h"
#include "state/FactoryPresets.h"
#include "state/HostileFiles.h"
#include "support/BufferDifference.h"
#include "tools/common/DrumLoop.h"
#include "tools/render/CommandLine.h"
#include "tools/RendererRuns.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>

namespace
{
using namespace vantrel::testing;

using vantrel::render::parseCommandLine;
using vantrel::render::RenderOptions;
using Action = RenderOptions::Action;
using Parameter = decltype (vantrel::parameterTable)::value_type;

//==============================================================================
// The command-line parser

struct GoodCommandLine
{
    juce::StringArray arguments;
    Action action;
    juce::String input, output, preset;
    int blockSize;
    std::vector<std::pair<juce::String, float>> settings;
};

TEST (RendererCommandLine, AcceptsWellFormedCommandLines)
{
    const std::vector<GoodCommandLine> cases {
        { { "in.wav", "out.wav" }, Action::render, "in.wav", "out.wav", "", 512, {} },
        { { "--set", "attack=6", "--set", "mode=2", "--set", "power=0", "in.wav", "out.wav" },
          Action::render, "in.wav", "out.wav", "", 512, { { "attack", 6.0f }, { "mode", 2.0f }, { "power", 0.0f } } },
        { { "in.wav", "--block", "64", "out.wav", "--set", "mix=0" },
          Action::render, "in.wav", "out.wav", "", 64, { { "mix", 0.0f } } },
        { { "--set", "output=-12", "--set", "sustain=+2.5", "--set", "attack=1e1", "--set", "clip=.5", "a", "b" },
          Action::render, "a", "b", "", 512, { { "output", -12.0f }, { "sustain", 2.5f }, { "attack", 10.0f }, { "clip", 0.5f } } },
        { { "--set", "attack=3", "--set", "attack=-3", "a", "b" },
          Action::render, "a", "b", "", 512, { { "attack", 3.0f }, { "attack", -3.0f } } },
        { { "--block", "1", "a", "b" }, Action::render, "a", "b", "", 1, {} },
        { { "--block", "1048576", "a", "b" }, Action::render, "a", "b", "", 1048576, {} },
        { { juce::String::fromUTF8 ("my dr\xc3\xbcms.wav"), "out put.wav" },
          Action::render, juce::String::fromUTF8 ("my dr\xc3\xbcms.wav"), "out put.wav", "", 512, {} },
        { { "--list-params" }, Action::listParameters, "", "", "", 512, {} },
        { { "--help" }, Action::showHelp, "", "", "", 512, {} },
        { { "in.wav", "-h", "--nonsense" }, Action::showHelp, "", "", "", 512, {} },
        { { "--preset", "Punchy Kicks", "in.wav", "out.wav" }, Action::render, "in.wav", "out.wav", "Punchy Kicks", 512, {} },
        { { "--set", "attack=2", "a", "--preset", "Snare Snap", "b", "--set", "mix=50" },
          Action::render, "a", "b", "Snare Snap", 512, { { "attack", 2.0f }, { "mix", 50.0f } } },
        { { "--preset", "punchy kicks", "a", "b" }, Action::render, "a", "b", "punchy kicks", 512, {} },
        { { "--preset", juce::String::fromUTF8 (" R\xc3\xa4um 2 "), "a", "b" },
          Action::render, "a", "b", juce::String::fromUTF8 (" R\xc3\xa4um 2 "), 512, {} },
        { { "--list-presets" }, Action::listPresets, "", "", "", 512, {} },
        { { "--list-presets", "--help" }, Action::showHelp, "", "", "", 512, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        const auto parsed = parseCommandLine (c.arguments);
        ASSERT_TRUE (parsed.succeeded()) << parsed.error;

        const auto& options = parsed.options;
        EXPECT_EQ (options.action, c.action);
        if (c.action != Action::render)
            continue;

        EXPECT_EQ (options.inputPath, c.input);
        EXPECT_EQ (options.outputPath, c.output);
        EXPECT_EQ (options.presetName, c.preset);
        EXPECT_EQ (options.blockSize, c.blockSize);
        ASSERT_EQ (options.settings.size(), c.settings.size());
        for (size_t k = 0; k < c.settings.size(); ++k)
        {
            EXPECT_EQ (options.settings[k].id, c.settings[k].first);
            EXPECT_EQ (options.settings[k].value, c.settings[k].second);
        }
    }
}

struct BadCommandLine
{
    juce::StringArray arguments;
    juce::StringArray expectedInMessage;
};

TEST (RendererCommandLine, RefusesMalformedCommandLinesNamingTheFault)
{
    const juce::String allIds = "power, mode, attack, sustain, sensitivity, focus, punch, clip, mix, output";

    const std::vector<BadCommandLine> cases {
        { {}, { "missing IN and OUT" } },
        { { "in.wav" }, { "missing OUT" } },
        { { "--set", "mix=0", "in.wav" }, { "missing OUT" } },
        { { "a", "b", "c" }, { "unexpected argument 'c'" } },
        { { "--frobnicate", "a", "b" }, { "unknown option '--frobnicate'" } },
        { { "a", "-x", "b" }, { "unknown option '-x'" } },
        { { "a", "b", "--set" }, { "--set needs id=value" } },
        { { "--set", "attack", "a", "b" }, { "--set attack: expected id=value", allIds } },
        { { "--set", "=5", "a", "b" }, { "--set =5: expected id=value", allIds } },
        { { "--set", "nope=1", "a", "b" }, { "unknown parameter id 'nope'", "nope=1", allIds } },
        { { "--set", "Attack=1", "a", "b" }, { "unknown parameter id 'Attack'", allIds } },
        { { "--set", "attack=", "a", "b" }, { "malformed value", "attack=" } },
        { { "--set", "attack=abc", "a", "b" }, { "malformed value", "attack=abc", "-12 to 12", allIds } },
        { { "--set", "attack=6dB", "a", "b" }, { "malformed value", "attack=6dB" } },
        { { "--set", "attack= 6", "a", "b" }, { "malformed value", "attack= 6" } },
        { { "--set", "attack=6,5", "a", "b" }, { "malformed value", "attack=6,5" } },
        { { "--set", "attack=0x4", "a", "b" }, { "malformed value", "attack=0x4" } },
        { { "--set", "attack=+-1", "a", "b" }, { "malformed value", "attack=+-1" } },
        { { "--set", "attack=nan", "a", "b" }, { "malformed value", "attack=nan" } },
        { { "--set", "attack=inf", "a", "b" }, { "malformed value", "attack=inf" } },
        { { "--set", "attack=1e999", "a", "b" }, { "malformed value", "attack=1e999" } },
        { { "--set", "attack=12.5", "a", "b" }, { "out of range", "attack=12.5", "-12 to 12" } },
        { { "--set", "mix=101", "a", "b" }, { "out of range", "mix=101", "0 to 100" } },
        { { "--set", "mode=3", "a", "b" }, { "out of range", "mode=3", "0 Tight, 1 Punch, 2 Smooth" } },
        { { "--set", "mode=1.5", "a", "b" }, { "not a whole number", "mode=1.5" } },
        { { "--set", "power=0.5", "a", "b" }, { "not a whole number", "power=0.5", "0 off, 1 on" } },
        { { "a", "b", "--block" }, { "--block needs" } },
        { { "--block", "0", "a", "b" }, { "'0'" } },
        { { "--block", "-4", "a", "b" }, { "'-4'" } },
        { { "--block", "1.5", "a", "b" }, { "'1.5'" } },
        { { "--block", "64k", "a", "b" }, { "'64k'" } },
        { { "--block", "", "a", "b" }, { "''" } },
        { { "--block", "1048577", "a", "b" }, { "'1048577'" } },
        { { "--block", "99999999999", "a", "b" }, { "'99999999999'" } },
        { { "--list-params", "a", "b" }, { "--list-params takes no other arguments" } },
        { { "--set", "attack=1", "--list-params" }, { "--list-params takes no other arguments" } },
        { { "a", "b", "--preset" }, { "--preset needs a preset name", "--list-presets" } },
        { { "--preset", "", "a", "b" }, { "--preset needs a preset name", "''" } },
        { { "--preset", "Snare Snap", "--preset", "Bass Knock", "a", "b" }, { "--preset is given twice", "'Snare Snap'", "'Bass Knock'" } },
        { { "--preset", "Snare Snap", "a" }, { "missing OUT" } },
        { { "--list-presets", "a", "b" }, { "--list-presets takes no other arguments" } },
        { { "--preset", "Snare Snap", "--list-presets" }, { "--list-presets takes no other arguments" } },
        { { "--list-presets", "--block", "64" }, { "--list-presets takes no other arguments" } },
        { { "--list-params", "--list-presets" }, { "takes no other arguments" } },
        { { "a", "b", "--quality" }, { "--quality needs standard, hq or max" } },
        { { "--quality", "HQ", "a", "b" }, { "--quality expects standard, hq or max", "'HQ'" } },
        { { "--quality", "high", "a", "b" }, { "--quality expects standard, hq or max", "'high'" } },
        { { "--quality", "MAX", "a", "b" }, { "--quality expects standard, hq or max", "'MAX'" } },
        { { "--quality", "", "a", "b" }, { "--quality expects standard, hq or max", "''" } },
        { { "a", "b", "c" }, { "-o OUTDIR" } },
        { { "-o" }, { "-o needs a folder" } },
        { { "-o", "", "a" }, { "-o needs a folder, got ''" } },
        { { "-o", "out" }, { "missing IN" } },
        { { "-o", "out", "-o", "other", "a" }, { "-o is given twice", "'out'", "'other'" } },
        { { "--recursive", "a", "b" }, { "--recursive is for a batch", "-o OUTDIR" } },
        { { "--jobs", "4", "a", "b" }, { "--jobs is for a batch", "-o OUTDIR" } },
        { { "-o", "out", "a", "--jobs" }, { "--jobs needs a number" } },
        { { "-o", "out", "--jobs", "0", "a" }, { "--jobs expects a whole number of files from 1 to 1024", "'0'" } },
        { { "-o", "out", "--jobs", "1025", "a" }, { "'1025'" } },
        { { "-o", "out", "--jobs", "-2", "a" }, { "'-2'" } },
        { { "-o", "out", "--jobs", "all", "a" }, { "'all'" } },
        { { "--format", "aiff", "a", "b" }, { "--format expects wav or flac", "'aiff'" } },
        { { "--format", "WAV", "a", "b" }, { "'WAV'" } },
        { { "a", "b", "--format" }, { "--format needs wav or flac" } },
        { { "--bits", "32", "a", "b" }, { "--bits expects 16, 24 or 32f", "'32'" } },
        { { "--bits", "8", "a", "b" }, { "'8'" } },
        { { "a", "b", "--bits" }, { "--bits needs 16, 24 or 32f" } },
        { { "--list-params", "--recursive" }, { "--list-params takes no other arguments" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        const auto parsed = parseCommandLine (c.arguments);
        ASSERT_FALSE (parsed.succeeded());
        EXPECT_FALSE (parsed.error.containsChar ('\n')) << parsed.error;
        for (const auto& expected : c.expectedInMessage)
            EXPECT_TRUE (parsed.error.contains (expected)) << parsed.error << "\nlacks: " << expected;
    }
}

struct QualityChoice
{
    juce::StringArray arguments;
    vantrel::Quality expected;
};

TEST (RendererCommandLine, RendersInStandardQualityUnlessHqIsAsked)
{
    using vantrel::Quality;
    const std::vector<QualityChoice> cases {
        { { "a", "b" }, Quality::standard },
        { { "--quality", "standard", "a", "b" }, Quality::standard },
        { { "--quality", "hq", "a", "b" }, Quality::hq },
        { { "a", "--quality", "hq", "b", "--set", "mix=0" }, Quality::hq },
        { { "--quality", "hq", "--quality", "standard", "a", "b" }, Quality::standard },
        { { "--quality", "max", "a", "b" }, Quality::max },
        { { "--quality", "max", "--quality", "hq", "a", "b" }, Quality::hq },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        const auto parsed = parseCommandLine (c.arguments);
        ASSERT_TRUE (parsed.succeeded()) << parsed.error;
        EXPECT_EQ (parsed.options.quality, c.expected);
    }
}

juce::String setArgument (const Parameter& parameter, double value)
{
    return juce::String (parameter.id) + "=" + juce::String (value, 3);
}

TEST (RendererCommandLine, EveryParameterTakesItsWholeRangeAndNothingBeyond)
{
    for (const auto& parameter : vantrel::parameterTable)
    {
        SCOPED_TRACE (parameter.id);
        const auto step = parameter.kind == vantrel::ParameterKind::decimal ? 0.01 : 1.0;

        for (const double value : { (double) parameter.minimum, (double) parameter.defaultValue, (double) parameter.maximum })
        {
            const auto parsed = parseCommandLine ({ "--set", setArgument (parameter, value), "a", "b" });
            ASSERT_TRUE (parsed.succeeded()) << parsed.error;
            EXPECT_EQ (parsed.options.settings.front().value, (float) value);
        }

        for (const auto value : { parameter.minimum - step, parameter.maximum + step })
            EXPECT_FALSE (parseCommandLine ({ "--set", setArgument (parameter, value), "a", "b" }).succeeded()) << value;
    }
}

//==============================================================================
// The built program, run on files in a temporary folder

TEST_F (RendererProgramTest, ListsEveryParameterOnStandardOutput)
{
    const auto run = runRenderer ({ "--list-params" }, juce::ChildProcess::wantStdOut);
    ASSERT_EQ (run.exitCode, 0);

    const auto lines = juce::StringArray::fromLines (run.output.trimEnd());
    ASSERT_EQ (lines.size(), (int) vantrel::parameterTable.size() + 1);

    for (size_t k = 0; k < vantrel::parameterTable.size(); ++k)
    {
        const auto& parameter = vantrel::parameterTable[k];
        const auto line = lines[(int) k + 1];
        SCOPED_TRACE (line);
        EXPECT_TRUE (line.startsWith (juce::String (parameter.id) + " "));
        EXPECT_TRUE (line.contains (juce::String (" ") + parameter.name + " "));
        EXPECT_TRUE (line.contains (juce::String::formatted ("%g to %g", parameter.minimum, parameter.maximum)));
        if (parameter.kind == vantrel::ParameterKind::choice)
        {
            for (int choice = 0; choice < parameter.numChoices(); ++choice)
                EXPECT_TRUE (line.contains (parameter.choices[(size_t) choice]));
        }
    }
}

class RendererFormatTest : public RendererProgramTest,
                           public ::testing::WithParamInterface<AudioShape>
{
protected:
    void SetUp() override
    {
        RendererProgramTest::SetUp();
        input = folder.getChildFile (juce::String ("in") + GetParam().extension);
        output = folder.getChildFile (juce::String ("out") + GetParam().extension);
        writeAudioFile (input, GetParam(), makeMaterial (GetParam().numChannels, GetParam().sampleRate));
    }

    RunResult render (const juce::StringArray& options) const
    {
        auto arguments = options;
        arguments.addArray ({ input.getFullPathName(), output.getFullPathName() });
        return runRenderer (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    }

    juce::File input, output;
};

TEST_P (RendererFormatTest, KeepsTheInputsFormatAndChangesTheSound)
{
    const auto run = render ({});
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ (run.output, "") << "a run without a terminal prints nothing";

    const auto in = readAudioFile (input);
    const auto out = readAudioFile (output);
    EXPECT_EQ (out.formatName, in.formatName);
    EXPECT_EQ (out.sampleRate, in.sampleRate);
    EXPECT_EQ (out.numChannels, in.numChannels);
    EXPECT_EQ (out.bitsPerSample, in.bitsPerSample);
    EXPECT_EQ (out.isFloat, in.isFloat);
    ASSERT_EQ (out.samples.getNumSamples(), in.samples.getNumSamples());
    EXPECT_GT (largestDifference (in.samples, out.samples), 0.01f);

    EXPECT_EQ (snapshot (folder).size(), 2u) << "no temporary file is left beside OUT";
}

// Oversampled too: the dry signal is delayed by the latency, which the render takes out again.
TEST_P (RendererFormatTest, DrySettingsGiveTheInputBack)
{
    for (const auto* quality : { "standard", "hq", "max" })
    {
        SCOPED_TRACE (quality);
        const auto run = render ({ "--quality", quality, "--set", "mix=0", "--set", "output=0" });
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto in = readAudioFile (input);
        const auto out = readAudioFile (output);
        ASSERT_EQ (out.samples.getNumSamples(), in.samples.getNumSamples());
        EXPECT_LE (largestDifference (in.samples, out.samples), quantisationStep (in));
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, RendererFormatTest,
                          ::testing::Values (AudioShape { ".wav", 1, 44100.0, 16 },
                                             AudioShape { ".wav", 2, 48000.0, 24 },
                                             AudioShape { ".wav", 2, 96000.0, 32 },
                                             AudioShape { ".wav", 1, 22050.0, 8 },
                                             AudioShape { ".aiff", 2, 44100.0, 24 },
                                             AudioShape { ".flac", 1, 48000.0, 16 },
                                             AudioShape { ".flac", 2, 44100.0, 24 }));

// In HQ, blocks shorter and longer than the latency that is dropped from the start.
TEST_F (RendererProgramTest, BlockSizeDoesNotChangeTheRender)
{
    const AudioShape shape { ".wav", 2, 44100.0, 32 };
    writeAudioFile (folder.getChildFile ("in.wav"), shape, makeMaterial (shape.numChannels, shape.sampleRate));

    for (const juce::String quality : { "standard", "hq", "max" })
    {
        SCOPED_TRACE (quality);
        const auto renderWithBlock = [this, quality] (const juce::String& blockSize)
        {
            const auto name = "out-" + quality + "-" + blockSize + ".wav";
            const auto run = runRenderer ({ "--quality", quality, "--block", blockSize, pathOf ("in.wav"), pathOf (name) }, 0);
            EXPECT_EQ (run.exitCode, 0) << "--block " << blockSize;
            return readAudioFile (folder.getChildFile (name)).samples;
        };

        const auto reference = renderWithBlock ("512");
        ASSERT_GT (reference.getNumSamples(), 0);
        for (const auto* blockSize : { "1", "37", "4096", "1048576" })
            EXPECT_EQ (largestDifference (reference, renderWithBlock (blockSize)), 0.0f) << "--block " << blockSize;
    }
}

// Inputs shorter than the latency, and than a block, come out whole and dry as they went in.
TEST_F (RendererProgramTest, AnHqRenderOfAnyLengthKeepsThatLength)
{
    const AudioShape shape { ".wav", 2, 48000.0, 32 };
    const auto material = makeMaterial (shape.numChannels, shape.sampleRate);

    for (const auto numFrames : { 0, 1, 7, 300, 5000 })
        for (const auto* blockSize : { "4", "512" })
        {
            SCOPED_TRACE (juce::String (numFrames) + " frames in blocks of " + blockSize);
            const juce::AudioBuffer<float> cut (const_cast<float* const*> (material.getArrayOfReadPointers()),
                                                shape.numChannels, numFrames);
            // A FileOutputStream appends to a file already there.
            ASSERT_TRUE (folder.getChildFile ("in.wav").deleteFile());
            writeAudioFile (folder.getChildFile ("in.wav"), shape, cut);

            const auto run = runRenderer ({ "--quality", "hq", "--block", blockSize, "--set", "mix=0", "--set", "output=0",
                                            pathOf ("in.wav"), pathOf ("out.wav") }, juce::ChildProcess::wantStdErr);
            ASSERT_EQ (run.exitCode, 0) << run.output;
            EXPECT_EQ (largestDifference (readAudioFile (folder.getChildFile ("out.wav")).samples, cut), 0.0f);
        }
}

// The energy of a minus b moved `lag` frames later, over the frames both cover.
double differenceEnergy (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int lag)
{
    double energy = 0.0;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int n = std::max (0, lag); n < std::min (a.getNumSamples(), b.getNumSamples() + lag); ++n)
            energy += juce::square ((double) a.getSample (ch, n) - b.getSample (ch, n - lag));
    return energy;
}

// Shaped, not only dry: HQ sounds like Standard at the same moment, and like it at no other.
TEST_F (RendererProgramTest, AnHqRenderLinesUpWithTheStandardRender)
{
    const AudioShape shape { ".wav", 2, 44100.0, 32 };
    writeAudioFile (folder.getChildFile ("in.wav"), shape, makeMaterial (shape.numChannels, shape.sampleRate));
    for (const auto* quality : { "standard", "hq" })
        ASSERT_EQ (runRenderer ({ "--quality", quality, pathOf ("in.wav"), pathOf (juce::String (quality) + ".wav") }, 0).exitCode, 0);

    const auto standard = readAudioFile (folder.getChildFile ("standard.wav")).samples;
    const auto hq = readAudioFile (folder.getChildFile ("hq.wav")).samples;
    ASSERT_EQ (hq.getNumSamples(), standard.getNumSamples());
    EXPECT_GT (largestDifference (hq, standard), 0.0f) << "the HQ render is the Standard one";

    const auto aligned = differenceEnergy (hq, standard, 0);
    auto silence = standard;
    silence.clear();
    // About -46 dB on this material: what the two paths' aliasing and filters make different.
    EXPECT_LT (aligned, 0.001 * differenceEnergy (standard, silence, 0)) << "HQ differs from Standard by more than -30 dB";
    for (int lag = -64; lag <= 64; ++lag)
    {
        if (lag != 0)
        {
            EXPECT_GT (differenceEnergy (hq, standard, lag), aligned) << "lag " << lag;
        }
    }
}

TEST_F (RendererProgramTest, ReplacesAnEarlierRender)
{
    writeAudioFile (folder.getChildFile ("in.wav"), { ".wav", 2, 44100.0, 24 }, makeMaterial (2, 44100.0));
    ASSERT_TRUE (folder.getChildFile ("out.wav").replaceWithText ("an earlier render"));

    const auto run = runRenderer ({ pathOf ("in.wav"), pathOf ("out.wav") }, juce::ChildProcess::wantStdErr);
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto in = readAudioFile (folder.getChildFile ("in.wav"));
    const auto out = readAudioFile (folder.getChildFile ("out.wav"));
    EXPECT_EQ (out.samples.getNumSamples(), in.samples.getNumSamples());
    EXPECT_EQ (snapshot (folder).size(), 2u);
}

using Preparation = std::function<void (const juce::File& folder)>;

struct Refusal
{
    const char* description;
    Preparation prepare;
    juce::StringArray arguments;
    const char* expectedInMessage;
};

Preparation inputOf (const AudioShape& shape)
{
    return [shape] (const juce::File& folder)
    {
        writeAudioFile (folder.getChildFile (juce::String ("in") + shape.extension), shape,
                        makeMaterial (shape.numChannels, shape.sampleRate));
    };
}

const AudioShape stereoWav { ".wav", 2, 44100.0, 24 };

Preparation stereoInputAnd (const Preparation& more)
{
    return [more] (const juce::File& folder)
    {
        inputOf (stereoWav) (folder);
        more (folder);
    };
}

// JUCE writes 32-bit WAV as float only, so this one is put together by hand.
void writeInteger32Wav (const juce::File& folder)
{
    constexpr int numChannels = 2, numFrames = 1000, sampleRate = 44100, bytesPerFrame = numChannels * 4;
    juce::MemoryOutputStream wav;
    wav.write ("RIFF", 4);
    wav.writeInt (36 + numFrames * bytesPerFrame);
    wav.write ("WAVEfmt ", 8);
    wav.writeInt (16);
    wav.writeShort (1);
    wav.writeShort (numChannels);
    wav.writeInt (sampleRate);
    wav.writeInt (sampleRate * bytesPerFrame);
    wav.writeShort (bytesPerFrame);
    wav.writeShort (32);
    wav.write ("data", 4);
    wav.writeInt (numFrames * bytesPerFrame);
    for (int i = 0; i < numFrames * numChannels; ++i)
        wav.writeInt (i * 100000);

    folder.getChildFile ("in.wav").replaceWithData (wav.getData(), wav.getDataSize());
}

void hardLinkToInput (const juce::File& folder)
{
    std::filesystem::create_hard_link (folder.getChildFile ("in.wav").getFullPathName().toStdString(),
                                       folder.getChildFile ("hard.wav").getFullPathName().toStdString());
}

void symbolicLinkToInput (const juce::File& folder)
{
    folder.getChildFile ("in.wav").createSymbolicLink (folder.getChildFile ("link.wav"), false);
}

void folderNamed (const juce::File& folder, const char* name)
{
    folder.getChildFile (name).createDirectory();
}

// A chunk put before the samples of a file JUCE wrote, announcing more bytes than the file
// holds after it, as a damaged tagger leaves them.
Preparation chunkPastTheEndBeforeTheSamples (const AudioShape& shape, const char* chunkId)
{
    return [shape, chunkId] (const juce::File& folder)
    {
        inputOf (shape) (folder);
        const auto file = folder.getChildFile (juce::String ("in") + shape.extension);
        const auto bytes = bytesOf (file);
        const auto isWav = juce::String (shape.extension) == ".wav";
        const auto samples = bytes.find (isWav ? "data" : "SSND");
        ASSERT_NE (samples, std::string::npos);

        const auto claimed = (int) (bytes.size() - samples) + 100;
        juce::MemoryOutputStream damaged;
        damaged.write (bytes.data(), samples);
        damaged.write (chunkId, 4);
        if (isWav)
            damaged.writeInt (claimed);
        else
            damaged.writeIntBigEndian (claimed);
        damaged.write (bytes.data() + samples, bytes.size() - samples);
        ASSERT_TRUE (file.replaceWithData (damaged.getData(), damaged.getDataSize()));
    };
}

// Each refusal runs twice: with no OUT, and with an OUT already there. Neither run
// may change, add or remove a single file.
TEST_F (RendererProgramTest, RefusalsSayWhyAndLeaveEveryFileAsItWas)
{
    const auto nothing = [] (const juce::File&) {};
    const std::vector<Refusal> cases {
        { "three channels", inputOf ({ ".wav", 3, 44100.0, 24 }), { "{}/in.wav", "{}/out.wav" }, "3 channels" },
        { "Ogg Vorbis input", inputOf ({ ".ogg", 2, 44100.0, 32 }), { "{}/in.ogg", "{}/out.ogg" }, "only WAV, AIFF and FLAC" },
        { "32-bit integer WAV", writeInteger32Wav, { "{}/in.wav", "{}/out.wav" }, "32-bit integer samples" },
        { "OUT is IN", inputOf (stereoWav), { "{}/in.wav", "{}/./in.wav" }, "same file as IN" },
        { "OUT is a hard link to IN", stereoInputAnd (hardLinkToInput), { "{}/in.wav", "{}/hard.wav" }, "same file as IN" },
        { "OUT is a link to IN", stereoInputAnd (symbolicLinkToInput), { "{}/in.wav", "{}/link.wav" }, "same file as IN" },
        { "missing input", nothing, { "{}/missing.wav", "{}/out.wav" }, "does not exist" },
        { "input is a folder", [] (auto& dir) { folderNamed (dir, "in.wav"); }, { "{}/in.wav", "{}/out.wav" }, "folder" },
        { "input is a FIFO", [] (auto& dir) { makeHostile (Hostile::fifo, dir.getChildFile ("in.wav")); },
          { "{}/in.wav", "{}/out.wav" }, "not a regular file" },
        { "input is a link to /dev/zero", [] (auto& dir) { makeHostile (Hostile::linkToDevZero, dir.getChildFile ("in.wav")); },
          { "{}/in.wav", "{}/out.wav" }, "not a regular file" },
        { "WAV with a LIST chunk past the end before its samples", chunkPastTheEndBeforeTheSamples (stereoWav, "LIST"),
          { "{}/in.wav", "{}/out.wav" }, "\"LIST\" chunk runs past the end of the file" },
        { "AIFF with a chunk past the end before its samples", chunkPastTheEndBeforeTheSamples ({ ".aiff", 2, 44100.0, 24 }, "COMT"),
          { "{}/in.aiff", "{}/out.aiff" }, "\"COMT\" chunk runs past the end of the file" },
        { "input is not audio", [] (auto& dir) { dir.getChildFile ("in.wav").replaceWithText ("not audio"); },
          { "{}/in.wav", "{}/out.wav" }, "not a WAV, AIFF or FLAC file" },
        { "unknown id", inputOf (stereoWav), { "--set", "loudness=3", "{}/in.wav", "{}/out.wav" }, "loudness" },
        { "malformed value", inputOf (stereoWav), { "--set", "attack=six", "{}/in.wav", "{}/out.wav" }, "attack=six" },
        { "unknown option", inputOf (stereoWav), { "--fast", "{}/in.wav", "{}/out.wav" }, "--fast" },
        { "OUT for another format", inputOf (stereoWav), { "{}/in.wav", "{}/out.flac" }, ".wav" },
        { "OUT not named for --format", inputOf (stereoWav), { "--format", "flac", "{}/in.wav", "{}/out.wav" },
          "OUT must end in .flac to be written as FLAC" },
        { "a depth --format cannot hold", inputOf (stereoWav), { "--format", "flac", "--bits", "32f", "{}/in.wav", "{}/out.flac" },
          "cannot be written as 32-bit float FLAC" },
        { "OUT in a missing folder", inputOf (stereoWav), { "{}/in.wav", "{}/missing/out.wav" }, "does not exist" },
        { "OUT is a folder", stereoInputAnd ([] (auto& dir) { folderNamed (dir, "out.wav"); }),
          { "{}/in.wav", "{}/out.wav" }, "folder" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
        c.prepare (folder);

        juce::StringArray arguments;
        for (const auto& argument : c.arguments)
            arguments.add (argument.replace ("{}", folder.getFullPathName()));

        const auto out = juce::File (arguments[arguments.size() - 1]);
        for (const auto outAlreadyThere : { false, true })
        {
            if (outAlreadyThere && ! out.exists() && out.getParentDirectory().isDirectory())
            {
                ASSERT_TRUE (out.replaceWithText ("an earlier render"));
            }

            const auto before = snapshot (folder);
            const auto run = runRenderer (arguments, juce::ChildProcess::wantStdErr, withinAMinute);

            EXPECT_NE (run.exitCode, 0);
            EXPECT_TRUE (run.output.startsWith ("vantrel-render: ")) << run.output;
            EXPECT_TRUE (run.output.contains (c.expectedInMessage)) << run.output;
            EXPECT_EQ (juce::StringArray::fromLines (run.output.trimEnd()).size(), 1) << run.output;
            EXPECT_TRUE (snapshot (folder) == before) << "files changed with OUT " << (outAlreadyThere ? "there" : "absent");
        }
    }
}

//==============================================================================
// Presets: factory ones compiled in, user ones saved by this test into the preset
// folder of its temporary home, which the child process inherits.

using Settings = std::vector<std::pair<juce::String, float>>;

juce::StringArray setArguments (const Settings& settings)
{
    juce::StringArray arguments;
    for (const auto& [id, value] : settings)
        arguments.addArray ({ "--set", id + "=" + juce::String::formatted ("%.9g", (double) value) });
    return arguments;
}

Settings factoryValues (const juce::String& presetName)
{
    const auto& preset = vantrel::findFactoryPreset (presetName);
    Settings settings;
    for (size_t k = 0; k < vantrel::parameterTable.size(); ++k)
        settings.emplace_back (vantrel::parameterTable[k].id, preset.values[k]);
    return settings;
}

const Settings roomKick { { "mode", 2.0f }, { "attack", -8.0f }, { "sustain", 4.0f }, { "focus", 0.0f }, { "mix", 70.0f } };
const Settings quietSnare { { "attack", 11.0f }, { "punch", 90.0f }, { "clip", 0.0f }, { "output", -6.0f } };

class RendererPresetTest : public RendererProgramTest
{
protected:
    void SetUp() override
    {
        RendererProgramTest::SetUp();
        ASSERT_TRUE (presetFolder.getFullPathName().contains ("vantrel-test-home")) << "not in the test's own home";
        ASSERT_TRUE (presetFolder.deleteRecursively());
        writeAudioFile (folder.getChildFile ("in.wav"), { ".wav", 2, 44100.0, 32 }, makeMaterial (2, 44100.0));
    }

    void TearDown() override
    {
        presetFolder.deleteRecursively();
        RendererProgramTest::TearDown();
    }

    // Through a processor of its own, as the editor would save it.
    static void saveUserPreset (const juce::String& presetName, const Settings& settings)
    {
        VantrelAudioProcessor processor;
        for (const auto& [id, value] : settings)
            processor.setParamValue (id, value);
        ASSERT_TRUE (processor.saveUserPreset (presetName)) << presetName;
    }

    // The samples of a successful render with these options, or none.
    juce::AudioBuffer<float> render (const juce::StringArray& options)
    {
        const auto out = folder.getChildFile ("out-" + juce::String (++numRenders) + ".wav");
        auto arguments = options;
        arguments.addArray ({ pathOf ("in.wav"), out.getFullPathName() });

        const auto run = runRenderer (arguments, juce::ChildProcess::wantStdErr);
        EXPECT_EQ (run.exitCode, 0) << options.joinIntoString (" ") << "\n" << run.output;
        return readAudioFile (out).samples;
    }

    const juce::File presetFolder = PresetManager (AppInfo {}).getPresetDirectory();
    int numRenders = 0;
};

TEST_F (RendererPresetTest, FactoryPresetsSoundAsTheirValuesGivenWithSet)
{
    const auto defaults = render ({});
    ASSERT_GT (defaults.getNumSamples(), 0);

    for (const auto& name : vantrel::getFactoryPresetNames())
    {
        SCOPED_TRACE (name);
        const auto preset = render ({ "--preset", name });
        EXPECT_EQ (largestDifference (preset, render (setArguments (factoryValues (name)))), 0.0f);
        EXPECT_GT (largestDifference (preset, defaults), 0.01f);
    }
}

TEST_F (RendererPresetTest, SettingsAdjustThePresetWhereverTheyAreGiven)
{
    auto adjusted = setArguments (factoryValues ("Aggro Parallel"));
    adjusted.addArray ({ "--set", "mix=100" });
    const auto expected = render (adjusted);
    ASSERT_GT (expected.getNumSamples(), 0);
    EXPECT_GT (largestDifference (expected, render ({ "--preset", "Aggro Parallel" })), 0.01f);

    for (const auto& options : { juce::StringArray { "--preset", "Aggro Parallel", "--set", "mix=100" },
                                 juce::StringArray { "--set", "mix=100", "--preset", "Aggro Parallel" } })
        EXPECT_EQ (largestDifference (expected, render (options)), 0.0f) << options.joinIntoString (" ");
}

struct PresetChoice
{
    const char* requested;
    Settings expectedValues;
};

// "Snare Snap" is saved as a user preset too, and "snare snap" only as one.
TEST_F (RendererPresetTest, UserPresetsAreFoundByTheirExactNamesAndFactoryNamesWin)
{
    saveUserPreset ("Room Kick", roomKick);
    saveUserPreset ("Snare Snap", quietSnare);
    saveUserPreset ("snare snap", quietSnare);

    const std::vector<PresetChoice> cases {
        { "Room Kick", roomKick },
        { "Snare Snap", factoryValues ("Snare Snap") },
        { "snare snap", quietSnare },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.requested);
        const auto expected = render (setArguments (c.expectedValues));
        ASSERT_GT (expected.getNumSamples(), 0);
        EXPECT_EQ (largestDifference (expected, render ({ "--preset", c.requested })), 0.0f);
    }
}

struct PresetRefusal
{
    const char* requested;
    juce::StringArray expectedInMessage;
};

TEST_F (RendererPresetTest, UnknownAndUnreadablePresetsAreRefusedAndNothingIsWritten)
{
    saveUserPreset ("Room Kick", roomKick);
    ASSERT_TRUE (presetFolder.getChildFile ("Broken.xml").replaceWithText ("<PARAMETERS><PARAM"));

    auto everyName = vantrel::getFactoryPresetNames();
    everyName.addArray ({ "Broken", "Room Kick" });

    const std::vector<PresetRefusal> cases {
        { "Nothing Like It", everyName },
        { "punchy kicks", everyName },
        { "Room Kick ", everyName },
        { "Broken", { "'Broken' cannot be read" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.requested);
        const auto before = snapshot (folder);
        const auto run = runRenderer ({ "--preset", c.requested, pathOf ("in.wav"), pathOf ("out.wav") },
                                      juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);

        EXPECT_EQ (run.exitCode, 1);
        EXPECT_TRUE (run.output.startsWith ("vantrel-render: ")) << run.output;
        EXPECT_EQ (juce::StringArray::fromLines (run.output.trimEnd()).size(), 1) << run.output;
        EXPECT_TRUE (run.output.contains (juce::String ("'") + c.requested + "'")) << run.output;
        for (const auto& expected : c.expectedInMessage)
            EXPECT_TRUE (run.output.contains (expected)) << run.output << "\nlacks: " << expected;
        EXPECT_TRUE (snapshot (folder) == before) << "files changed";
    }
}

juce::String listingOf (const juce::StringArray& factoryNames, const juce::StringArray& userNames)
{
    const auto names = [] (const juce::StringArray& list) { return "  " + list.joinIntoString ("\n  ") + "\n"; };
    return "Factory presets:\n" + names (factoryNames) + "\nUser presets:\n" + names (userNames);
}

// What to launch the renderer with so that it meets file permissions as a user does, in
// the same home. Root reads a file whatever its mode, and exec gives root back every
// capability left in its bounding set, so the two that allow that are dropped from it.
// Empty when the test is not root; nothing when the probe finds `unreadable` still readable.
std::optional<juce::StringArray> withPermissionsCounting (const juce::File& unreadable)
{
    if (::geteuid() != 0)
        return juce::StringArray();

    const juce::StringArray launcher { "setpriv", "--bounding-set=-dac_override,-dac_read_search", "--" };
    auto probe = launcher;
    probe.addArray ({ "test", "-r", unreadable.getFullPathName() });
    juce::ChildProcess process;
    const auto unreadableThere = process.start (probe, 0) && process.waitForProcessToFinish (10000) && process.getExitCode() == 1;
    return unreadableThere ? std::optional<juce::StringArray> (launcher) : std::nullopt;
}

TEST_F (RendererPresetTest, ListsTheFactoryPresetsThenTheUserPresets)
{
    const auto factoryNames = vantrel::getFactoryPresetNames();
    ASSERT_EQ (factoryNames.size(), 8);

    const auto list = [] { return runRenderer ({ "--list-presets" }, juce::ChildProcess::wantStdOut); };
    const auto empty = list();
    EXPECT_EQ (empty.exitCode, 0);
    EXPECT_EQ (empty.output, listingOf (factoryNames, { "(none)" }));

    saveUserPreset ("Room Kick", roomKick);
    saveUserPreset ("bass room", {});
    const auto saved = list();
    EXPECT_EQ (saved.exitCode, 0);
    EXPECT_EQ (saved.output, listingOf (factoryNames, { "bass room", "Room Kick" }));
}

// Files a hand or another program left beside the files a save under their listed names
// would write, all in one folder: each is one readable line of the list, and that line
// given to --preset renders from that file.
TEST_F (RendererPresetTest, EveryListedUserPresetIsOneLineThatRendersFromItsOwnFile)
{
    struct Row { juce::String stem, listed; float attack; };
    const auto a = [] (int count) { return juce::String::repeatedString ("a", count); };
    const Row table[] {
        { "My.Preset", "My.Preset", 7.0f },
        { "MyPreset", "MyPreset", 8.0f },
        { juce::String::fromUTF8 ("abc\xe2\x80\xae" "dcba"), "abc<U+202E>dcba", -3.0f },
        { "abcdcba", "abcdcba", -4.0f },
        { a (251), a (251), 5.0f },
        { a (238), a (238), 6.0f },
        { " Kick ", "<U+0020>Kick<U+0020>", 2.0f },
        { "Kick", "Kick", 3.0f },
        { "dots...", "dots...", 1.0f },
        { juce::String::fromUTF8 ("zero\xe2\x80\x8b" "width"), "zero<U+200B>width", -2.0f },
        { "two\nlines", "two<U+000A>lines", 4.0f },
        { "twolines", "twolines", -5.0f },
    };

    ASSERT_TRUE (presetFolder.createDirectory());
    juce::StringArray listed;
    for (const auto& row : table)
    {
        // In place: JUCE's replaceWithText writes a temporary file first, whose longer name
        // does not fit beside a name of 255 bytes.
        std::ofstream file (presetFolder.getChildFile (row.stem + ".xml").getFullPathName().toStdString(), std::ios::binary);
        file << "<PARAMETERS><PARAM id=\"attack\" value=\"" << row.attack << "\"/></PARAMETERS>";
        ASSERT_TRUE (file.flush().good()) << row.listed;
        listed.add (row.listed);
    }
    listed.sort (true);

    const auto list = runRenderer ({ "--list-presets" }, juce::ChildProcess::wantStdOut);
    EXPECT_EQ (list.exitCode, 0);
    EXPECT_EQ (list.output, listingOf (vantrel::getFactoryPresetNames(), listed));

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.listed);
        const auto expected = render ({ "--set", "attack=" + juce::String (row.attack) });
        ASSERT_GT (expected.getNumSamples(), 0);
        EXPECT_EQ (largestDifference (expected, render ({ "--preset", row.listed })), 0.0f);
    }
}

// The list says why it has no user presets, when that is not for want of any, on standard
// error with a failure, and so does a refused --preset. As a user, for whom permissions count
// even where the test runs as root.
TEST_F (RendererPresetTest, UserPresetsThatCannotBeListedSayWhyAndFail)
{
    const auto olderPresets = presetFolder.getParentDirectory().getSiblingFile ("version_1.0.0").getChildFile ("Presets");
    const auto chmod = [] (const juce::File& f, mode_t mode) { ASSERT_EQ (::chmod (f.getFullPathName().toRawUTF8(), mode), 0); };
    struct Row
    {
        const char* why;
        std::function<void()> lock, unlock;
        // What a user cannot read there, to see that permissions count; none where they do not matter.
        juce::File locked;
        const char* reason;
    };
    const Row table[] {
        { "no read", [&] { chmod (presetFolder, 0300); }, [&] { chmod (presetFolder, 0700); }, presetFolder,
          "the preset folder is not readable (permission denied)" },
        { "no search", [&] { chmod (presetFolder, 0600); }, [&] { chmod (presetFolder, 0700); }, presetFolder.getChildFile ("Room Kick.xml"),
          "the preset folder is not readable (permission denied)" },
        { "a file", [&] { ASSERT_TRUE (presetFolder.deleteRecursively() && presetFolder.replaceWithText ("x")); },
          [&] { presetFolder.deleteFile(); }, {}, "a file is in the place of the preset folder" },
        { "older unreadable", [&] { ASSERT_TRUE (olderPresets.getParentDirectory().createDirectory() && presetFolder.moveFileTo (olderPresets)); chmod (olderPresets, 0); },
          [&] { chmod (olderPresets, 0700); olderPresets.getParentDirectory().deleteRecursively(); }, olderPresets,
          "the presets of the older version could not be copied" },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.why);
        saveUserPreset ("Room Kick", roomKick);
        row.lock();
        auto launcher = withinAMinute;
        const auto asAUser = row.locked == juce::File() ? std::optional<juce::StringArray> (juce::StringArray())
                                                        : withPermissionsCounting (row.locked);
        if (asAUser)
            launcher.addArray (*asAUser);
        const auto run = [&launcher] (const juce::StringArray& arguments, int streams) { return runRenderer (arguments, streams, launcher); };
        const auto listOut = run ({ "--list-presets" }, juce::ChildProcess::wantStdOut);
        const auto listErr = run ({ "--list-presets" }, juce::ChildProcess::wantStdErr);
        const auto preset = run ({ "--preset", "Room Kick", pathOf ("in.wav"), pathOf ("out.wav") }, juce::ChildProcess::wantStdErr);
        row.unlock();
        if (! asAUser)
            GTEST_SKIP() << "this test runs as root, and setpriv could not drop CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH here";

        const auto why = "the user presets cannot be listed: " + juce::String (row.reason);
        EXPECT_EQ (listOut.exitCode, 1);
        EXPECT_EQ (listOut.output, listingOf (vantrel::getFactoryPresetNames(), { "(none)" }));
        EXPECT_EQ (listErr.output, "vantrel-render: " + why + "\n");
        EXPECT_EQ (preset.exitCode, 1);
        EXPECT_TRUE (preset.output.startsWith ("vantrel-render: unknown preset 'Room Kick'; ")) << preset.output;
        EXPECT_TRUE (preset.output.endsWith ("; user presets: (none); " + why + "\n")) << preset.output;
        EXPECT_FALSE (folder.getChildFile ("out.wav").exists());
    }
}

//==============================================================================
// Preset files a careless or hostile hand left in the preset folder, each alone there.

struct HostilePreset
{
    const char* testName;
    const char* fileName;
    std::function<void (const juce::File& file)> make;
    // Whether --list-presets shows it; one that is not shown is an unknown preset.
    bool listed;
    // What follows "cannot be read: " for a listed one.
    const char* reason;
    // Whether the renderer must meet file permissions as a user does, not as root.
    bool permissionsCount = false;
};

void PrintTo (const HostilePreset& preset, std::ostream* stream)
{
    *stream << preset.testName;
}


std::function<void (const juce::File&)> hostile (Hostile kind)
{
    return [kind] (const juce::File& file) { makeHostile (kind, file); };
}

void validPreset (const juce::File& file)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText ("<PARAMETERS/>"));
}

const HostilePreset hostilePresets[] {
    { "Nested100000Deep", "Deep.xml", hostile (Hostile::nested100000), true, "its file is damaged" },
    { "Nested20000Deep", "Deep.xml", hostile (Hostile::nested20000), true, "its file is damaged" },
    { "LinkToDevZero", "Zero.xml", hostile (Hostile::linkToDevZero), false, nullptr },
    { "FifoWithNoWriter", "Pipe.xml", hostile (Hostile::fifo), false, nullptr },
    { "Sparse3GB", "Huge.xml", hostile (Hostile::sparse3GB), true, "its file is larger than 1 MB" },
    { "DanglingLink", "Gone.xml", hostile (Hostile::danglingLink), false, nullptr },
    { "UpperCaseExtension", "Caps.XML", validPreset, false, nullptr },
    { "NoReadPermission", "Locked.xml", hostile (Hostile::noPermission), true, "its file is not readable (permission denied)", true },
};


class RendererHostilePresetTest : public RendererPresetTest,
                                  public ::testing::WithParamInterface<HostilePreset>
{
protected:
    void SetUp() override
    {
        RendererPresetTest::SetUp();
        ASSERT_FALSE (HasFatalFailure());
        GetParam().make (file);
    }

    const juce::File file = presetFolder.getChildFile (GetParam().fileName);
    const juce::String presetName = file.getFileNameWithoutExtension();
};

TEST_P (RendererHostilePresetTest, ListPresetsShowsItOnlyWhenItIsARegularFileEndingInDotXml)
{
    const auto run = runRenderer ({ "--list-presets" }, juce::ChildProcess::wantStdOut, withinAMinute);
    ASSERT_EQ (run.exitCode, 0) << run.output;
    const auto userNames = GetParam().listed ? juce::StringArray { presetName } : juce::StringArray { "(none)" };
    EXPECT_EQ (run.output, listingOf (vantrel::getFactoryPresetNames(), userNames));
}

TEST_P (RendererHostilePresetTest, PresetIsRefusedForItsReasonAndNothingIsWritten)
{
    auto launcher = withinAMinute;
    if (GetParam().permissionsCount)
    {
        const auto asAUser = withPermissionsCounting (file);
        if (! asAUser)
            GTEST_SKIP() << "this test runs as root, which reads a file whatever its mode, and setpriv "
                            "could not drop CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH here";
        launcher.addArray (*asAUser);
    }

    const auto before = snapshot (folder);
    const auto run = runRenderer ({ "--preset", presetName, pathOf ("in.wav"), pathOf ("out.wav") },
                                  juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr, launcher);

    EXPECT_EQ (run.exitCode, 1) << run.output;
    const auto quoted = "'" + presetName + "'";
    if (GetParam().listed)
    {
        EXPECT_EQ (run.output, "vantrel-render: the user preset " + quoted + " cannot be read: " + GetParam().reason + "\n");
    }
    else
    {
        EXPECT_TRUE (run.output.startsWith ("vantrel-render: unknown preset " + quoted + "; ")) << run.output;
        EXPECT_TRUE (run.output.endsWith ("; user presets: (none)\n")) << run.output;
        EXPECT_EQ (juce::StringArray::fromLines (run.output.trimEnd()).size(), 1) << run.output;
    }
    EXPECT_TRUE (snapshot (folder) == before) << "files changed";
}

std::string testNameOf (const ::testing::TestParamInfo<HostilePreset>& row)
{
    return row.param.testName;
}

INSTANTIATE_TEST_SUITE_P (HostileFiles, RendererHostilePresetTest, ::testing::ValuesIn (hostilePresets), testNameOf);

//==============================================================================
// What a render that succeeds must still tell: samples an integer format clipped, and
// an input that holds fewer frames than its header announces.

const char* const warningPrefix = "vantrel-render: warning: ";

int countAtFullScale (const DecodedFile& file)
{
    const auto fullScale = 1.0f - quantisationStep (file);
    int count = 0;
    for (int ch = 0; ch < file.samples.getNumChannels(); ++ch)
        for (int i = 0; i < file.samples.getNumSamples(); ++i)
            count += std::abs (file.samples.getSample (ch, i)) >= fullScale ? 1 : 0;
    return count;
}

int countBeyondFullScale (const juce::AudioBuffer<float>& samples)
{
    int count = 0;
    for (int ch = 0; ch < samples.getNumChannels(); ++ch)
        for (int i = 0; i < samples.getNumSamples(); ++i)
            count += std::abs (samples.getSample (ch, i)) > 1.0f ? 1 : 0;
    return count;
}

// As scripts/run.sh does it: the demo program writes the loop, the renderer shapes it.
TEST_F (RendererProgramTest, TheDemoLoopOfMakeRunRendersAtTheDefaultsWithoutClipping)
{
    const auto demo = runProgram (VANTREL_DEMO_LOOP_BINARY, { pathOf ("drum-loop.wav") }, juce::ChildProcess::wantStdErr);
    ASSERT_EQ (demo.exitCode, 0) << demo.output;

    const auto run = runRenderer ({ pathOf ("drum-loop.wav"), pathOf ("drum-loop-shaped.wav") }, juce::ChildProcess::wantStdErr);
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ (run.output, "");

    const auto shaped = readAudioFile (folder.getChildFile ("drum-loop-shaped.wav"));
    ASSERT_GT (shaped.samples.getNumSamples(), 0);
    EXPECT_FALSE (shaped.isFloat);
    EXPECT_EQ (countAtFullScale (shaped), 0);
}

class RendererClippingTest : public RendererProgramTest,
                             public ::testing::WithParamInterface<AudioShape>
{
};

// The count is checked against a render of the same samples into a float file, which
// keeps every sample beyond full scale.
TEST_P (RendererClippingTest, AnIntegerOutputThatClipsSaysHowManySamplesAndAFloatOneKeepsThem)
{
    const auto& shape = GetParam();
    const auto input = folder.getChildFile (juce::String ("in") + shape.extension);
    writeAudioFile (input, shape, makeMaterial (shape.numChannels, shape.sampleRate));
    const auto decoded = readAudioFile (input);
    writeAudioFile (folder.getChildFile ("in-float.wav"), { ".wav", shape.numChannels, shape.sampleRate, 32 }, decoded.samples);

    const juce::StringArray louder { "--set", "output=12" };
    auto floatArguments = louder;
    floatArguments.addArray ({ pathOf ("in-float.wav"), pathOf ("out-float.wav") });
    const auto floatRun = runRenderer (floatArguments, juce::ChildProcess::wantStdErr);
    ASSERT_EQ (floatRun.exitCode, 0) << floatRun.output;
    EXPECT_EQ (floatRun.output, "") << "a float file holds samples beyond full scale";
    const auto beyond = countBeyondFullScale (readAudioFile (folder.getChildFile ("out-float.wav")).samples);
    ASSERT_GT (beyond, 0) << "the settings should drive the material beyond full scale";

    auto arguments = louder;
    arguments.addArray ({ input.getFullPathName(), pathOf (juce::String ("out") + shape.extension) });
    const auto run = runRenderer (arguments, juce::ChildProcess::wantStdErr);
    ASSERT_EQ (run.exitCode, 0) << run.output;

    if (decoded.isFloat)
    {
        EXPECT_EQ (run.output, "");
        return;
    }
    EXPECT_TRUE (run.output.startsWith (warningPrefix)) << run.output;
    EXPECT_EQ (juce::StringArray::fromLines (run.output.trimEnd()).size(), 1) << run.output;
    EXPECT_TRUE (run.output.contains ("clipped " + juce::String (beyond) + " samples")) << run.output;
    EXPECT_TRUE (run.output.contains (juce::String (shape.bitsPerSample) + "-bit integers")) << run.output;
}

INSTANTIATE_TEST_SUITE_P (Formats, RendererClippingTest,
                          ::testing::Values (AudioShape { ".wav", 2, 44100.0, 16 },
                                             AudioShape { ".wav", 1, 22050.0, 8 },
                                             AudioShape { ".aiff", 2, 48000.0, 24 },
                                             AudioShape { ".flac", 1, 44100.0, 24 },
                                             AudioShape { ".wav", 2, 48000.0, 32 }));

struct CutShortInput
{
    const char* description;
    AudioShape shape;
    int framesKept;
    // Bytes of the next frame left after those, which make no whole frame.
    int extraBytes;
    // Whether a WAV's samples start on a page of memory, as some recorders align them.
    bool samplesOnAPage = false;
};

// Pads a WAV that JUCE wrote with a JUNK chunk before its samples, so that they start at
// byte 4096; readers skip chunks they do not know.
void moveSamplesToAPage (const juce::File& file)
{
    const auto bytes = bytesOf (file);
    const auto chunk = bytes.find ("data");
    ASSERT_NE (chunk, std::string::npos);

    // The RIFF size counts every byte after its own header.
    constexpr size_t page = 4096, chunkHeader = 8;
    const auto junkSize = page - chunkHeader - chunk - chunkHeader;
    juce::MemoryOutputStream padded;
    padded.write ("RIFF", 4);
    padded.writeInt ((int) (bytes.size() + junkSize));
    padded.write (bytes.data() + chunkHeader, chunk - chunkHeader);
    padded.write ("JUNK", 4);
    padded.writeInt ((int) junkSize);
    padded.writeRepeatedByte (0, junkSize);
    padded.write (bytes.data() + chunk, bytes.size() - chunk);
    ASSERT_TRUE (file.replaceWithData (padded.getData(), padded.getDataSize()));
}

// Cuts a file JUCE wrote after `framesKept` frames and `extraBytes` bytes of its sample
// data, with the header still announcing every frame. JUCE writes the samples last.
void cutShort (const juce::File& file, const CutShortInput& cut)
{
    const auto isWav = juce::String (cut.shape.extension) == ".wav";
    const auto chunk = bytesOf (file).find (isWav ? "data" : "SSND");
    ASSERT_NE (chunk, std::string::npos);

    // A WAV's samples follow the chunk's id and size; an AIFF's also its offset and block size.
    const auto samplesStart = chunk + (isWav ? 8u : 16u);
    const auto bytesPerFrame = cut.shape.numChannels * cut.shape.bitsPerSample / 8;
    std::filesystem::resize_file (file.getFullPathName().toStdString(),
                                  samplesStart + (size_t) (cut.framesKept * bytesPerFrame + cut.extraBytes));
}

TEST_F (RendererProgramTest, AnInputCutShortIsRenderedAsFarAsItGoesWithAWarningOfHowMuchWasRead)
{
    const std::vector<CutShortInput> cases {
        { "stereo 16-bit WAV", { ".wav", 2, 44100.0, 16 }, 1000, 0 },
        { "mono 24-bit WAV cut inside a frame", { ".wav", 1, 48000.0, 24 }, 4321, 2 },
        { "stereo 32-bit float WAV", { ".wav", 2, 44100.0, 32 }, 777, 5 },
        { "stereo 24-bit AIFF", { ".aiff", 2, 44100.0, 24 }, 1000, 5 },
        { "WAV with no sample data", { ".wav", 2, 44100.0, 16 }, 0, 0 },
        { "WAV with its samples on a page, cut inside them", { ".wav", 2, 44100.0, 16 }, 1000, 0, true },
        { "WAV with its samples on a page, cut before them", { ".wav", 2, 44100.0, 16 }, 0, 0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
        const auto input = folder.getChildFile (juce::String ("in") + c.shape.extension);
        const auto whole = folder.getChildFile (juce::String ("whole") + c.shape.extension);
        const auto output = folder.getChildFile (juce::String ("out") + c.shape.extension);
        const auto material = makeMaterial (c.shape.numChannels, c.shape.sampleRate);
        writeAudioFile (input, c.shape, material);
        if (c.samplesOnAPage)
            moveSamplesToAPage (input);

        ASSERT_EQ (runRenderer ({ input.getFullPathName(), whole.getFullPathName() }, 0).exitCode, 0);
        cutShort (input, c);
        const auto run = runRenderer ({ input.getFullPathName(), output.getFullPathName() }, juce::ChildProcess::wantStdErr);

        ASSERT_EQ (run.exitCode, 0) << run.output;
        EXPECT_TRUE (run.output.startsWith (warningPrefix)) << run.output;
        EXPECT_EQ (juce::StringArray::fromLines (run.output.trimEnd()).size(), 1) << run.output;
        const auto readOfAnnounced = "read " + juce::String (c.framesKept) + " of the " + juce::String (material.getNumSamples()) + " frames";
        EXPECT_TRUE (run.output.contains (readOfAnnounced)) << run.output << "\nlacks: " << readOfAnnounced;

        const auto rendered = readAudioFile (output);
        ASSERT_EQ (rendered.numChannels, c.shape.numChannels);
        auto wholeRender = readAudioFile (whole).samples;
        const juce::AudioBuffer<float> wholeStart (wholeRender.getArrayOfWritePointers(), wholeRender.getNumChannels(), c.framesKept);
        EXPECT_EQ (largestDifference (rendered.samples, wholeStart), 0.0f) << "the frames read, rendered, and nothing after them";
    }
}
} // namespace
