#pragma once

#include "OffscreenLayer.h"

#include <array>

namespace vantrel
{
// Offscreen images of a rectangle of the panel, each kept under what its pixels depend
// on: the integer area, the context's pixel scale and `Settings`, the rest of what the
// paint draws. A paint whose key is kept costs one image draw. Up to `capacity` images
// are kept and the oldest is dropped first; `format` is RGB for a paint that covers every
// pixel, which draws back as a plain copy. Owned by whoever paints it; message thread.
template <typename Settings, size_t capacity = 1, juce::Image::PixelFormat format = juce::Image::ARGB>
class ImageCache
{
public:
    // Draws the image of `area` for `settings`, first rendering it with `paint`, in the
    // coordinates of `g`, when none is kept for them at the context's pixel scale. An empty
    // area, or one outside the clip region, draws nothing, keeps the images and returns false.
    template <typename Paint>
    bool draw (juce::Graphics& g, juce::Rectangle<int> area, const Settings& settings, const Paint& paint)
    {
        if (area.isEmpty() || ! g.clipRegionIntersects (area))
            return false;

        const auto scale = pixelScaleOf (g);
        drawOffscreen (g, imageFor (area, scale, settings, paint), area, scale);
        return true;
    }

    // Whether an image drawn with `settings` is kept, at whatever area and scale.
    bool holds (const Settings& settings) const noexcept
    {
        for (const auto& entry : entries)
            if (entry.image.isValid() && entry.settings == settings)
                return true;
        return false;
    }

    // How many images have been rendered, for tests and diagnostics.
    int getRenderCount() const noexcept { return renderCount; }

private:
    struct Entry
    {
        juce::Rectangle<int> area;
        float scale = 1.0f;
        Settings settings {};
        juce::Image image;
    };

    template <typename Paint>
    const juce::Image& imageFor (juce::Rectangle<int> area, float scale, const Settings& settings, const Paint& paint)
    {
        for (const auto& entry : entries)
            if (entry.image.isValid() && entry.area == area && entry.scale == scale && entry.settings == settings)
                return entry.image;

        auto& oldest = entries[next];
        next = (next + 1) % capacity;
        oldest = { area, scale, settings, renderOffscreen (area, scale, paint, format) };
        ++renderCount;
        return oldest.image;
    }

    std::array<Entry, capacity> entries;
    size_t next = 0;
    int renderCount = 0;

    JUCE_LEAK_DETECTOR (ImageCache)
};
} // namespace vantrel
