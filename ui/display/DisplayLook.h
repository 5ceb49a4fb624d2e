#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vantrel
{
// What the response display takes from the panel that hosts it: the panel's short
// side for sizes, its fonts and its logo. Its colours are the palette's. Message thread.
struct DisplayLook
{
    // min (panel width, panel height) in pixels.
    float shortSide = 0.0f;
    // The panel's scaledFont (heightFraction, style), style 0 plain or 1 bold.
    std::function<juce::Font (float, int)> scaledFont;
    // Drawn faintly behind the curves; may be null.
    const juce::Drawable* logo = nullptr;

    // A line thickness of `proportion` of the short side, never below one pixel.
    float thickness (float proportion) const noexcept { return std::max (1.0f, shortSide * proportion); }
};
} // namespace vantrel
