#include "tools/common/DrumLoop.h"
#include "tools/render/AudioFiles.h"

#include <iostream>

// Writes the synthesised drum loop that `make run` renders, as a 24-bit stereo WAV.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr double lengthSeconds = 8.0;
constexpr int bitsPerSample = 24;
// The default settings raise the loop's peaks by nearly 8 dB, and its render to 24 bits
// clips whatever goes beyond full scale.
constexpr float peakDecibels = -12.0f;

juce::Result writeDemoLoop (const juce::File& target)
{
    juce::WavAudioFormat wav;
    if (! wav.canHandleFile (target))
        return juce::Result::fail ("OUT must be a .wav file: " + target.getFullPathName());

    const auto loop = vantrel::makeDrumLoop (sampleRate, lengthSeconds, juce::Decibels::decibelsToGain (peakDecibels));
    vantrel::render::PendingOutputFile output (target);
    auto result = output.open (wav, sampleRate, loop.getNumChannels(), bitsPerSample, {});
    if (result.wasOk() && ! output.getWriter().writeFromAudioSampleBuffer (loop, 0, loop.getNumSamples()))
        result = juce::Result::fail ("cannot write OUT (is the disk full?): " + target.getFullPathName());

    return result.wasOk() ? output.commit (loop.getNumSamples()) : result;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "Usage: vantrel-demo-loop OUT.wav" << std::endl;
        return 2;
    }

    const auto target = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    const auto result = writeDemoLoop (target);
    if (result.failed())
    {
        std::cerr << "vantrel-demo-loop: " << result.getErrorMessage() << std::endl;
        return 1;
    }
    return 0;
}
