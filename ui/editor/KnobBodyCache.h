#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace vantrel
{
// Knob bodies kept as images, one per distinct body: knobs of one size share an image,
// and a paint costs one image draw instead of four soft ellipses. Owned by the knobs'
// look; message thread.
class KnobBodyCache
{
public:
    // Everything a body's pixels depend on, in the knob's own coordinates.
    struct Body
    {
        juce::Point<float> centre;
        float radius = 0.0f;
        float shortSide = 0.0f;
        float brightness = 0.0f;

        bool operator== (const Body& other) const noexcept;
    };

    // Draws `body`, which covers `area`, rendering it first with `paint` when no image
    // of it at the context's pixel scale is kept.
    void draw (juce::Graphics& g, const Body& body, juce::Rectangle<int> area,
               const std::function<void (juce::Graphics&)>& paint);

    // How many body images have been rendered, for tests and diagnostics.
    int getRenderCount() const noexcept { return renderCount; }

private:
    struct Entry
    {
        Body body;
        juce::Rectangle<int> area;
        float scale = 1.0f;
        juce::Image image;
    };

    const Entry& entryFor (const Body& body, juce::Rectangle<int> area, float scale,
                           const std::function<void (juce::Graphics&)>& paint);

    // A few sizes times the hover looks; a resize makes new bodies, so old ones are dropped.
    static constexpr size_t maxEntries = 8;
    std::vector<Entry> entries;
    int renderCount = 0;

    JUCE_LEAK_DETECTOR (KnobBodyCache)
};
} // namespace vantrel
