#pragma once

#include "PanelMetrics.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrel
{
// The focus and mode toggles: dark keys that light up in the accent colours when selected.
// Keys connected on a side are square there, so that a row of them reads as one segmented
// control. The text is `textFraction` of the panel's short side high. Message thread only.
class ToggleButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit ToggleButtonLookAndFeel (const PanelMetrics& panelMetrics, float textFraction = 0.0175f)
        : metrics (panelMetrics), textHeight (textFraction) {}

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;

    // What a key's text is drawn in at the panel's present size.
    juce::Font getKeyFont() const;

private:
    void fillKey (juce::Graphics& g, const juce::Button& button, juce::Rectangle<float> area) const;
    void outlineKey (juce::Graphics& g, const juce::Button& button, juce::Rectangle<float> area) const;

    const PanelMetrics& metrics;
    const float textHeight;
};
} // namespace vantrel
