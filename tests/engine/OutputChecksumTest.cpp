#include "support/BufferDifference.h"
#include "support/ShaperHarness.h"

#include "engine/PluginProcessor.h"
#include "DrumLoop.h"

#include <gtest/gtest.h>

#include <cstring>

// The output of every factory preset and of the defaults, to the bit, against checksums
// stored when it was last meant to change: a change of the code's shape must not move it.
namespace vantrel::testing
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// FNV-1a over the bit patterns of the samples, channel after channel.
std::uint64_t checksumOf (const juce::AudioBuffer<float>& buffer)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
        {
            std::uint32_t bits = 0;
            const auto sample = buffer.getSample (ch, n);
            std::memcpy (&bits, &sample, sizeof bits);
            for (int byte = 0; byte < 4; ++byte)
            {
                hash ^= (bits >> (8 * byte)) & 0xffu;
                hash *= 1099511628211ull;
            }
        }
    return hash;
}

const juce::AudioBuffer<float>& drumLoop()
{
    static const auto loop = makeDrumLoop (sampleRate, 2.0, 0.5f);
    return loop;
}

struct Render
{
    juce::AudioBuffer<float> output;
    Plain settings;
};

Render render (const juce::String& preset, TransientShaper::InstructionSet set)
{
    VantrelAudioProcessor processor;
    if (preset.isNotEmpty())
        processor.applyFactoryPreset (preset);
    processor.getShaper().useInstructionSet (set);
    processor.prepareToPlay (sampleRate, blockSize);
    juce::MidiBuffer midi;
    auto output = runBlocks<float> (drumLoop(), blockSize, [&] (float* const* channels, int numChannels, int n, int)
    {
        juce::AudioBuffer<float> view (channels, numChannels, n);
        processor.processBlock (view, midi);
    });
    return { std::move (output), processor.getPlainValues().read() };
}

// A new checksum alone does not say whether the change is rounding or sound: how far the
// output now lies from the plain transcription, which it follows within rounding, does.
std::string againstTheTranscription (const Render& rendered)
{
    const auto transcription = runReference<float> (drumLoop(), sampleRate, blockSize, constantly (rendered.settings));
    return "against the plain transcription, " + describeDifference (rendered.output, transcription, 1e-5f);
}

TEST (OutputChecksum, EveryFactoryPresetAndTheDefaultsSoundAsTheyDidToTheBit)
{
    // The instruction sets round differently, each the same on every machine that has it.
    struct Row { const char* preset; std::uint64_t baseline, avx2; };
    const Row table[] {
        { "", 13765069750023508812ull, 8684040779659318407ull },
        { "Punchy Kicks", 17967766673766597968ull, 1390989670106631701ull },
        { "Snare Snap", 10420081164407236986ull, 14675487623822175413ull },
        { "Loop Tightener", 5312932372695076500ull, 6955593699530976610ull },
        { "Bass Knock", 16638127373044841995ull, 6276429742308313985ull },
        { "Smooth Rooms", 2620904564589003490ull, 14990538281652874038ull },
        { "Aggro Parallel", 1262485374813444150ull, 4007757163527318783ull },
        { "Tame Pokey", 15005942651036617666ull, 3817833912939060801ull },
        { "Guitar Push", 10867034187579389942ull, 4939517291951318199ull },
    };

    using Set = TransientShaper::InstructionSet;
    for (const auto set : { Set::baseline, Set::avx2 })
    {
        if (! TransientShaper::isAvailable (set))
            continue;
        for (const auto& row : table)
        {
            const auto rendered = render (row.preset, set);
            EXPECT_EQ (checksumOf (rendered.output), set == Set::baseline ? row.baseline : row.avx2)
                << (row.preset[0] == 0 ? "the defaults" : row.preset) << ", instruction set " << (int) set << "; "
                << againstTheTranscription (rendered);
        }
    }
}
} // namespace
} // namespace vantrel::testing
