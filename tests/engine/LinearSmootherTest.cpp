/*
 * Checks the exact values LinearSmoother writes. Reset fixes the number of steps, setTarget begins
 * a ramp and fill writes the values that follow, carrying the position from one call to the next.
 * Most expectations are compared without a tolerance, so the order of float additions matters.
 */
#include "engine/LinearSmoother.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vantrel
{
namespace
{
// Joins the pieces into one sequence. A piece of 0 still calls fill, with a pointer that may be
// null, and must not move the ramp.
std::vector<float> fillInPieces (LinearSmoother& smoother, std::initializer_list<int> pieces)
{
    std::vector<float> values;
    for (const auto n : pieces)
    {
        std::vector<float> piece ((size_t) n);
        smoother.fill (piece.data(), n);
        values.insert (values.end(), piece.begin(), piece.end());
    }
    return values;
}

LinearSmoother rampOfFourSteps()
{
    LinearSmoother smoother;
    smoother.reset (4.0, 1.0); // floor (4 * 1) = 4 steps
    smoother.setCurrentAndTarget (0.0f);
    return smoother;
}

TEST (LinearSmoother, RampsByAddingTheStepAndLandsExactlyOnTheTarget)
{
    auto smoother = rampOfFourSteps();
    smoother.setTarget (0.3f);
    // Summed step by step because 3 * step could round differently. The fourth value is the target
    // itself, so rounding cannot leave the ramp beside it.
    const auto step = 0.3f / 4.0f;
    const std::vector<float> expected { step, step + step, step + step + step, 0.3f, 0.3f, 0.3f };
    EXPECT_EQ (fillInPieces (smoother, { 6 }), expected);
    EXPECT_FALSE (smoother.isRamping());
}

TEST (LinearSmoother, GivesTheSameValuesHoweverTheBlocksAreSplit)
{
    // Each split adds up to 6 samples; { 3, 3 } crosses the end of the ramp and { 4, 2 } stops
    // right on it.
    for (const auto& pieces : { std::initializer_list<int> { 1, 1, 1, 1, 1, 1 }, { 3, 3 }, { 0, 2, 0, 4 }, { 4, 2 } })
    {
        auto whole = rampOfFourSteps();
        auto split = rampOfFourSteps();
        whole.setTarget (-2.0f);
        split.setTarget (-2.0f);
        EXPECT_EQ (fillInPieces (split, pieces), fillInPieces (whole, { 6 }));
    }
}

TEST (LinearSmoother, ANewTargetRampsFromWhereTheValueIs)
{
    auto smoother = rampOfFourSteps();
    smoother.setTarget (1.0f);
    const auto before = fillInPieces (smoother, { 2 }); // 0.25, 0.5
    smoother.setTarget (0.0f);                          // four steps of -0.125 from 0.5
    EXPECT_EQ (before, (std::vector<float> { 0.25f, 0.5f }));
    EXPECT_EQ (fillInPieces (smoother, { 5 }), (std::vector<float> { 0.375f, 0.25f, 0.125f, 0.0f, 0.0f }));
}

TEST (LinearSmoother, TargetsWithinFloatToleranceChangeNothing)
{
    auto smoother = rampOfFourSteps();
    smoother.setCurrentAndTarget (1000.0f);
    // The step is about 0.00006, and the old target is kept instead of the new one.
    smoother.setTarget (std::nextafter (1000.0f, 2000.0f)); // one ulp: within the relative tolerance
    EXPECT_FALSE (smoother.isRamping());
    EXPECT_EQ (smoother.getTarget(), 1000.0f);

    smoother.setTarget (1000.5f);
    EXPECT_TRUE (smoother.isRamping());
}

TEST (LinearSmoother, WithoutARampTheValueJumps)
{
    LinearSmoother smoother;
    // A ramp time of zero leaves no steps to take.
    smoother.reset (44100.0, 0.0);
    smoother.setTarget (5.0f);
    EXPECT_FALSE (smoother.isRamping());
    EXPECT_EQ (fillInPieces (smoother, { 2 }), (std::vector<float> { 5.0f, 5.0f }));
}
} // namespace
} // namespace vantrel
