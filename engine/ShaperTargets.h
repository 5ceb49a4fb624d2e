#pragma once

#include "ShaperControls.h"

namespace vantrel
{
// What the output carries: the shaped output, only what shaping adds or removes, or
// the shaped transient or sustain portion alone.
enum class Listen { output, delta, transient, sustain };

// Where the shaping runs: at the host's rate, or oversampled to an internal rate of at least
// 176.4 kHz (HQ) or 705.6 kHz (Max), each with a latency.
enum class Oversampling { none, hq, max };

// How a pair of channels is detected and shaped: each by its own detectors, both by one
// detection from the louder at each sample, or only the mid or only the side of the pair.
enum class Stereo { dual, linked, mid, side };

// One block's parameter targets, already in the units the signal path uses; the
// parameter table (Parameters.h) makes them from plain values.
struct ShaperTargets
{
    // attack and sustain in dB on their portions; sensitivity, punch, clip and mix 0..1;
    // the output gain linear; power 0 or 1; the listen weights below.
    ControlValues controls = neutralControls();
    int mode = 0;              // 0 Tight, 1 Punch, 2 Smooth
    int focus = 0;             // 0 Low, 1 Full, 2 High
    Oversampling oversampling = Oversampling::none;
    Stereo stereo = Stereo::dual; // one channel ignores it
    bool compared = false;        // the level-matched dry input is heard instead: the live view marks it

    float& operator[] (ShaperControl control) noexcept { return controls[(size_t) control]; }
    float operator[] (ShaperControl control) const noexcept { return controls[(size_t) control]; }

    // The weight of each listened signal, 1 for the one heard: the signal path
    // crossfades between them as they ramp.
    void hear (Listen listen) noexcept
    {
        for (auto heard : { Listen::output, Listen::delta, Listen::transient, Listen::sustain })
            (*this)[(ShaperControl) (listenOutputControl + (int) heard)] = listen == heard ? 1.0f : 0.0f;
    }
};
} // namespace vantrel
