#include "tools/standalone/FilePlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
// Noise that no resampler or misplaced FIFO index reproduces by chance, in float so that
// a file read back is the buffer written.
juce::AudioBuffer<float> makeNoise (int numFrames)
{
    juce::Random random (7);
    juce::AudioBuffer<float> noise (2, numFrames);
    for (int ch = 0; ch < 2; ++ch)
        for (int k = 0; k < numFrames; ++k)
            noise.setSample (ch, k, random.nextFloat() - 0.5f);
    return noise;
}

juce::File writeFloatWav (const juce::AudioBuffer<float>& audio, double rate)
{
    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("noise.wav");
    file.deleteFile();
    const std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (new juce::FileOutputStream (file), rate, 2, 32, {}, 0));
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    return file;
}

// What the audio callback hears of the file, in blocks of 256, until the player stops
// itself or `maxFrames` of the file have played; silence from a reader behind is left out.
juce::AudioBuffer<float> drain (vantrel::FilePlayer& player, int maxFrames)
{
    juce::AudioBuffer<float> heard (2, maxFrames), block (2, 256);
    int frames = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    while (player.isPlaying() && frames < maxFrames && std::chrono::steady_clock::now() < deadline)
    {
        const auto given = player.readNextBlock (block.getArrayOfWritePointers(), 2, std::min (256, maxFrames - frames));
        for (int ch = 0; ch < 2; ++ch)
            heard.copyFrom (ch, frames, block, ch, 0, given);
        frames += given;
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }
    heard.setSize (2, frames, true);
    return heard;
}

bool equalFrames (const juce::AudioBuffer<float>& a, int fromA, const juce::AudioBuffer<float>& b, int fromB, int numFrames)
{
    for (int ch = 0; ch < 2; ++ch)
        for (int k = 0; k < numFrames; ++k)
            if (a.getSample (ch, fromA + k) != b.getSample (ch, fromB + k))
                return false;
    return true;
}

constexpr int fileFrames = 24000;

TEST (FilePlayer, AtTheFilesRateItPlaysEveryFrameFromTheSeekToTheEndThenStopsAtTheStart)
{
    const auto noise = makeNoise (fileFrames);
    vantrel::FilePlayer player;
    ASSERT_TRUE (player.open (writeFloatWav (noise, 48000.0)).wasOk());
    player.setDeviceRate (48000.0);
    player.setLooping (false);
    player.seek (0.125);
    player.setPlaying (true);

    const auto heard = drain (player, 2 * fileFrames);

    ASSERT_EQ (heard.getNumSamples(), fileFrames - 6000);
    EXPECT_TRUE (equalFrames (heard, 0, noise, 6000, fileFrames - 6000));
    EXPECT_FALSE (player.isPlaying());
    EXPECT_EQ (player.getPositionSeconds(), 0.0);
}

TEST (FilePlayer, LoopingGoesOnFromTheStartWithoutAGap)
{
    const auto noise = makeNoise (fileFrames);
    vantrel::FilePlayer player;
    ASSERT_TRUE (player.open (writeFloatWav (noise, 48000.0)).wasOk());
    player.setDeviceRate (48000.0);
    player.seek (0.25);
    player.setPlaying (true);

    const auto heard = drain (player, fileFrames + 6000);

    ASSERT_EQ (heard.getNumSamples(), fileFrames + 6000);
    EXPECT_TRUE (equalFrames (heard, 0, noise, 12000, 12000));
    EXPECT_TRUE (equalFrames (heard, 12000, noise, 0, fileFrames - 6000));
    EXPECT_TRUE (player.isPlaying());
    EXPECT_NEAR (player.getPositionSeconds(), 0.375, 1.0 / 48000.0);
}

// At another device rate the file lasts as long in seconds: as many more frames as the
// rates differ, to the frame.
TEST (FilePlayer, AtAnotherDeviceRateTheFileLastsAsLongInSeconds)
{
    struct Row { double fileRate, deviceRate; };
    for (const auto row : { Row { 44100.0, 48000.0 }, Row { 96000.0, 44100.0 } })
    {
        vantrel::FilePlayer player;
        ASSERT_TRUE (player.open (writeFloatWav (makeNoise (fileFrames), row.fileRate)).wasOk());
        player.setDeviceRate (row.deviceRate);
        player.setLooping (false);
        player.setPlaying (true);

        const auto heard = drain (player, 4 * fileFrames);

        const auto expected = fileFrames * row.deviceRate / row.fileRate;
        EXPECT_NEAR (heard.getNumSamples(), expected, 1.0) << row.fileRate << " Hz at " << row.deviceRate << " Hz";
        EXPECT_FALSE (player.isPlaying());
    }
}

TEST (FilePlayer, AFileThatCannotBePlayedIsRefusedInOneLineAndTheCurrentOneKept)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto good = writeFloatWav (makeNoise (fileFrames), 48000.0);
    const auto text = home.getChildFile ("notes.wav");
    text.replaceWithText ("not audio");

    struct Row { juce::File file; const char* reason; };
    const Row table[] { { home.getChildFile ("missing.wav"), "it does not exist" },
                        { juce::File ("/dev/zero"), "it is not a regular file" },
                        { text, "it is not a WAV, AIFF or FLAC file that can be decoded" } };

    vantrel::FilePlayer player;
    ASSERT_TRUE (player.open (good).wasOk());
    for (const auto& row : table)
    {
        const auto result = player.open (row.file);
        EXPECT_EQ (result.getErrorMessage(), "Cannot play " + row.file.getFullPathName() + ": " + row.reason);
        EXPECT_EQ (player.getFile(), good);
    }
}
} // namespace
