#pragma once

#include <algorithm>
#include <vector>

// Medians over rounds of timings, for measurements that alternate what they compare round
// by round, so that a noisy moment of a shared machine affects both sides of a ratio.
namespace vantrel::testing
{
inline double median (std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

// The median over the rounds of each round's numerator over its denominator.
inline double medianRatio (const std::vector<double>& numerators, const std::vector<double>& denominators)
{
    std::vector<double> ratios;
    for (size_t round = 0; round < std::min (numerators.size(), denominators.size()); ++round)
        ratios.push_back (numerators[round] / denominators[round]);
    return median (ratios);
}
} // namespace vantrel::testing
