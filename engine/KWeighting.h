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

// The weighting of four signals side by side, one sample of each at a time, transposed direct
// form II in double precision: the high-pass sits at a thousandth of the rate, where float's
// rounding would move it. The four run as one vector (two halves with SSE2), whose independent
// recursions overlap. Audio thread; never allocates.
class KWeightingFilters
{
public:
    typedef double Samples __attribute__ ((vector_size (4 * sizeof (double))));

    void setDesign (const KWeightingDesign& newDesign) noexcept { design = newDesign; }
    void reset() noexcept { shelfState = highPassState = {}; }

    // One sample of each signal, weighed in place (by reference: a vector this wide passed by
    // value would change the calling convention between instruction sets).
    void process (Samples& x) noexcept
    {
        run (design.shelf, shelfState, x);
        run (design.highPass, highPassState, x);
    }

private:
    struct State { Samples s1 {}, s2 {}; };

    static void run (const Biquad& c, State& s, Samples& x) noexcept
    {
        const Samples y = c.b0 * x + s.s1;
        s.s1 = c.b1 * x - c.a1 * y + s.s2;
        s.s2 = c.b2 * x - c.a2 * y;
        x = y;
    }

    KWeightingDesign design;
    State shelfState, highPassState;
};
} // namespace vantrel
