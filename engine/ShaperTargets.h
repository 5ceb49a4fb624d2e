#pragma once

namespace vantrel
{
// One block's parameter targets, already in the units the signal path uses; the
// parameter table (Parameters.h) makes them from plain values.
struct ShaperTargets
{
    float attackDb = 0.0f;     // dB on the transient portion
    float sustainDb = 0.0f;    // dB on the sustain portion
    float sensitivity = 0.0f;  // 0..1
    float punch = 0.0f;        // 0..1
    float clip = 0.0f;         // 0..1
    float mix = 0.0f;          // 0..1
    float outputGain = 1.0f;   // linear
    float power = 0.0f;        // 0 or 1
    int mode = 0;              // 0 Tight, 1 Punch, 2 Smooth
    int focus = 0;             // 0 Low, 1 Full, 2 High
};
} // namespace vantrel
