#include "support/ShaperHarness.h"

#include "DrumLoop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>

// ns per frame of the engine, for each instruction set, against the plain
// per-sample transcription of the algorithm on the same signal and settings.
// Every case runs in several rounds that alternate baseline and engine.
namespace vantrel::testing
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int rounds = 5;

struct BenchCase
{
    const char* name;
    int channels;
    int blockSize;
    Automation automation;
};

std::vector<BenchCase> benchCases()
{
    const auto defaults = defaultPlainValues();
    return {
        { "defaults", 2, 512, constantly (defaults) },
        { "punch_clip_off", 2, 512, constantly (withValues (defaults, { { punchIndex, 0.0f }, { clipIndex, 0.0f } })) },
        { "mono", 1, 512, constantly (defaults) },
        { "blocks_64", 2, 64, constantly (defaults) },
        { "ramping", 2, 512, [defaults] (int block)
          {
              // A new target every block: every smoother ramps all the time.
              const auto phase = (float) (block % 2);
              return withValues (defaults, { { attackIndex, -12.0f + 24.0f * phase }, { sustainIndex, 12.0f - 24.0f * phase },
                                             { sensitivityIndex, 100.0f * phase }, { punchIndex, 10.0f + 80.0f * phase },
                                             { clipIndex, 90.0f - 80.0f * phase }, { mixIndex, 50.0f + 50.0f * phase },
                                             { outputIndex, -6.0f + 6.0f * phase } });
          } },
    };
}

const juce::AudioBuffer<float>& signalFor (int channels)
{
    static const auto stereo = makeDrumLoop (sampleRate, 1.0);
    static const auto mono = [] { juce::AudioBuffer<float> m (1, stereo.getNumSamples()); m.copyFrom (0, 0, stereo, 0, 0, stereo.getNumSamples()); return m; }();
    return channels == 1 ? mono : stereo;
}

void setFrameCounters (benchmark::State& state, int frames)
{
    state.SetItemsProcessed ((int64_t) state.iterations() * frames);
}

// Times `process` over the signal in blocks, in place in a buffer allocated once,
// so that only the processing is measured.
template <typename Prepare, typename Process>
void timeBlocks (benchmark::State& state, const BenchCase& c, Prepare&& prepare, Process&& process)
{
    const auto& signal = signalFor (c.channels);
    juce::AudioBuffer<float> buffer (signal.getNumChannels(), signal.getNumSamples());
    std::array<float*, 2> channels {};

    for (auto _ : state)
    {
        buffer.makeCopyOf (signal, true);
        prepare();

        int block = 0;
        for (int start = 0; start < buffer.getNumSamples(); start += c.blockSize, ++block)
        {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                channels[(size_t) ch] = buffer.getWritePointer (ch, start);
            process (channels.data(), buffer.getNumChannels(), std::min (c.blockSize, buffer.getNumSamples() - start), block);
        }
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    setFrameCounters (state, signal.getNumSamples());
}

void runTranscription (benchmark::State& state, const BenchCase& c)
{
    reference::ScalarTransientShaper<float> shaper;
    timeBlocks (state, c, [&] { shaper.prepare (sampleRate, c.automation (0)); },
                [&] (float* const* channels, int numChannels, int n, int block)
                { shaper.process (channels, numChannels, n, c.automation (block)); });
}

void runEngine (benchmark::State& state, const BenchCase& c, TransientShaper::InstructionSet set)
{
    TransientShaper shaper;
    shaper.useInstructionSet (set);
    timeBlocks (state, c, [&] { shaper.prepare (sampleRate, c.blockSize, makeShaperTargets (c.automation (0))); },
                [&] (float* const* channels, int numChannels, int n, int block)
                { shaper.process (channels, numChannels, n, makeShaperTargets (c.automation (block))); });
}

const char* nameOf (TransientShaper::InstructionSet set)
{
    return set == TransientShaper::InstructionSet::avx2 ? "avx2" : "sse2";
}

double median (std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

// Collects the time per frame of every round and prints, per case, the median
// time and the median of the per-round ratios: baseline and engine of one round
// ran next to each other, so a noisy moment affects both.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
            perRound[run.run_name.function_name].push_back (1e9 / run.counters.at ("items_per_second").value);
    }

    void printRatios() const
    {
        std::printf ("\n%-16s %14s %12s %12s %12s %12s\n", "case", "baseline ns/f", "sse2 ns/f", "avx2 ns/f", "sse2 ratio", "avx2 ratio");
        for (const auto& c : benchCases())
        {
            const auto baseline = times (std::string ("transcription/") + c.name);
            const auto sse2 = times (std::string ("engine_sse2/") + c.name);
            const auto avx2 = times (std::string ("engine_avx2/") + c.name);
            std::printf ("%-16s %14.2f %12.2f %12.2f %11.1fx %11.1fx\n", c.name, median (baseline), median (sse2), median (avx2),
                         medianRatio (baseline, sse2), medianRatio (baseline, avx2));
        }
    }

private:
    std::vector<double> times (const std::string& name) const
    {
        const auto found = perRound.find (name);
        return found != perRound.end() ? found->second : std::vector<double> {};
    }

    static double medianRatio (const std::vector<double>& baseline, const std::vector<double>& engine)
    {
        std::vector<double> ratios;
        for (size_t round = 0; round < std::min (baseline.size(), engine.size()); ++round)
            ratios.push_back (baseline[round] / engine[round]);
        return median (ratios);
    }

    std::map<std::string, std::vector<double>> perRound;
};
} // namespace
} // namespace vantrel::testing

int main (int argc, char** argv)
{
    using namespace vantrel::testing;
    using Set = vantrel::TransientShaper::InstructionSet;

    for (int round = 0; round < rounds; ++round)
        for (const auto& c : benchCases())
        {
            benchmark::RegisterBenchmark ((std::string ("transcription/") + c.name).c_str(),
                                          [c] (benchmark::State& s) { runTranscription (s, c); })->Unit (benchmark::kMillisecond);
            for (const auto set : { Set::baseline, Set::avx2 })
                if (vantrel::TransientShaper::isAvailable (set))
                    benchmark::RegisterBenchmark ((std::string ("engine_") + nameOf (set) + "/" + c.name).c_str(),
                                                  [c, set] (benchmark::State& s) { runEngine (s, c, set); })->Unit (benchmark::kMillisecond);
        }

    benchmark::Initialize (&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
