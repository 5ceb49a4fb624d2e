#pragma once

#include "PanelMetrics.h"
#include "state/StateDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrel
{
// The "HQ" or "MAX" tag in the header, which a screen reader reads as text. Shown only
// while the signal path runs oversampled, so that the Standard panel draws nothing there.
// Message thread only.
class QualityBadge : public juce::Component
{
public:
    explicit QualityBadge (const PanelMetrics& panelMetrics);

    void show (Quality quality);
    void paint (juce::Graphics& g) override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    const PanelMetrics& metrics;
};
} // namespace vantrel
