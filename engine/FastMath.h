#pragma once

#include <cstdint>

// Vector maths for the gain stage. A Pack holds several vectors of the target's
// own width and applies every operation to each of them in turn, so that the
// processor always has independent work in flight: the gain stage is bound by
// latency, not by throughput. One source serves every instruction set.
//
// Everything here has internal linkage on purpose: each kernel translation unit
// is compiled for its own instruction set, and no copy may leak into another.
namespace vantrel::fastmath
{
namespace
{
template <class V> using MaskOf = decltype (V {} < V {});

template <class V, int count>
struct Pack
{
    static constexpr int parts = count;
    static constexpr int width = (int) (sizeof (V) / sizeof (float)) * count;

    struct Mask { MaskOf<V> part[count]; };

    Pack() = default;
    Pack (float value) noexcept { for (auto& p : part) p = V {} + value; }

    template <class Function>
    Pack map (Function&& f) const noexcept
    {
        Pack result;
        for (int i = 0; i < count; ++i)
            result.part[i] = f (part[i]);
        return result;
    }

    template <class Result = Pack, class Function>
    static Result zip (const Pack& a, const Pack& b, Function&& f) noexcept
    {
        Result result;
        for (int i = 0; i < count; ++i)
            result.part[i] = f (a.part[i], b.part[i]);
        return result;
    }

    friend Pack operator+ (const Pack& a, const Pack& b) noexcept { return zip (a, b, [] (V x, V y) { return x + y; }); }
    friend Pack operator- (const Pack& a, const Pack& b) noexcept { return zip (a, b, [] (V x, V y) { return x - y; }); }
    friend Pack operator* (const Pack& a, const Pack& b) noexcept { return zip (a, b, [] (V x, V y) { return x * y; }); }
    friend Pack operator/ (const Pack& a, const Pack& b) noexcept { return zip (a, b, [] (V x, V y) { return x / y; }); }
    friend Mask operator< (const Pack& a, const Pack& b) noexcept { return zip<Mask> (a, b, [] (V x, V y) { return x < y; }); }
    friend Mask operator> (const Pack& a, const Pack& b) noexcept { return zip<Mask> (a, b, [] (V x, V y) { return x > y; }); }

    V part[count];
};

template <class P> inline P select (const typename P::Mask& mask, const P& whenTrue, const P& whenFalse) noexcept
{
    P result;
    for (int i = 0; i < P::parts; ++i)
        result.part[i] = mask.part[i] ? whenTrue.part[i] : whenFalse.part[i];
    return result;
}

template <class P> inline P load (const float* source) noexcept
{
    P p;
    __builtin_memcpy (&p.part, source, sizeof (p.part));
    return p;
}

template <class P> inline void store (float* destination, const P& p) noexcept
{
    __builtin_memcpy (destination, &p.part, sizeof (p.part));
}

// Same results as std::min, std::max and juce::jlimit for ordinary numbers.
template <class P> inline P min (const P& a, const P& b) noexcept { return select (b < a, b, a); }
template <class P> inline P max (const P& a, const P& b) noexcept { return select (a < b, b, a); }
template <class P> inline P clamp (const P& v, float low, float high) noexcept
{
    return select (v < low, P (low), select (P (high) < v, P (high), v));
}

template <class P> inline P abs (const P& v) noexcept
{
    return v.map ([] (auto x) { return (decltype (x)) ((MaskOf<decltype (x)>) x & 0x7fffffff); });
}

// 10^x = 2^n * 10^r with n = round (x * log2 10) and |r| <= log10 (2) / 2.
// For |x| < 37, where 2^n is a normal float.
template <class P> inline P exp10 (const P& x) noexcept
{
    const auto roundingShift = 12582912.0f; // 1.5 * 2^23: adding it rounds to an integer
    const auto n = (x * 3.32192809f + roundingShift) - roundingShift;
    // log10 (2) in two parts, the first exact in a few bits so that n * hi is exact.
    const auto r = (x - n * 0.301025390625f) - n * 4.60503898e-06f;

    // Taylor series of e^(r ln 10): the truncation error is below 1e-8 on |r| <= 0.151.
    auto p = P (0.0680893651f);
    p = p * r + 0.206995849f;
    p = p * r + 0.539382929f;
    p = p * r + 1.17125515f;
    p = p * r + 2.03467859f;
    p = p * r + 2.65094906f;
    p = p * r + 2.30258509f;
    p = p * r + 1.0f;

    const auto powerOfTwo = n.map ([] (auto v)
    {
        using Mask = MaskOf<decltype (v)>;
        return (decltype (v)) ((__builtin_convertvector (v, Mask) + 127) << 23);
    });
    return p * powerOfTwo;
}

// tanh as numerator / denominator of a rational approximation on |x| < 7.9,
// beyond which float tanh is within 3e-7 of +-1.
template <class P> struct Ratio { P numerator, denominator; };

template <class P> inline Ratio<P> tanhRatio (const P& x) noexcept
{
    const auto xc = clamp (x, -7.90531111f, 7.90531111f);
    const auto x2 = xc * xc;

    auto p = P (-2.76076848e-16f);
    p = p * x2 + 2.00018790e-13f;
    p = p * x2 - 8.60467152e-11f;
    p = p * x2 + 5.12229709e-08f;
    p = p * x2 + 1.48572235e-05f;
    p = p * x2 + 6.37261929e-04f;
    p = p * x2 + 4.89352456e-03f;
    p = p * xc;

    auto q = P (1.19825839e-06f);
    q = q * x2 + 1.18534706e-04f;
    q = q * x2 + 2.26843463e-03f;
    q = q * x2 + 4.89352519e-03f;

    return { p, q };
}

template <class P> inline P tanh (const P& x) noexcept
{
    const auto [numerator, denominator] = tanhRatio (x);
    return numerator / denominator;
}
} // namespace
} // namespace vantrel::fastmath
