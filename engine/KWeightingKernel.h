#pragma once

#include "KWeighting.h"

// The weighting's recursion, for each instruction set's translation unit to compile its own:
// internal linkage on purpose, so that no copy leaks into another.
namespace vantrel
{
namespace
{
// Direct form I, the feedback of the sample before last: each sample waits on the one before
// through one multiply and one add (one fused multiply-add with FMA), not on a chain of states.
inline void runStage (const Biquad& c, KWeightingState::Stage& s, KWeightingSamples& x) noexcept
{
    const KWeightingSamples y = (c.b0 * x + c.b1 * s.x1 + c.b2 * s.x2 - c.a2 * s.y2) - c.a1 * s.y1;
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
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
