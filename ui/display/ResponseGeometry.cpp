/*
 * Turns modelled gains into screen coordinates and paths. layoutResponsePlot fixes the plot
 * rectangle, baseline and unit from the display's size, toScreen places both curves with them, and
 * findDifferenceRegions fills the gap between the placed curves segment by segment. Nothing is
 * kept between calls.
 */
#include "ResponseGeometry.h"

#include <cmath>

namespace vantrel
{
namespace
{
// axisTop is linearTop plus compressionSpan, the limit that compressed gains approach, so the
// three have to change together.
constexpr float linearTop = 2.15f;
constexpr float compressionSpan = 1.1f;
constexpr float axisTop = 3.25f;

void addQuad (juce::Path& path, const ScreenCurves& curves, size_t i)
{
    path.startNewSubPath (curves.x[i - 1], curves.dryY[i - 1]);
    path.lineTo (curves.x[i], curves.dryY[i]);
    path.lineTo (curves.x[i], curves.shapedY[i]);
    path.lineTo (curves.x[i - 1], curves.shapedY[i - 1]);
    path.closeSubPath();
}
} // namespace

float compressedGain (float gain) noexcept
{
    const auto v = std::max (gain, 0.0f);
    if (v <= linearTop)
        return v;
    // The slope here is 1 at 2.15, so the two parts join without a kink. A gain of 3.25 gives 2.15
    // + 1.1 * (1 - 1/e), about 2.85.
    return linearTop + compressionSpan * (1.0f - std::exp (-(v - linearTop) / compressionSpan));
}

float ResponsePlot::yForGain (float gain) const noexcept
{
    // The max keeps the limits in order for jlimit even if the baseline lies above the area's top.
    return juce::jlimit (area.getY(), std::max (area.getY(), baseline), baseline - compressedGain (gain) * unit);
}

float ResponsePlot::xForPoint (int index) const noexcept
{
    return area.getX() + (float) index / (float) (responsePointCount - 1) * area.getWidth();
}

ResponsePlot layoutResponsePlot (juce::Rectangle<float> display) noexcept
{
    const auto w = display.getWidth();
    const auto h = display.getHeight();
    auto plot = display.reduced (0.068f * w, 0.09f * h);
    plot.removeFromTop (std::min (plot.getHeight(), 0.035f * h));
    plot.removeFromBottom (std::min (plot.getHeight(), 0.06f * h));

    ResponsePlot result;
    result.area = plot;
    result.baseline = plot.getBottom() - 0.1f * plot.getHeight();
    result.unit = (result.baseline - plot.getY()) / axisTop;
    return result;
}

ScreenCurves toScreen (const ResponseCurves& curves, const ResponsePlot& plot) noexcept
{
    ScreenCurves screen;
    for (size_t i = 0; i < (size_t) responsePointCount; ++i)
    {
        screen.x[i] = plot.xForPoint ((int) i);
        screen.dryY[i] = plot.yForGain (curves.dry[i]);
        screen.shapedY[i] = plot.yForGain (curves.shaped[i]);
    }
    return screen;
}

DifferenceRegions findDifferenceRegions (const ScreenCurves& curves)
{
    DifferenceRegions regions;
    for (size_t i = 1; i < (size_t) responsePointCount; ++i)
    {
        // The mean heights pick the side, so a segment in which the curves cross goes whole into
        // one region.
        const auto dryMid = 0.5f * (curves.dryY[i - 1] + curves.dryY[i]);
        const auto shapedMid = 0.5f * (curves.shapedY[i - 1] + curves.shapedY[i]);
        if (std::abs (shapedMid - dryMid) < 0.0001f)
            continue;

        // Screen y grows downwards: a shaped mid below the dry one is a cut.
        addQuad (shapedMid > dryMid ? regions.cut : regions.boost, curves, i);
    }
    return regions;
}
} // namespace vantrel
