#pragma once

#include "KWeighting.h"

// The weighting's recursion, for each instruction set's translation unit to compile its own:
// internal linkage on purpose, so that no copy leaks into another.
namespace vantrel
{
namespace
{
// Direct form I, the terms known a sample ahead first: each output waits on the one before
// through one multiply and one add (one fused multiply-add with FMA), and on its input through
// two, so that the stages and samples in flight overlap.
inline void runStage (const Biquad& c, KWeightingState::Stage& s, KWeightingSamples& x) noexcept
{
    const KWeightingSamples y = ((c.b1 * s.x1 + c.b2 * s.x2 - c.a2 * s.y2) + c.b0 * x) - c.a1 * s.y1;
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

typedef float KWeightingFloats __attribute__ ((vector_size (4 * sizeof (float))));

// Four samples of each of the four signals as four frames of all four: a transpose in
// registers, where gathering a frame costs four loads and three inserts.
inline void loadFrames (const float* const* lanes, int at, KWeightingSamples (&frames)[4]) noexcept
{
    KWeightingFloats r[4];
    for (int k = 0; k < 4; ++k)
        __builtin_memcpy (&r[k], lanes[k] + at, sizeof (r[k]));
    const auto low01 = __builtin_shufflevector (r[0], r[1], 0, 4, 1, 5), low23 = __builtin_shufflevector (r[2], r[3], 0, 4, 1, 5);
    const auto high01 = __builtin_shufflevector (r[0], r[1], 2, 6, 3, 7), high23 = __builtin_shufflevector (r[2], r[3], 2, 6, 3, 7);
    frames[0] = __builtin_convertvector (__builtin_shufflevector (low01, low23, 0, 1, 4, 5), KWeightingSamples);
    frames[1] = __builtin_convertvector (__builtin_shufflevector (low01, low23, 2, 3, 6, 7), KWeightingSamples);
    frames[2] = __builtin_convertvector (__builtin_shufflevector (high01, high23, 0, 1, 4, 5), KWeightingSamples);
    frames[3] = __builtin_convertvector (__builtin_shufflevector (high01, high23, 2, 3, 6, 7), KWeightingSamples);
}

// Locals, which the compiler keeps in registers across the loop.
inline void sumWeightedSquares (const KWeightingDesign& design, KWeightingState& state, const float* const* lanes,
                                int length, KWeightingSamples& sums) noexcept
{
    const auto c = design;
    auto s = state;
    KWeightingSamples total {};
    int i = 0;
    for (; i + 4 <= length; i += 4)
    {
        KWeightingSamples y[4];
        loadFrames (lanes, i, y);
        for (auto& frame : y)
            weigh (c, s, frame);
        // Summed in pairs first, which keeps the total off the samples' chain.
        total += (y[0] * y[0] + y[1] * y[1]) + (y[2] * y[2] + y[3] * y[3]);
    }
    for (; i < length; ++i)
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
