#pragma once

#include <array>
#include <cstddef>

namespace vantrel
{
// The signal path's smoothed controls: one for each continuous parameter and the power
// switch, and a weight for each signal LISTEN can choose. The targets, the smoothers and
// the kernel's controls are arrays indexed by these.
enum ShaperControl
{
    attackControl, sustainControl, sensitivityControl, punchControl, clipControl,
    mixControl, outputGainControl, powerControl,
    listenOutputControl, listenDeltaControl, listenTransientControl, listenSustainControl,
    numShaperControls
};

// Where a control acts: in the shaping, which runs at the internal rate while oversampling;
// in the mix and gains after it; or as the weight of a listened signal.
enum class ControlRole { shaping, mixing, listening };

struct ControlDefinition
{
    ShaperControl control;
    double rampSeconds;
    ControlRole role;
    float neutral; // before any target: what leaves the signal as it is
};

inline constexpr std::array<ControlDefinition, numShaperControls> controlTable { {
    { attackControl,          0.02, ControlRole::shaping,   0.0f },
    { sustainControl,         0.02, ControlRole::shaping,   0.0f },
    { sensitivityControl,     0.03, ControlRole::shaping,   0.0f },
    { punchControl,           0.03, ControlRole::shaping,   0.0f },
    { clipControl,            0.03, ControlRole::shaping,   0.0f },
    { mixControl,             0.03, ControlRole::mixing,    0.0f },
    { outputGainControl,      0.02, ControlRole::mixing,    1.0f },
    { powerControl,           0.02, ControlRole::mixing,    0.0f },
    { listenOutputControl,    0.02, ControlRole::listening, 1.0f },
    { listenDeltaControl,     0.02, ControlRole::listening, 0.0f },
    { listenTransientControl, 0.02, ControlRole::listening, 0.0f },
    { listenSustainControl,   0.02, ControlRole::listening, 0.0f },
} };

constexpr bool isInControlOrder() noexcept
{
    for (int k = 0; k < numShaperControls; ++k)
        if (controlTable[(size_t) k].control != k)
            return false;
    return true;
}
static_assert (isInControlOrder(), "one row for each control, in order");

using ControlValues = std::array<float, numShaperControls>;

constexpr ControlValues neutralControls() noexcept
{
    ControlValues values {};
    for (const auto& row : controlTable)
        values[(size_t) row.control] = row.neutral;
    return values;
}
} // namespace vantrel
