#pragma once

#include <algorithm>

namespace vantrel
{
// What the control drawing needs from the panel: the short side that all sizes are
// proportions of, and whether the plug-in is powered. A plain value, read on the message thread.
struct PanelMetrics
{
    float shortSide = 1.0f;
    bool powered = true;

    // A line thickness of `proportion` of the short side, never below one pixel.
    float thickness (float proportion) const noexcept { return std::max (1.0f, shortSide * proportion); }
};
} // namespace vantrel
