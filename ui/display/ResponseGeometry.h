#pragma once

#include "ResponseModel.h"

#include <juce_graphics/juce_graphics.h>

namespace vantrel
{
// Where the response display puts its plot and how gains map to screen heights:
// linear up to 2.15, then compressing smoothly towards 3.25 at the plot top.
// Pure geometry in the panel's coordinates; message thread in practice, any thread in principle.
struct ResponsePlot
{
    juce::Rectangle<float> area;  // the plot, inside the display's margins
    float baseline = 0.0f;        // screen y of gain 0
    float unit = 0.0f;            // screen height of gain 1 on the linear part

    float yForGain (float gain) const noexcept;
    float xForPoint (int index) const noexcept;
};

// The axis position of a gain before scaling: the gain itself up to 2.15, above it compressed.
float compressedGain (float gain) noexcept;

ResponsePlot layoutResponsePlot (juce::Rectangle<float> display) noexcept;

// The two curves as screen points, the x positions shared.
struct ScreenCurves
{
    ResponseSeries x {};
    ResponseSeries dryY {};
    ResponseSeries shapedY {};
};

ScreenCurves toScreen (const ResponseCurves& curves, const ResponsePlot& plot) noexcept;

// The segments where the shaped curve lies below the dry one (cut) or above it (boost),
// each as the quadrilateral between the two curves.
struct DifferenceRegions
{
    juce::Path cut;
    juce::Path boost;
};

DifferenceRegions findDifferenceRegions (const ScreenCurves& curves);
} // namespace vantrel
