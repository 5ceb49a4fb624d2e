#pragma once

#include "TransientShaper.h"

#include <atomic>

namespace vantrel
{
// The IN and OUT meter readings: positions 0..1, linear in dB over -60..0 dBFS,
// with instant attack and a 75 ms exponential fall. The audio thread publishes
// once per block; the editor reads at any time. Lock-free.
struct MeterLevels
{
    std::atomic<float> inputLevelLeft { 0.0f };
    std::atomic<float> inputLevelRight { 0.0f };
    std::atomic<float> outputLevelLeft { 0.0f };
    std::atomic<float> outputLevelRight { 0.0f };

    // Audio thread: folds in one block's peaks. A block of no samples changes nothing.
    void publish (const TransientShaper::Peaks& peaks, int numSamples, double sampleRate) noexcept;

    // A peak as a meter position; 0 for silence and for anything not finite.
    static float positionOf (float peak) noexcept;
};
} // namespace vantrel
