#include "KWeightingKernel.h"

// Compiled with AVX2 and FMA; called only when the CPU reports both at run time.
namespace vantrel
{
void sumWeightedSquaresAvx2 (const KWeightingDesign& design, KWeightingState& state, const float* const* lanes, int length,
                             KWeightingSamples& sums) noexcept
{
    sumWeightedSquares (design, state, lanes, length, sums);
}
} // namespace vantrel
