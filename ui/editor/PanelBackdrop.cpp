/*
 * Keeps the panel's backdrop as one offscreen image, repainted when the area, pixel scale or power
 * state differs from the cached one.
 */
#include "PanelBackdrop.h"

#include "ui/display/OffscreenLayer.h"

namespace vantrel
{
void PanelBackdrop::draw (juce::Graphics& g, juce::Rectangle<int> area, bool powered,
                          const std::function<void (juce::Graphics&)>& paint)
{
    if (area.isEmpty() || ! g.clipRegionIntersects (area))
        return;

    const auto scale = pixelScaleOf (g);
    // `paint` runs only on a miss, so a change in what it draws does not show by itself.
    if (! fits (area, scale, powered))
    {
        // RGB has no alpha, so `paint` has to cover the whole area.
        image = renderOffscreen (area, scale, paint, juce::Image::RGB);
        cachedArea = area;
        cachedScale = scale;
        cachedPowered = powered;
        ++renderCount;
    }

    drawOffscreen (g, image, cachedArea, cachedScale);
}

bool PanelBackdrop::fits (juce::Rectangle<int> area, float scale, bool powered) const noexcept
{
    return image.isValid() && cachedArea == area && cachedScale == scale && cachedPowered == powered;
}
} // namespace vantrel
