#include "KnobBodyCache.h"

#include "ui/display/OffscreenLayer.h"

namespace vantrel
{
bool KnobBodyCache::Body::operator== (const Body& other) const noexcept
{
    return centre == other.centre && radius == other.radius && shortSide == other.shortSide
        && brightness == other.brightness;
}

void KnobBodyCache::draw (juce::Graphics& g, const Body& body, juce::Rectangle<int> area,
                          const std::function<void (juce::Graphics&)>& paint)
{
    if (area.isEmpty() || ! g.clipRegionIntersects (area))
        return;

    const auto& entry = entryFor (body, area, pixelScaleOf (g), paint);
    drawOffscreen (g, entry.image, entry.area, entry.scale);
}

const KnobBodyCache::Entry& KnobBodyCache::entryFor (const Body& body, juce::Rectangle<int> area, float scale,
                                                     const std::function<void (juce::Graphics&)>& paint)
{
    for (const auto& entry : entries)
        if (entry.body == body && entry.area == area && entry.scale == scale)
            return entry;

    if (entries.size() >= maxEntries)
        entries.erase (entries.begin());

    entries.push_back ({ body, area, scale, renderOffscreen (area, scale, paint) });
    ++renderCount;
    return entries.back();
}
} // namespace vantrel
