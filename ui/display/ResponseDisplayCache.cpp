#include "ResponseDisplayCache.h"

#include "ResponseDisplay.h"

#include <cmath>

namespace vantrel
{
void ResponseDisplayCache::draw (juce::Graphics& g, juce::Rectangle<float> bounds,
                                 const GraphSettings& settings, const DisplayLook& look)
{
    const auto area = bounds.getSmallestIntegerContainer();
    if (bounds.isEmpty() || ! g.clipRegionIntersects (area))
        return;

    // Rendered at the screen's own resolution, so that a high-density display stays sharp.
    const auto scale = std::max (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    if (! fits (area, scale, settings))
        render (bounds, area, scale, settings, look);

    drawImage (g);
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
    image = juce::Image (juce::Image::ARGB,
                         (int) std::ceil ((float) area.getWidth() * scale),
                         (int) std::ceil ((float) area.getHeight() * scale),
                         true);
    {
        juce::Graphics imageGraphics (image);
        imageGraphics.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY())
                                        .scaled (scale));
        renderResponseDisplay (imageGraphics, bounds, settings, look);
    }

    cachedArea = area;
    cachedScale = scale;
    cachedSettings = settings;
    valid = true;
    ++renderCount;
}

void ResponseDisplayCache::drawImage (juce::Graphics& g) const
{
    if (cachedScale == 1.0f)
    {
        g.drawImageAt (image, cachedArea.getX(), cachedArea.getY());
        return;
    }

    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / cachedScale)
                                       .translated ((float) cachedArea.getX(), (float) cachedArea.getY()));
}
} // namespace vantrel
