#pragma once

#include "GraphSettings.h"

#include <array>

namespace vantrel
{
// The response display's model: what a fixed drum-hit envelope (dry) looks like
// after shaping over its first 500 ms, as gains at 221 evenly spaced times.
// Pure functions of a snapshot; no allocation; any thread.
inline constexpr int responsePointCount = 221;
inline constexpr float responseDurationSeconds = 0.5f;

using ResponseSeries = std::array<float, responsePointCount>;

struct ResponseCurves
{
    ResponseSeries dry {};
    ResponseSeries shaped {};
};

// The attack boost in dB that the settings give the hit's spike.
float attackGainDb (const GraphSettings& settings) noexcept;

// The dry test envelope at `seconds` after the hit.
float dryResponse (float seconds) noexcept;

ResponseCurves computeResponseCurves (const GraphSettings& settings) noexcept;
} // namespace vantrel
