#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace vantrel
{
// The parts of the main panel that change only with its size, the physical pixel scale
// and the power state, kept as one opaque image: a paint then costs a plain copy instead
// of the gradients, plates and text. Owned by the panel; message thread.
class PanelBackdrop
{
public:
    // Draws the backdrop of `area`, first rendering it with `paint` when the area, the
    // context's pixel scale or `powered` differ from the image's. `paint` must cover every
    // pixel of `area`, as the image has no transparency.
    void draw (juce::Graphics& g, juce::Rectangle<int> area, bool powered,
               const std::function<void (juce::Graphics&)>& paint);

    // How many times the image has been rendered, for tests and diagnostics.
    int getRenderCount() const noexcept { return renderCount; }

private:
    bool fits (juce::Rectangle<int> area, float scale, bool powered) const noexcept;

    juce::Image image;
    juce::Rectangle<int> cachedArea;
    float cachedScale = 1.0f;
    bool cachedPowered = true;
    int renderCount = 0;

    JUCE_LEAK_DETECTOR (PanelBackdrop)
};
} // namespace vantrel
