#pragma once

#include "engine/Parameters.h"

namespace vantrel
{
// Whether the response display draws from a parameter: all do but the output gain and what
// is heard, which change neither the curves nor their labels.
constexpr bool isDrawn (ParameterIndex parameter) noexcept
{
    return parameter != outputIndex && parameter != listenIndex;
}

// The parameter snapshot the response display is drawn from, and the key of its cached
// image: the plain values of the drawn parameters, choices as whole indices and toggles as
// 1 or 0, the others held at 0 so that moving them repaints nothing. A plain value type,
// read and compared on the message thread.
struct GraphSettings
{
    PlainValues values {};

    float operator[] (ParameterIndex parameter) const noexcept { return values[parameter]; }
    float& operator[] (ParameterIndex parameter) noexcept { return values[parameter]; }

    bool isPowered() const noexcept { return isPowerOn (values[powerIndex]); }

    bool operator== (const GraphSettings& other) const noexcept { return values == other.values; }
    bool operator!= (const GraphSettings& other) const noexcept { return ! (*this == other); }
};

// The display's view of one snapshot of plain values.
GraphSettings makeGraphSettings (const PlainValues& plain) noexcept;
} // namespace vantrel
