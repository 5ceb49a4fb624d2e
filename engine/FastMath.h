#pragma once

#include <cstdint>

// Vector maths for the gain stage, on a vector of the target's own width with
// operators that broadcast plain floats. One source serves every instruction set.
//
// Everything here has internal linkage on purpose: each kernel translation unit
// is compiled for its own instruction set, and no copy may leak into another.
namespace vantrel::fastmath
{
namespace
{
template <class V> using MaskOf = decltype (V {} < V {});

// Unsigned words of a vector's size, for bit shifts that may carry into the sign.
template <int bytes> struct WordsOf;
template <> struct WordsOf<16> { typedef unsigned int type __attribute__ ((vector_size (16))); };
template <> struct WordsOf<32> { typedef unsigned int type __attribute__ ((vector_size (32))); };

template <class V>
struct Floats
{
    static constexpr int width = (int) (sizeof (V) / sizeof (float));

    struct Mask { MaskOf<V> value; };

    Floats() = default;
    Floats (V v) noexcept : value (v) {}
    Floats (float f) noexcept : value (V {} + f) {}

    template <class Function>
    Floats map (Function&& f) const noexcept { return f (value); }

    template <class Result = Floats, class Function>
    static Result zip (const Floats& a, const Floats& b, Function&& f) noexcept { return { f (a.value, b.value) }; }

    friend Floats operator+ (const Floats& a, const Floats& b) noexcept { return a.value + b.value; }
    friend Floats operator- (const Floats& a, const Floats& b) noexcept { return a.value - b.value; }
    friend Floats operator* (const Floats& a, const Floats& b) noexcept { return a.value * b.value; }
    friend Floats operator/ (const Floats& a, const Floats& b) noexcept { return a.value / b.value; }
    friend Mask operator< (const Floats& a, const Floats& b) noexcept { return { a.value < b.value }; }
    friend Mask operator> (const Floats& a, const Floats& b) noexcept { return { a.value > b.value }; }

    V value;
};

template <class P> inline P select (const typename P::Mask& mask, const P& whenTrue, const P& whenFalse) noexcept
{
    return mask.value ? whenTrue.value : whenFalse.value;
}

template <class P> inline P load (const float* source) noexcept
{
    P p;
    __builtin_memcpy (&p.value, source, sizeof (p.value));
    return p;
}

template <class P> inline void store (float* destination, const P& p) noexcept
{
    __builtin_memcpy (destination, &p.value, sizeof (p.value));
}

// The processor's own min and max where it has them: a compare and a select
// otherwise, which is what the compiler makes of these with constants.
template <class V> inline V minOf (V a, V b) noexcept
{
   #if defined (__AVX__)
    if constexpr (sizeof (V) == 32)
        return __builtin_ia32_minps256 (a, b);
   #endif
   #if defined (__SSE__)
    if constexpr (sizeof (V) == 16)
        return __builtin_ia32_minps (a, b);
   #endif
    return a < b ? a : b;
}

template <class V> inline V maxOf (V a, V b) noexcept
{
   #if defined (__AVX__)
    if constexpr (sizeof (V) == 32)
        return __builtin_ia32_maxps256 (a, b);
   #endif
   #if defined (__SSE__)
    if constexpr (sizeof (V) == 16)
        return __builtin_ia32_maxps (a, b);
   #endif
    return a > b ? a : b;
}

// a * b + c, fused where the instruction set has it (the polynomials below and the
// resampling filters only; the recursive filters and envelopes never fuse, so every
// instruction set computes the same envelopes).
template <class V> inline V fusedMultiplyAddOf (V a, V b, V c) noexcept
{
   #if defined (__FMA__)
    if constexpr (sizeof (V) == 32)
        return __builtin_ia32_vfmaddps256 (a, b, c);
    if constexpr (sizeof (V) == 16)
        return __builtin_ia32_vfmaddps (a, b, c);
   #endif
    return a * b + c;
}

// The results of std::min, std::max and juce::jlimit for numbers (zeros may differ in sign).
template <class P> inline P min (const P& a, const P& b) noexcept { return P::zip (a, b, [] (auto x, auto y) { return minOf (x, y); }); }
template <class P> inline P max (const P& a, const P& b) noexcept { return P::zip (a, b, [] (auto x, auto y) { return maxOf (x, y); }); }
template <class P> inline P clamp (const P& v, float low, float high) noexcept
{
    return min (max (v, P (low)), P (high));
}

template <class P> inline P multiplyAdd (const P& a, const P& b, const P& c) noexcept
{
    return fusedMultiplyAddOf (a.value, b.value, c.value);
}

template <class P> inline P abs (const P& v) noexcept
{
    return v.map ([] (auto x) { return (decltype (x)) ((MaskOf<decltype (x)>) x & 0x7fffffff); });
}

// 2^x, split into n = round (x) and f = x - n (exact), |f| <= 1/2.
// For |x| < 126, where 2^n is a normal float.
template <class P> inline P exp2 (const P& x) noexcept
{
    // Adding 1.5 * 2^23 rounds to an integer n, which then sits in the low mantissa bits.
    const auto roundingShift = 12582912.0f;
    const auto shifted = x + roundingShift;
    const auto n = shifted - roundingShift;
    const auto f = x - n;

    // Near-minimax polynomial (Chebyshev nodes) of degree 6, relative error 2e-8,
    // in Estrin's form: a shallower chain than Horner's. Exactly 1 at f = 0.
    const auto f2 = f * f;
    const auto f4 = f2 * f2;
    const auto p01 = multiplyAdd (P (0.693147182f), f, P (1.0f));
    const auto p23 = multiplyAdd (P (0.0555032715f), f, P (0.240226507f));
    const auto p45 = multiplyAdd (P (0.0013400428f), f, P (0.00961805694f));
    const auto p = multiplyAdd (multiplyAdd (P (0.000154614449f), f2, p45), f4, multiplyAdd (p23, f2, p01));

    // n << 23 from those bits (the shift drops everything above them), plus the exponent bias.
    const auto powerOfTwo = shifted.map ([] (auto v)
    {
        using Words = typename WordsOf<(int) sizeof (v)>::type;
        return (decltype (v)) ((((Words) v) << 23) + 0x3f800000u);
    });
    return p * powerOfTwo;
}

// tanh as numerator / denominator of a rational approximation on |x| < 7.9,
// beyond which float tanh is within 3e-7 of +-1.
template <class P> struct Ratio { P numerator, denominator; };

// For |x| <= 7.9 only.
template <class P> inline Ratio<P> tanhRatioWithin (const P& xc) noexcept
{
    const auto y = xc * xc;
    const auto y2 = y * y;
    const auto y4 = y2 * y2;

    // Both polynomials in y = x^2, in Estrin's form.
    const auto p01 = multiplyAdd (P (6.37261929e-04f), y, P (4.89352456e-03f));
    const auto p23 = multiplyAdd (P (5.12229709e-08f), y, P (1.48572235e-05f));
    const auto p45 = multiplyAdd (P (2.00018790e-13f), y, P (-8.60467152e-11f));
    const auto p6 = P (-2.76076848e-16f);
    const auto p = multiplyAdd (multiplyAdd (p6, y2, p45), y4, multiplyAdd (p23, y2, p01)) * xc;

    const auto q01 = multiplyAdd (P (2.26843463e-03f), y, P (4.89352519e-03f));
    const auto q23 = multiplyAdd (P (1.19825839e-06f), y, P (1.18534706e-04f));
    const auto q = multiplyAdd (q23, y2, q01);

    return { p, q };
}

template <class P> inline Ratio<P> tanhRatio (const P& x) noexcept
{
    return tanhRatioWithin (clamp (x, -7.90531111f, 7.90531111f));
}

template <class P> inline P tanh (const P& x) noexcept
{
    const auto [numerator, denominator] = tanhRatio (x);
    return numerator / denominator;
}
} // namespace
} // namespace vantrel::fastmath
