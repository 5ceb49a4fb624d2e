#pragma once

#include "KWeighting.h"

// The weighting's recursion, for each instruction set's translation unit to compile its own:
// internal linkage on purpose, so that no copy leaks into another.
namespace vantrel
{
namespace
{
// y's feedback comes last, so that each sample waits on the one before through one multiply
// and one add (one fused multiply-add with FMA) and one add.
inline void runStage (const Biquad& c, KWeightingState::Stage& s, KWeightingSamples& x) noexcept
{
    const KWeightingSamples y = c.b0 * x + s.s1;
    s.s1 = (c.b1 * x + s.s2) - c.a1 * y;
    s.s2 = c.b2 * x - c.a2 * y;
    x = y;
}

inline void weigh (const KWeightingDesign& design, KWeightingState& state, KWeightingSamples& x) noexcept
{
    runStage (design.shelf, state.shelf, x);
    runStage (design.highPass, state.highPass, x);
}

// Locals, which the compiler keeps in registers across the loop.
inline void sumWeightedSquares (const KWeightingDesign& design, KWeightingState& state, const float* const* lanes,
                                int length, KWeightingSamples& sums) noexcept
{
    const auto c = design;
    auto s = state;
    KWeightingSamples total {};
    for (int i = 0; i < length; ++i)
    {
        KWeightingSamples y { lanes[0][i], lanes[1][i], lanes[2][i], lanes[3][i] };
        weigh (c, s, y);
        total += y * y;
    }
    state = s;
    sums = total;
}
} // namespace
} // namespace vantrel
