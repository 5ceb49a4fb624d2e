#include "KWeightingKernel.h"
#include "KernelBlock.h"

#include <cmath>

namespace vantrel
{
namespace
{
constexpr double pi = 3.14159265358979323846;

// The analogue stages whose bilinear transforms at 48 kHz are the coefficients BS.1770 lists.
constexpr double shelfFrequency = 1681.974450955533;
constexpr double shelfGainDb = 3.999843853973347;
constexpr double shelfQ = 0.7071752369554196;
// The shelf's zeros sit between unity and its gain, not at its square root: the exponent of
// the gain at the band's middle.
constexpr double shelfMiddleExponent = 0.4996667741545416;
constexpr double highPassFrequency = 38.13547087602444;
constexpr double highPassQ = 0.5003270373238773;

Biquad designShelf (double sampleRate) noexcept
{
    const auto k = std::tan (pi * shelfFrequency / sampleRate);
    const auto high = std::pow (10.0, shelfGainDb / 20.0);
    const auto middle = std::pow (high, shelfMiddleExponent);
    const auto a0 = 1.0 + k / shelfQ + k * k;
    return { (high + middle * k / shelfQ + k * k) / a0,
             2.0 * (k * k - high) / a0,
             (high - middle * k / shelfQ + k * k) / a0,
             2.0 * (k * k - 1.0) / a0,
             (1.0 - k / shelfQ + k * k) / a0 };
}

// The numerator stays 1, -2, 1, as the standard lists it: unity at the top of the band.
Biquad designHighPass (double sampleRate) noexcept
{
    const auto k = std::tan (pi * highPassFrequency / sampleRate);
    const auto a0 = 1.0 + k / highPassQ + k * k;
    return { 1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / highPassQ + k * k) / a0 };
}
} // namespace

KWeightingDesign designKWeighting (double sampleRate) noexcept
{
    return { designShelf (sampleRate), designHighPass (sampleRate) };
}

void sumWeightedSquaresBaseline (const KWeightingDesign& design, KWeightingState& state, const float* const* lanes, int length,
                                 KWeightingSamples& sums) noexcept
{
    sumWeightedSquares (design, state, lanes, length, sums);
}

void KWeightingFilters::setDesign (const KWeightingDesign& newDesign) noexcept
{
    design = newDesign;
   #if VANTREL_HAS_AVX2_KERNEL
    summer = avx2KernelsRunHere() ? sumWeightedSquaresAvx2 : sumWeightedSquaresBaseline;
   #endif
}

void KWeightingFilters::process (Samples& x) noexcept
{
    weigh (design, state, x);
}
} // namespace vantrel
