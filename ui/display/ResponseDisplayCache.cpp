/*
 * Draws the response display through its cached image, keyed by the settings and the smallest
 * integer rectangle around `bounds`, while the rendering keeps the fractional bounds.
 */
#include "ResponseDisplayCache.h"

#include "ResponseDisplay.h"

namespace vantrel
{
void ResponseDisplayCache::draw (juce::Graphics& g, juce::Rectangle<float> bounds,
                                 const GraphSettings& settings, const DisplayLook& look)
{
    if (bounds.isEmpty())
        return;

    image.draw (g, bounds.getSmallestIntegerContainer(), settings,
                [&] (juce::Graphics& offscreen) { renderResponseDisplay (offscreen, bounds, settings, look); });
}
} // namespace vantrel
