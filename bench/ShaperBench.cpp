#include "RoundReporter.h"
#include "support/RoundMedians.h"
#include "support/ShaperHarness.h"

#include "DrumLoop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>

// ns per frame of the engine, for each instruction set, against the plain
// per-sample transcription of the algorithm on the same signal and settings; and for
// the stereo cases marked, the engine in HQ against the engine in Standard, both on the
// fastest instruction set here; and each way of shaping a pair against Dual's, the
// defaults. Every case runs in several rounds that alternate them.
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
    bool timedInHq = false;
    bool anotherStereo = false; // timed beside the defaults, which are Dual
};

std::vector<BenchCase> benchCases()
{
    const auto defaults = defaultPlainValues();
    return {
        { "defaults", 2, 512, constantly (defaults), true },
        { "punch_clip_off", 2, 512, constantly (withValues (defaults, { { punchIndex, 0.0f }, { clipIndex, 0.0f } })), true },
        { "mono", 1, 512, constantly (defaults) },
        { "blocks_64", 2, 64, constantly (defaults), true },
        { "ramping", 2, 512, [defaults] (int block)
          {
              // A new target every block: every smoother ramps all the time.
              const auto phase = (float) (block % 2);
              return withValues (defaults, { { attackIndex, -12.0f + 24.0f * phase }, { sustainIndex, 12.0f - 24.0f * phase },
                                             { sensitivityIndex, 100.0f * phase }, { punchIndex, 10.0f + 80.0f * phase },
                                             { clipIndex, 90.0f - 80.0f * phase }, { mixIndex, 50.0f + 50.0f * phase },
                                             { outputIndex, -6.0f + 6.0f * phase } });
          }, true },
        { "linked", 2, 512, constantly (withValues (defaults, { { stereoIndex, (float) Stereo::linked } })), false, true },
        { "mid", 2, 512, constantly (withValues (defaults, { { stereoIndex, (float) Stereo::mid } })), false, true },
        { "side", 2, 512, constantly (withValues (defaults, { { stereoIndex, (float) Stereo::side } })), false, true },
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
        // Out of the timing: preparing the oversampled path designs its filters.
        state.PauseTiming();
        buffer.makeCopyOf (signal, true);
        prepare();
        state.ResumeTiming();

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

ShaperTargets targetsFor (const BenchCase& c, int block, Oversampling oversampling)
{
    auto targets = makeShaperTargets (c.automation (block));
    targets.oversampling = oversampling;
    return targets;
}

void runEngine (benchmark::State& state, const BenchCase& c, TransientShaper::InstructionSet set, Oversampling oversampling)
{
    TransientShaper shaper;
    shaper.useInstructionSet (set);
    timeBlocks (state, c, [&] { shaper.prepare (sampleRate, c.blockSize, targetsFor (c, 0, oversampling)); },
                [&] (float* const* channels, int numChannels, int n, int block)
                { shaper.process (channels, numChannels, n, targetsFor (c, block, oversampling)); });
}

const char* nameOf (TransientShaper::InstructionSet set)
{
    return set == TransientShaper::InstructionSet::avx2 ? "avx2" : "sse2";
}

TransientShaper::InstructionSet fastestSet()
{
    using Set = TransientShaper::InstructionSet;
    return TransientShaper::isAvailable (Set::avx2) ? Set::avx2 : Set::baseline;
}

std::string engineName (TransientShaper::InstructionSet set, Oversampling oversampling, const BenchCase& c)
{
    const auto* quality = oversampling == Oversampling::hq ? "_hq/" : oversampling == Oversampling::max ? "_max/" : "/";
    return std::string ("engine_") + nameOf (set) + quality + c.name;
}

constexpr Oversampling oversampledQualities[] { Oversampling::hq, Oversampling::max };

// Collects the time per frame of every round and prints, per case, the median
// time and the median of the per-round ratios: baseline and engine of one round
// ran next to each other, so a noisy moment affects both.
class RatioReporter : public RoundReporter
{
public:
    // False, with the reason, when the runs are not whole rounds: each round is every
    // contender of a case once, so a ratio pairs runs that ran side by side.
    bool printRatios() const
    {
        if (! roundsAreWhole())
            return false;
        std::vector<BenchCase> measured;
        for (const auto& c : benchCases())
        {
            const auto counts = roundCounts (c);
            if (std::all_of (counts.begin(), counts.end(), [] (size_t n) { return n == 0; }))
                continue;
            if (! std::all_of (counts.begin(), counts.end(), [] (size_t n) { return n == (size_t) rounds; }))
            {
                std::fprintf (stderr, "the filter leaves case %s without whole rounds of all its contenders, so no ratio\n", c.name);
                return false;
            }
            measured.push_back (c);
        }
        if (measured.empty())
        {
            std::fprintf (stderr, "the filter leaves no case to measure\n");
            return false;
        }

        std::printf ("\nbaseline: the plain per-sample transcription of the algorithm that the tests check the engine\n"
                     "against, slow on purpose; a ratio is how much faster the engine is than it, not than another plug-in\n");
        std::printf ("%-16s %14s %12s %12s %12s %12s\n", "case", "baseline ns/f", "sse2 ns/f", "avx2 ns/f", "sse2 ratio", "avx2 ratio");
        for (const auto& c : measured)
        {
            const auto baseline = times (std::string ("transcription/") + c.name);
            const auto sse2 = times (engineName (Set::baseline, Oversampling::none, c));
            const auto avx2 = times (engineName (Set::avx2, Oversampling::none, c));
            std::printf ("%-16s %14.2f %12.2f %12.2f %11.1fx %11.1fx\n", c.name, median (baseline), median (sse2), median (avx2),
                         medianRatio (baseline, sse2), medianRatio (baseline, avx2));
        }
        printHqRatios (measured);
        printStereoRatios (measured);
        return true;
    }

private:
    using Set = TransientShaper::InstructionSet;

    // How many rounds each contender the case has on this CPU ran in.
    std::vector<size_t> roundCounts (const BenchCase& c) const
    {
        std::vector<size_t> counts { times (std::string ("transcription/") + c.name).size() };
        for (const auto set : { Set::baseline, Set::avx2 })
            if (TransientShaper::isAvailable (set))
                counts.push_back (times (engineName (set, Oversampling::none, c)).size());
        if (c.timedInHq)
            for (const auto quality : oversampledQualities)
                counts.push_back (times (engineName (fastestSet(), quality, c)).size());
        return counts;
    }

    // HQ's and Max's costs beside Standard's, per stereo frame at the host's rate.
    void printHqRatios (const std::vector<BenchCase>& measured) const
    {
        std::printf ("\n%-16s %14s %12s %12s %12s %12s   (%s)\n", "case", "standard ns/f", "hq ns/f", "hq/standard", "max ns/f",
                     "max/standard", nameOf (fastestSet()));
        for (const auto& c : measured)
            if (c.timedInHq)
            {
                const auto standard = times (engineName (fastestSet(), Oversampling::none, c));
                const auto hq = times (engineName (fastestSet(), Oversampling::hq, c));
                const auto max = times (engineName (fastestSet(), Oversampling::max, c));
                std::printf ("%-16s %14.2f %12.2f %11.1fx %12.2f %11.1fx\n", c.name, median (standard), median (hq),
                             medianRatio (hq, standard), median (max), medianRatio (max, standard));
            }
    }

    // Each other way of shaping a pair beside Dual's, the defaults, at Standard.
    void printStereoRatios (const std::vector<BenchCase>& measured) const
    {
        const auto defaults = benchCases().front();
        if (times (engineName (fastestSet(), Oversampling::none, defaults)).empty())
            return;
        std::printf ("\n%-16s %12s %12s %12s %12s\n", "stereo", "sse2 ns/f", "sse2/dual", "avx2 ns/f", "avx2/dual");
        for (const auto& c : measured)
            if (c.anotherStereo)
            {
                const auto sse2 = times (engineName (Set::baseline, Oversampling::none, c));
                const auto avx2 = times (engineName (Set::avx2, Oversampling::none, c));
                std::printf ("%-16s %12.2f %11.2fx %12.2f %11.2fx\n", c.name, median (sse2),
                             medianRatio (sse2, times (engineName (Set::baseline, Oversampling::none, defaults))), median (avx2),
                             medianRatio (avx2, times (engineName (Set::avx2, Oversampling::none, defaults))));
            }
    }

};
void registerEngine (const BenchCase& c, TransientShaper::InstructionSet set, Oversampling oversampling)
{
    benchmark::RegisterBenchmark (engineName (set, oversampling, c).c_str(),
                                  [c, set, oversampling] (benchmark::State& s) { runEngine (s, c, set, oversampling); })
        ->Unit (benchmark::kMillisecond);
}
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
                    registerEngine (c, set, vantrel::Oversampling::none);
            if (c.timedInHq)
                for (const auto quality : oversampledQualities)
                    registerEngine (c, fastestSet(), quality);
        }

    benchmark::Initialize (&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    const auto whole = reporter.printRatios();
    benchmark::Shutdown();
    return whole ? 0 : 1;
}
