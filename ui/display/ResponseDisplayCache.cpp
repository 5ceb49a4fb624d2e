#include "ResponseDisplayCache.h"

#include "OffscreenLayer.h"
#include "ResponseDisplay.h"

namespace vantrel
{
void ResponseDisplayCache::draw (juce::Graphics& g, juce::Rectangle<float> bounds,
                                 const GraphSettings& settings, const DisplayLook& look)
{
    const auto area = bounds.getSmallestIntegerContainer();
    if (bounds.isEmpty() || ! g.clipRegionIntersects (area))
        return;

    const auto scale = pixelScaleOf (g);
    if (! fits (area, scale, settings))
        render (bounds, area, scale, settings, look);

    drawOffscreen (g, image, cachedArea, cachedScale);
}

bool ResponseDisplayCache::isValidFor (const GraphSettings& settings) const noexcept
{
    return valid && image.isValid() && cachedSettings == settings;
}

bool ResponseDisplayCache::fits (juce::Rectangle<int> area, float scale, const GraphSettings& settings) const noexcept
{
    return isValidFor (settings) && cachedArea == area && cachedScale == scale;
}

void ResponseDisplayCache::render (juce::Rectangle<float> bounds, juce::Rectangle<int> area, float scale,
                                   const GraphSettings& settings, const DisplayLook& look)
{
    image = renderOffscreen (area, scale, [&] (juce::Graphics& g) { renderResponseDisplay (g, bounds, settings, look); });

    cachedArea = area;
    cachedScale = scale;
    cachedSettings = settings;
    valid = true;
    ++renderCount;
}
} // namespace vantrel
