#pragma once

#include "ShaperControls.h"

namespace vantrel
{
// Everything the gain stage needs for one chunk of samples. The detector pass
// fills the envelope arrays and the copy of the input; the kernel writes the
// numSamples output samples and reports the chunk's peaks. The scratch arrays hold
// paddedSamples values; the envelope, wet and clipNorm arrays are the kernel's to
// overwrite.
struct KernelBlock
{
    static constexpr float clipThreshold = 0.0001f; // clip acts above this amount, punch above 0

    // The sustain weight w = 1 - a * (base - slope * punch): punch leaves the sustain less of a hit.
    static constexpr float punchShapeBase = 0.78f;
    static constexpr float punchShapeSlope = 0.08f;

    // What the kernel does with the chunk: all of it, or, around a change of rate or where
    // the way a pair is shaped acts, the shaping up to the clip alone (leaving the clipped
    // signal in wet), the gains alone (wet = the samples times their gains), or the mix,
    // output gain, power and listening alone, from the samples and the shaped signal in wet.
    enum class Stage { whole, shaping, weighing, mixing };
    Stage stage = Stage::whole;

    int numSamples = 0;
    int paddedSamples = 0;  // a multiple of the widest vector
    int numChannels = 0;    // 1 or 2
    bool punchActive = false;   // punch above 0 somewhere in the chunk
    bool punchRamping = false;  // and maybe 0 elsewhere in it
    bool clipActive = false;
    bool clipRamping = false;
    bool listening = false;     // something other than the output is heard somewhere in the chunk
    float sensitivityScale = 1.0f;

    // A smoothed parameter: one value per sample while it ramps; while it holds
    // still, only the first vector's worth of values, which every index reads.
    struct Control
    {
        const float* values = nullptr;
        int indexMask = 0; // -1 while ramping, else 0

        const float* at (int index) const noexcept { return values + (index & indexMask); }
    };

    // Shared by all channels, indexed by ShaperControl.
    std::array<Control, numShaperControls> controls {};

    const Control& control (ShaperControl c) const noexcept { return controls[(size_t) c]; }

    float* clipNorm = nullptr;

    // Per channel.
    float* output[2] {};    // numSamples long
    float* samples[2] {};   // the input, padded with zeros
    float* fast[2] {};      // the transient amount a, once weighed
    float* slow[2] {};      // the shaped transient portion, once weighed while listening
    float* sustainPart[2] {}; // the shaped sustain portion, while listening
    float* wet[2] {};       // the output, once finished

    float inputPeak[2] {};
    float outputPeak[2] {};
};

using ShaperKernel = void (*) (KernelBlock&) noexcept;

void shapeBlockBaseline (KernelBlock&) noexcept;
void shapeBlockAvx2 (KernelBlock&) noexcept;

// output[i] = the sum over k of taps[k] * input[i + k], for i below numOutput. It may write
// up to the next multiple of 16 outputs, reading input as far on.
using Convolver = void (*) (const float* input, const float* taps, int numTaps, float* output, int numOutput) noexcept;

void convolveBaseline (const float* input, const float* taps, int numTaps, float* output, int numOutput) noexcept;
void convolveAvx2 (const float* input, const float* taps, int numTaps, float* output, int numOutput) noexcept;

// A shaped chunk's samples [start, end) summed for the live view, over all channels: the
// peaks of the input and of the output (NaN never raises one), and the sum and the peak of
// the transient amount.
struct FrameSums { float inputPeak = 0.0f, outputPeak = 0.0f, amountSum = 0.0f, amountPeak = 0.0f; };

using FrameSummer = FrameSums (*) (const KernelBlock&, int start, int end) noexcept;

FrameSums sumFrameBaseline (const KernelBlock&, int start, int end) noexcept;
FrameSums sumFrameAvx2 (const KernelBlock&, int start, int end) noexcept;

// Whether this build has the AVX2 kernels and this CPU runs them (AVX2 and FMA): the one
// test every run-time choice of a kernel asks.
bool avx2KernelsRunHere() noexcept;
} // namespace vantrel
