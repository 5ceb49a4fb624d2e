#pragma once

namespace vantrel
{
// What the output carries: the shaped output, only what shaping adds or removes, or
// the shaped transient or sustain portion alone.
enum class Listen { output, delta, transient, sustain };

// Where the shaping runs: at the host's rate, or oversampled to an internal rate of at least
// 176.4 kHz (HQ) or 705.6 kHz (Max), each with a latency.
enum class Oversampling { none, hq, max };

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
    Oversampling oversampling = Oversampling::none;

    // The weight of each listened signal, 1 for the one heard: the signal path
    // crossfades between them as they ramp.
    float listenOutput = 1.0f, listenDelta = 0.0f, listenTransient = 0.0f, listenSustain = 0.0f;

    void hear (Listen listen) noexcept
    {
        listenOutput = listen == Listen::output ? 1.0f : 0.0f;
        listenDelta = listen == Listen::delta ? 1.0f : 0.0f;
        listenTransient = listen == Listen::transient ? 1.0f : 0.0f;
        listenSustain = listen == Listen::sustain ? 1.0f : 0.0f;
    }
};
} // namespace vantrel
