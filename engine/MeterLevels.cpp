/*
 * Turns block peaks into meter positions and lets the stored levels fall from block to block, a
 * higher new peak replacing them at once.
 */
#include "MeterLevels.h"

#include <algorithm>
#include <cmath>

namespace vantrel
{
float MeterLevels::positionOf (float peak) noexcept
{
    if (! std::isfinite (peak) || peak <= 0.000001f)
        return 0.0f;

    const auto decibels = std::max (20.0f * std::log10 (peak), -72.0f);
    return std::clamp ((decibels + 60.0f) / 60.0f, 0.0f, 1.0f);
}

void MeterLevels::publish (const TransientShaper::Peaks& peaks, int numSamples, double sampleRate) noexcept
{
    if (numSamples <= 0)
        return;

    const auto seconds = numSamples / std::max (sampleRate, 1.0);
    // The fall depends on the block's duration, so splitting a block doesn't change it: 480
    // samples at 48 kHz keep exp (-0.01 / 0.075), about 0.875.
    const auto decay = (float) std::exp (-seconds / 0.075);

    const auto fold = [decay] (std::atomic<float>& level, float peak)
    {
        level.store (std::max (level.load() * decay, positionOf (peak)));
    };

    fold (inputLevelLeft, peaks.input[0]);
    fold (outputLevelLeft, peaks.output[0]);
    fold (inputLevelRight, peaks.input[1]);
    fold (outputLevelRight, peaks.output[1]);
}
} // namespace vantrel
