/*
 * Plays one drum loop through TransientShaper and through reference versions of its algorithm, and
 * puts a bound on the largest difference between samples. A table of scenarios supplies the block
 * size and the parameter values for each block, and is crossed with the instruction sets this CPU
 * offers to make the test cases. A last test leaves the references out and compares the
 * instruction sets with each other.
 */
#include "support/ShaperHarness.h"

#include "DrumLoop.h"

#include <gtest/gtest.h>

// The engine against the sample-by-sample transcription of the algorithm in float
// (which it must match up to its exp10 and tanh approximations) and against the
// same algorithm in double precision, over a table of settings and automation.
namespace vantrel::testing
{
namespace
{
constexpr double sampleRate = 48000.0;

// The automation is asked for values by block number, not by time, so changing a block size also
// moves the moments at which the parameters change.
struct Scenario
{
    const char* name;
    int blockSize;
    Automation automation;
};

std::vector<Scenario> scenarios()
{
    std::vector<Scenario> table;
    const auto defaults = defaultPlainValues();

    // Indexed by mode, then focus, in the order of the parameter values 0 to 2. The names end up
    // in test names, so they must be unique and hold no spaces.
    const char* modeFocusNames[3][3] { { "TightLow", "TightFull", "TightHigh" },
                                       { "PunchLow", "PunchFull", "PunchHigh" },
                                       { "SmoothLow", "SmoothFull", "SmoothHigh" } };
    for (int mode = 0; mode < 3; ++mode)
        for (int focus = 0; focus < 3; ++focus)
            table.push_back ({ modeFocusNames[mode][focus], 512,
                               constantly (withValues (defaults, { { modeIndex, (float) mode }, { focusIndex, (float) focus },
                                                                   { attackIndex, 9.0f }, { sustainIndex, -6.0f } })) });

    table.push_back ({ "PunchAndClipOff", 512, constantly (withValues (defaults, { { punchIndex, 0.0f }, { clipIndex, 0.0f } })) });
    table.push_back ({ "PunchOnlyFull", 480, constantly (withValues (defaults, { { punchIndex, 100.0f }, { clipIndex, 0.0f } })) });
    table.push_back ({ "ClipOnlyFull", 480, constantly (withValues (defaults, { { punchIndex, 0.0f }, { clipIndex, 100.0f },
                                                                              { outputIndex, 12.0f } })) });
    table.push_back ({ "ExtremeGains", 256, constantly (withValues (defaults, { { attackIndex, 12.0f }, { sustainIndex, -12.0f },
                                                                              { sensitivityIndex, 100.0f } })) });

    table.push_back ({ "MixRamps", 333, [defaults] (int block)
    {
        // At 333 samples a block, the mix drops to dry at sample 1665 and goes to 55 at sample
        // 13320.
        const float mix = block < 5 ? 100.0f : block < 40 ? 0.0f : 55.0f;
        return withValues (defaults, { { mixIndex, mix } });
    } });

    table.push_back ({ "PowerOffAndOn", 256, [defaults] (int block)
    {
        // Off from block 10 to block 59, which is from sample 2560 up to 15359, so both the switch
        // off and the return are compared.
        return withValues (defaults, { { powerIndex, block >= 10 && block < 60 ? 0.0f : 1.0f } });
    } });

    table.push_back ({ "ParameterJumpsEveryFewBlocks", 160, [defaults] (int block)
    {
        // The phase moves on every 7 blocks and repeats after 28, while mode changes every 11
        // blocks and focus every 13, so the changes keep falling together in new ways. At block
        // 30, for instance, phase is 0, mode 2 and focus 2.
        const auto phase = (block / 7) % 4;
        return withValues (defaults, { { attackIndex, phase == 1 ? -12.0f : 12.0f },
                                       { sustainIndex, phase == 2 ? 12.0f : -12.0f },
                                       { sensitivityIndex, phase == 3 ? 0.0f : 100.0f },
                                       { punchIndex, phase == 0 ? 0.0f : 80.0f },
                                       { clipIndex, phase == 2 ? 0.0f : 60.0f },
                                       { outputIndex, phase == 1 ? -12.0f : 6.0f },
                                       { modeIndex, (float) (block / 11 % 3) },
                                       { focusIndex, (float) (block / 13 % 3) } });
    } });

    table.push_back ({ "SingleSampleBlocks", 1, [defaults] (int block)
    {
        // With one sample to a block, the block number is the sample number, so attack jumps at
        // sample 20000.
        return withValues (defaults, { { attackIndex, block < 20000 ? 5.0f : -9.0f } });
    } });

    // The test announces 512 samples at most, so these blocks are eight times the size given to
    // the shaper beforehand.
    table.push_back ({ "BlocksLargerThanAnnounced", 4096, constantly (defaults) });

    const char* listenNames[] { "ListenDelta", "ListenTransient", "ListenSustain" };
    // Listen values start at 1 here and the names at 0, hence the shift by one.
    for (int listen = 1; listen <= 3; ++listen)
        table.push_back ({ listenNames[listen - 1], 512, constantly (withValues (defaults, { { listenIndex, (float) listen } })) });

    // Crossfades begun anywhere, one over another, with power and gains moving too.
    table.push_back ({ "ListenSwitches", 200, [defaults] (int block)
    {
        // Listen changes every 3 blocks, or 600 samples, and output every 17. Power is off for the
        // last 29 of every 116 blocks, first from block 87 to 115.
        return withValues (defaults, { { listenIndex, (float) (block / 3 % 4) }, { outputIndex, block / 17 % 2 == 0 ? 0.0f : -6.0f },
                                       { powerIndex, block / 29 % 4 == 3 ? 0.0f : 1.0f } });
    } });
    return table;
}

struct Case
{
    Scenario scenario;
    TransientShaper::InstructionSet instructionSet;
};

// An instruction set this CPU lacks adds no cases, so the number of tests depends on the machine.
std::vector<Case> cases()
{
    std::vector<Case> all;
    for (auto set : { TransientShaper::InstructionSet::baseline, TransientShaper::InstructionSet::avx2 })
        if (TransientShaper::isAvailable (set))
            for (const auto& scenario : scenarios())
                all.push_back ({ scenario, set });
    return all;
}

// Built on first use and then shared by the tests, which only read it.
const juce::AudioBuffer<float>& drumLoop()
{
    static const auto loop = makeDrumLoop (sampleRate, 2.0);
    return loop;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it, a failure would print the raw bytes of the parameter.
void PrintTo (const Case& c, std::ostream* os) { *os << c.scenario.name; }

class EngineAccuracy : public ::testing::TestWithParam<Case> {};

TEST_P (EngineAccuracy, MatchesTheFloatTranscriptionAndTheDoubleReference)
{
    const auto& [scenario, instructionSet] = GetParam();

    TransientShaper shaper;
    // Stops here if the set was refused, as the numbers below would otherwise be credited to the
    // wrong code.
    ASSERT_TRUE (shaper.useInstructionSet (instructionSet));
    const auto announced = std::min (scenario.blockSize, 512);
    const auto engine = runShaper (shaper, drumLoop(), sampleRate, scenario.blockSize, announced, scenario.automation);
    const auto transcription = runReference<float> (drumLoop(), sampleRate, scenario.blockSize, scenario.automation);
    const auto exact = runReference<double> (drumLoop(), sampleRate, scenario.blockSize, scenario.automation);

    const auto fromTranscription = maxAbsDifference (engine, transcription);
    const auto fromExact = maxAbsDifference (engine, exact);
    // Printed for passing cases too, so that a deviation creeping towards its bound can be seen
    // early.
    std::cout << "[ deviation ] " << scenario.name << ": from float " << fromTranscription << ", from double " << fromExact
              << " (float transcription from double " << maxAbsDifference (transcription, exact) << ")\n";

    // Rounding errors grow with the gain: the bound on the double reference holds per unit of output peak.
    const auto outputPeak = std::max (1.0, (double) exact.getMagnitude (0, exact.getNumSamples()));
    EXPECT_LE (fromTranscription, 1e-5);
    EXPECT_LE (fromExact, 1e-3 * outputPeak);
    // Guards against agreement that means nothing, where engine and references all return the
    // input as it was.
    EXPECT_GT (maxAbsDifference (engine, drumLoop()), 1e-3) << "the settings should change the sound";
}

// Each scenario appears once per instruction set, so the suffix is what keeps the test names
// unique, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P (Scenarios, EngineAccuracy, ::testing::ValuesIn (cases()),
                          [] (const auto& testInfo)
                          {
                              const auto set = testInfo.param.instructionSet == TransientShaper::InstructionSet::avx2 ? "Avx2" : "Baseline";
                              return std::string (testInfo.param.scenario.name) + set;
                          });

// The envelopes are computed the same way on every instruction set; only the
// gain stage's polynomials may round differently (fused multiply-adds), by a few
// ulps. Envelopes that diverged would show at the onsets a hundred times larger.
TEST (EngineInstructionSets, AgreeToTheRoundingOfTheGainStage)
{
    if (! TransientShaper::isAvailable (TransientShaper::InstructionSet::avx2))
        GTEST_SKIP() << "this CPU has no AVX2";

    for (const auto& scenario : scenarios())
    {
        TransientShaper baseline, avx2;
        baseline.useInstructionSet (TransientShaper::InstructionSet::baseline);
        avx2.useInstructionSet (TransientShaper::InstructionSet::avx2);
        // Both runs share block size, announced size and automation, so the instruction set is the
        // only thing that differs.
        const auto a = runShaper (baseline, drumLoop(), sampleRate, scenario.blockSize, 512, scenario.automation);
        const auto b = runShaper (avx2, drumLoop(), sampleRate, scenario.blockSize, 512, scenario.automation);
        EXPECT_LE (maxAbsDifference (a, b), 2e-6) << scenario.name;
    }
}
} // namespace
} // namespace vantrel::testing
