/*
 * Instantiates the kernel templates for vectors of four floats behind plain functions, since the
 * templates themselves have internal linkage.
 */
#include "ShaperKernel.h"

// The x86-64 baseline (SSE2), or the target's own 128-bit vectors elsewhere.
namespace vantrel
{
void shapeBlockBaseline (KernelBlock& block) noexcept
{
    using Vector = float __attribute__ ((vector_size (16)));
    kernel::shapeBlock<fastmath::Floats<Vector>> (block);
}

FrameSums sumFrameBaseline (const KernelBlock& block, int start, int end) noexcept
{
    using Vector = float __attribute__ ((vector_size (16)));
    // From 6 to 17, samples 6, 7 and 16 are added singly, 8 to 15 as two vectors.
    return kernel::sumFrame<fastmath::Floats<Vector>> (block, start, end);
}

void convolveBaseline (const float* input, const float* taps, int numTaps, float* output, int numOutput) noexcept
{
    using Vector = float __attribute__ ((vector_size (16)));
    // Writes whole vectors: for 18 outputs it stores 20, so `output` needs that room.
    kernel::convolve<fastmath::Floats<Vector>> (input, taps, numTaps, output, numOutput);
}
} // namespace vantrel
