#include "RoundReporter.h"
#include "support/RoundMedians.h"

#include "engine/PluginProcessor.h"
#include "DrumLoop.h"

#include <benchmark/benchmark.h>

#include <map>

// The audio thread's cost of the level-matched compare: ns per stereo frame of the processor
// at the defaults in Standard, on the drum loop at 48 kHz in blocks of 512, with no editor
// (the signal path as it was before Compare: nothing measured), with an editor shown and
// Compare off (the loudness measured), and with Compare on. The three alternate round by round.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int rounds = 7;

enum class Monitoring { noEditor, measured, compared };
constexpr std::pair<Monitoring, const char*> contenders[] {
    { Monitoring::noEditor, "processor/no_editor" }, { Monitoring::measured, "processor/editor_compare_off" },
    { Monitoring::compared, "processor/editor_compare_on" } };

void runProcessor (benchmark::State& state, Monitoring monitoring)
{
    static const auto loop = vantrel::makeDrumLoop (sampleRate, 1.0);
    VantrelAudioProcessor processor;
    processor.setEditorShown (monitoring != Monitoring::noEditor);
    processor.setCompared (monitoring == Monitoring::compared);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, loop.getNumSamples());
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        state.PauseTiming();
        buffer.makeCopyOf (loop, true);
        state.ResumeTiming();
        for (int start = 0; start + blockSize <= buffer.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, blockSize);
            processor.processBlock (block, midi);
        }
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * (loop.getNumSamples() / blockSize * blockSize));
}

void printTable (const vantrel::testing::RoundReporter& reporter)
{
    using vantrel::testing::median;
    using vantrel::testing::medianRatio;
    if (! reporter.roundsAreWhole())
        return;
    const auto base = reporter.times (contenders[0].second);
    std::printf ("\n%-32s %12s %14s\n", "standard, defaults", "ns/frame", "vs no editor");
    for (const auto& [monitoring, name] : contenders)
        std::printf ("%-32s %12.2f %13.2fx\n", name, median (reporter.times (name)), medianRatio (reporter.times (name), base));
}
} // namespace

int main (int argc, char** argv)
{
    for (int round = 0; round < rounds; ++round)
        for (const auto& [monitoring, name] : contenders)
            benchmark::RegisterBenchmark (name, [m = monitoring] (benchmark::State& s) { runProcessor (s, m); })
                ->Unit (benchmark::kMillisecond);

    benchmark::Initialize (&argc, argv);
    vantrel::testing::RoundReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    printTable (reporter);
    benchmark::Shutdown();
    return 0;
}
