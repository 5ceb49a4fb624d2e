#pragma once

#include "engine/Parameters.h"

namespace vantrel
{
// The parameter snapshot the response display is drawn from, and the key of its
// cached image. Plain values: dB for attack and sustain, percent for sensitivity,
// punch, clip and mix; focus and mode as whole indices; power as 1 or 0.
// A plain value type, read and compared on the message thread.
struct GraphSettings
{
    float attack = 0.0f;
    float sustain = 0.0f;
    float sensitivity = 0.0f;
    float punch = 0.0f;
    float clip = 0.0f;
    float mix = 0.0f;
    float focus = 0.0f;
    float mode = 0.0f;
    float power = 0.0f;

    bool isPowered() const noexcept { return power >= 0.5f; }

    bool operator== (const GraphSettings& other) const noexcept;
    bool operator!= (const GraphSettings& other) const noexcept { return ! (*this == other); }
};

// The display's view of one snapshot of plain values.
GraphSettings makeGraphSettings (const PlainValues& plain) noexcept;
} // namespace vantrel
