#pragma once


namespace vantrel
{
// A biquad's coefficients, a0 normalised to 1: y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2.
struct Biquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

// The loudness weighting of ITU-R BS.1770: a high shelf of about +4 dB above 1.5 kHz, for the
// head's effect, then a high-pass near 38 Hz. Designed for any rate by the bilinear transform,
// prewarped at each stage's own frequency, from the stages' analogue parameters.
struct KWeightingDesign
{
    Biquad shelf, highPass;
};

KWeightingDesign designKWeighting (double sampleRate) noexcept;

typedef double KWeightingSamples __attribute__ ((vector_size (4 * sizeof (double))));

// Both stages' states, direct form I, four signals side by side.
struct KWeightingState
{
    struct Stage { KWeightingSamples x1 {}, x2 {}, y1 {}, y2 {}; };
    Stage shelf, highPass;
};

// Weighs `length` samples of four signals side by side, lanes[k][0] on, and returns each
// one's sum of squares. One build per instruction set; vectors pass by reference, as one
// this wide passed by value would change the calling convention between them.
typedef void (*KWeightingSummer) (const KWeightingDesign&, KWeightingState&, const float* const* lanes, int length,
                                  KWeightingSamples& sums);
void sumWeightedSquaresBaseline (const KWeightingDesign&, KWeightingState&, const float* const*, int, KWeightingSamples&) noexcept;
void sumWeightedSquaresAvx2 (const KWeightingDesign&, KWeightingState&, const float* const*, int, KWeightingSamples&) noexcept;

// The weighting of four signals side by side, in double precision: the high-pass sits at a
// thousandth of the rate, where float's rounding would move it. The four run as one vector,
// whose independent recursions overlap; with AVX2 and FMA where the CPU has them. Audio
// thread but for setDesign(); never allocates.
class KWeightingFilters
{
public:
    typedef KWeightingSamples Samples;

    // Also picks the instruction set.
    void setDesign (const KWeightingDesign& newDesign) noexcept;
    void reset() noexcept { state = {}; }

    // One sample of each signal, weighed in place.
    void process (Samples& x) noexcept;
    // `length` samples of four signals, weighed; each one's sum of squares.
    void sumOfSquares (const float* const* lanes, int length, Samples& sums) noexcept { summer (design, state, lanes, length, sums); }

private:
    KWeightingDesign design;
    KWeightingState state;
    KWeightingSummer summer = sumWeightedSquaresBaseline;
};
} // namespace vantrel
