#include "engine/PathSwitch.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace vantrel
{
namespace
{
using Path = PathSwitch::Path;

// At 1 kHz the warm-up is 10 samples and the crossfade 20. The host-rate path plays 0 and the
// oversampled one 1, so what is heard is the oversampled path's weight.
struct Timeline
{
    static constexpr int pieceLength = 5;

    PathSwitch pathSwitch;
    std::string started;   // per piece: 'o' or 'h' for the path started, '-' for none
    std::string running;   // per piece: 'h', 'o' or 'b' for both
    std::vector<float> heard;

    explicit Timeline (bool oversampledFirst)
    {
        pathSwitch.prepare (1000.0);
        pathSwitch.reset (oversampledFirst);
    }

    // One piece per character: '1' wants the oversampled path, '0' the host's.
    void play (const std::string& wanted)
    {
        for (const auto w : wanted)
        {
            const auto start = pathSwitch.follow (w == '1');
            started += ! start ? '-' : *start == Path::oversampled ? 'o' : 'h';
            running += pathSwitch.runsBoth() ? 'b' : pathSwitch.runs (Path::oversampled) ? 'o' : 'h';

            std::array<float, pieceLength> host {}, oversampled {}, weights {};
            oversampled.fill (1.0f);
            float* channels[] { host.data() };
            const ShaperChannels oversampledOutput { oversampled.data(), nullptr };
            if (pathSwitch.runsBoth())
                pathSwitch.blend (channels, 1, 0, oversampledOutput, pieceLength, weights.data());
            else if (pathSwitch.isOversampledHeard())
                host = oversampled;
            heard.insert (heard.end(), host.begin(), host.end());
            pathSwitch.advance (pieceLength);
        }
    }
};

// The weight after each piece, from the heard samples.
std::vector<float> weightAtPieceEnds (const Timeline& t)
{
    std::vector<float> ends;
    for (size_t i = Timeline::pieceLength - 1; i < t.heard.size(); i += Timeline::pieceLength)
        ends.push_back (t.heard[i]);
    return ends;
}

TEST (PathSwitch, AChangeWarmsTheOtherPathUpUnheardThenCrossfadesToIt)
{
    for (const auto towardsOversampled : { true, false })
    {
        Timeline t (! towardsOversampled);
        t.play (towardsOversampled ? "01111111" : "10000000");

        EXPECT_EQ (t.started, towardsOversampled ? "-o------" : "-h------");
        EXPECT_EQ (t.running, towardsOversampled ? "hbbbbbbo" : "obbbbbbh");
        const auto from = towardsOversampled ? 0.0f : 1.0f, to = 1.0f - from;
        const std::vector<float> expected { from, from, from, from + 0.25f * (to - from), from + 0.5f * (to - from),
                                            from + 0.75f * (to - from), to, to };
        const auto ends = weightAtPieceEnds (t);
        ASSERT_EQ (ends.size(), expected.size());
        for (size_t k = 0; k < ends.size(); ++k)
            EXPECT_NEAR (ends[k], expected[k], 1e-6f) << "piece " << k << (towardsOversampled ? " up" : " down");
    }

    // The crossfade moves one step a sample, from the first sample after the warm-up.
    Timeline t (false);
    t.play ("0111");
    EXPECT_EQ (t.heard[14], 0.0f);
    EXPECT_NEAR (t.heard[15], 0.05f, 1e-6f);
}

// Before the first sample there is nothing to fade from.
TEST (PathSwitch, AChangeBeforeTheFirstSampleTakesTheNewPathAtOnce)
{
    Timeline t (false);
    t.play ("11");
    EXPECT_EQ (t.started, "--");
    EXPECT_EQ (t.running, "oo");
    EXPECT_TRUE (t.pathSwitch.isOversampledHeard());
    EXPECT_EQ (weightAtPieceEnds (t), (std::vector<float> { 1.0f, 1.0f }));
}

TEST (PathSwitch, AChangeBackDuringTheWarmUpCallsItOffAndDuringTheCrossfadeTurnsItRound)
{
    Timeline warmingUp (false);
    warmingUp.play ("01000");
    EXPECT_EQ (warmingUp.started, "-o---");
    EXPECT_EQ (warmingUp.running, "hbhhh");
    EXPECT_EQ (weightAtPieceEnds (warmingUp), (std::vector<float> (5, 0.0f)));

    // Half way through the crossfade, back: a whole crossfade's ramp from where it stood.
    Timeline fading (false);
    fading.play ("0111100000000");
    EXPECT_EQ (fading.started, "-o-----------");
    EXPECT_EQ (fading.running, "hbbbbbbbbhhhh");
    const auto ends = weightAtPieceEnds (fading);
    EXPECT_NEAR (ends[4], 0.5f, 1e-6f);
    EXPECT_NEAR (ends[5], 0.375f, 1e-6f);
    EXPECT_NEAR (ends[8], 0.0f, 1e-6f);
    EXPECT_EQ (ends[12], 0.0f);
}

TEST (PathSwitch, IsFreshOnlyUntilTheFirstPiece)
{
    Timeline t (false);
    EXPECT_TRUE (t.pathSwitch.isFresh());
    t.play ("0");
    EXPECT_FALSE (t.pathSwitch.isFresh());
    t.pathSwitch.reset (true);
    EXPECT_TRUE (t.pathSwitch.isFresh());
    EXPECT_TRUE (t.pathSwitch.isOversampledHeard());
}
} // namespace
} // namespace vantrel
