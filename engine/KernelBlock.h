#pragma once

namespace vantrel
{
// Everything the gain stage needs for one chunk of samples. The detector pass
// fills the envelope arrays; the kernel overwrites the dry samples in place and
// reports the chunk's peaks. All arrays hold paddedSamples values; the envelope,
// wet and clipNorm arrays are the kernel's to overwrite.
struct KernelBlock
{
    int paddedSamples = 0;  // a multiple of the widest vector
    int numChannels = 0;    // 1 or 2
    bool punchActive = false;   // punch above 0 somewhere in the chunk
    bool punchRamping = false;  // and maybe 0 elsewhere in it
    bool clipActive = false;
    bool clipRamping = false;
    float sensitivityScale = 1.0f;

    // Per sample, shared by all channels.
    const float* attackDb = nullptr;
    const float* sustainDb = nullptr;
    const float* sensitivity = nullptr;
    const float* punch = nullptr;
    const float* clip = nullptr;
    const float* mix = nullptr;
    const float* outputGain = nullptr;
    const float* power = nullptr;

    float* clipNorm = nullptr;

    // Per channel.
    float* samples[2] {};
    float* fast[2] {};
    float* slow[2] {};
    float* wet[2] {};

    float inputPeak[2] {};
    float outputPeak[2] {};
};

using ShaperKernel = void (*) (KernelBlock&) noexcept;

void shapeBlockBaseline (KernelBlock&) noexcept;
void shapeBlockAvx2 (KernelBlock&) noexcept;
} // namespace vantrel
