#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrel::testing
{
// Stands in for the window a component is shown in: collects the areas it is asked to repaint.
struct RepaintRequests : public juce::CachedComponentImage
{
    explicit RepaintRequests (juce::Component& c) : component (c) {}

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return invalidate (component.getLocalBounds()); }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area);
        return false;
    }
    void releaseResources() override {}

    juce::Component& component;
    juce::RectangleList<int> areas;
};
} // namespace vantrel::testing
