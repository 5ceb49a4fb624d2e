#pragma once

#include <cstdint>
#include <cstring>

// Vector maths for the gain stage, written on GCC/Clang vector types so that one
// source serves every instruction set. Relative error about 1e-7 (exp10) and 4e-7
// (tanh). Everything here has internal linkage on purpose: each kernel translation
// unit is compiled for its own instruction set, and no copy may leak into another.
namespace vantrel::fastmath
{
namespace
{
template <class V> using MaskOf = decltype (V {} < V {});

template <class V> inline V splat (float value) noexcept { return V {} + value; }

template <class V> inline V load (const float* source) noexcept
{
    V v;
    __builtin_memcpy (&v, source, sizeof (V));
    return v;
}

template <class V> inline void store (float* destination, V v) noexcept
{
    __builtin_memcpy (destination, &v, sizeof (V));
}

// Same results as std::min, std::max and juce::jlimit for ordinary numbers.
template <class V> inline V min (V a, V b) noexcept { return b < a ? b : a; }
template <class V> inline V max (V a, V b) noexcept { return a < b ? b : a; }
template <class V> inline V clamp (V v, float low, float high) noexcept
{
    return v < low ? splat<V> (low) : (high < v ? splat<V> (high) : v);
}

template <class V> inline V abs (V v) noexcept
{
    return (V) ((MaskOf<V>) v & 0x7fffffff);
}

// 10^x = 2^n * 10^r with n = round (x * log2 10) and |r| <= log10 (2) / 2.
template <class V> inline V exp10 (V x) noexcept
{
    using Mask = MaskOf<V>;
    x = clamp (x, -37.0f, 38.0f);

    const auto roundingShift = 12582912.0f; // 1.5 * 2^23: adding it rounds to an integer
    const auto n = (x * 3.32192809f + roundingShift) - roundingShift;
    // log10 (2) in two parts, the first exact in a few bits so that n * hi is exact.
    const auto r = (x - n * 0.301025390625f) - n * 4.60503898e-06f;

    // Taylor series of e^(r ln 10): the truncation error is below 1e-8 on |r| <= 0.151.
    auto p = splat<V> (0.0680893651f);
    p = p * r + 0.206995849f;
    p = p * r + 0.539382929f;
    p = p * r + 1.17125515f;
    p = p * r + 2.03467859f;
    p = p * r + 2.65094906f;
    p = p * r + 2.30258509f;
    p = p * r + 1.0f;

    const auto exponent = (__builtin_convertvector (n, Mask) + 127) << 23;
    return p * (V) exponent;
}

// Rational approximation on |x| < 7.9, beyond which float tanh is within 3e-7 of +-1.
template <class V> inline V tanh (V x) noexcept
{
    const auto xc = clamp (x, -7.90531111f, 7.90531111f);
    const auto x2 = xc * xc;

    auto p = splat<V> (-2.76076848e-16f);
    p = p * x2 + 2.00018790e-13f;
    p = p * x2 - 8.60467152e-11f;
    p = p * x2 + 5.12229709e-08f;
    p = p * x2 + 1.48572235e-05f;
    p = p * x2 + 6.37261929e-04f;
    p = p * x2 + 4.89352456e-03f;
    p = p * xc;

    auto q = splat<V> (1.19825839e-06f);
    q = q * x2 + 1.18534706e-04f;
    q = q * x2 + 2.26843463e-03f;
    q = q * x2 + 4.89352519e-03f;

    return abs (x) < 0.0004f ? x : p / q;
}
} // namespace
} // namespace vantrel::fastmath
