#pragma once

#include "KnobBodyCache.h"
#include "PanelMetrics.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrel
{
// Knob drawing: a track with a value arc from the start, or from zero for gains that
// go both ways, a body with a pointer, and hover, pressed and power-off looks. The
// bodies are kept as images, which the knobs of one size share. Message thread only.
class RotaryKnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit RotaryKnobLookAndFeel (const PanelMetrics& panelMetrics) : metrics (panelMetrics) {}

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                           float startAngle, float endAngle, juce::Slider& slider) override;

    // How many knob body images have been rendered, for tests and diagnostics.
    int getBodyRenderCount() const noexcept { return bodies.getRenderCount(); }

private:
    const PanelMetrics& metrics;
    KnobBodyCache bodies;
};
} // namespace vantrel
