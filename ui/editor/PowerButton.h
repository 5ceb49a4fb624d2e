#pragma once

#include "PanelMetrics.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrel
{
// The round power switch; its toggle state follows the power parameter through its attachment.
// Message thread only.
class PowerButton : public juce::Button
{
public:
    explicit PowerButton (const PanelMetrics& panelMetrics);

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    const PanelMetrics& metrics;
};
} // namespace vantrel
