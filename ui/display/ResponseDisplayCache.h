#pragma once

#include "DisplayLook.h"
#include "GraphSettings.h"
#include "ImageCache.h"

namespace vantrel
{
// The response display's offscreen image, owned by the panel and drawn from its
// paint. It is re-rendered only when the parameter snapshot, the display's integer
// rectangle or the context's physical pixel scale changes; otherwise a paint costs
// one image draw. Message thread.
class ResponseDisplayCache
{
public:
    // Draws the display for `settings` into `bounds` (the coordinates of `g`), from the
    // cached image when it still fits. An empty rectangle, or one outside the clip
    // region, draws nothing and leaves the cache as it was.
    void draw (juce::Graphics& g, juce::Rectangle<float> bounds, const GraphSettings& settings, const DisplayLook& look);

    // Whether a paint with `settings` would reuse the image. Not whether the screen shows
    // them: a paint clipped to part of the display renders the whole image anew.
    bool isValidFor (const GraphSettings& settings) const noexcept { return image.holds (settings); }

    // How many times the image has been rendered, for tests and diagnostics.
    int getRenderCount() const noexcept { return image.getRenderCount(); }

private:
    ImageCache<GraphSettings> image;

    JUCE_LEAK_DETECTOR (ResponseDisplayCache)
};
} // namespace vantrel
