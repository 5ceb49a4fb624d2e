#include "ShaperKernel.h"

// Compiled with AVX2; called only when the CPU reports AVX2 at run time.
namespace vantrel
{
void shapeBlockAvx2 (KernelBlock& block) noexcept
{
    using Vector = float __attribute__ ((vector_size (32)));
    kernel::shapeBlock<fastmath::Floats<Vector>> (block);
}

FrameSums sumFrameAvx2 (const KernelBlock& block, int start, int end) noexcept
{
    using Vector = float __attribute__ ((vector_size (32)));
    return kernel::sumFrame<fastmath::Floats<Vector>> (block, start, end);
}

void convolveAvx2 (const float* input, const float* taps, int numTaps, float* output, int numOutput) noexcept
{
    using Vector = float __attribute__ ((vector_size (32)));
    kernel::convolve<fastmath::Floats<Vector>> (input, taps, numTaps, output, numOutput);
}
} // namespace vantrel
