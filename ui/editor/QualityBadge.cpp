/*
 * Shows the oversampled quality in use as a small rounded tag. The component's title is both the
 * text drawn and the name a screen reader gets, so the two stay the same. The colours follow the
 * power flag in the shared metrics, which this class does not watch: its owner has to repaint it
 * when that changes.
 */
#include "QualityBadge.h"

#include "ui/style/Palette.h"

namespace palette = vantrel::palette;

vantrel::QualityBadge::QualityBadge (const PanelMetrics& panelMetrics)
    : metrics (panelMetrics)
{
    setTitle ("HQ");
    setDescription ("Oversampled processing, with latency");
    setInterceptsMouseClicks (false, false);
}

void vantrel::QualityBadge::show (vantrel::Quality quality)
{
    const juce::String text (quality == vantrel::Quality::max ? "MAX" : "HQ");
    // The panel's timer comes here on every tick, so an unchanged text must not cause a repaint.
    if (text != getTitle())
    {
        setTitle (text);
        repaint();
    }
    setVisible (quality != vantrel::Quality::standard);
}

void vantrel::QualityBadge::paint (juce::Graphics& g)
{
    const auto line = metrics.thickness (0.0012f);
    // The outline is stroked centred on its path, so without this inset its outer half would be
    // clipped.
    const auto area = getLocalBounds().toFloat().reduced (0.5f * line);
    const auto corner = 0.28f * area.getHeight();

    if (metrics.powered)
    {
        g.setColour (palette::accent.withAlpha (0.14f));
        g.fillRoundedRectangle (area, corner);
    }
    g.setColour (metrics.powered ? palette::accent.withAlpha (0.7f) : palette::panel::qualityBadgeEdgeOff);
    g.drawRoundedRectangle (area, corner, line);

    auto font = juce::Font (std::max (1.0f, 0.0155f * metrics.shortSide), juce::Font::bold);
    font.setExtraKerningFactor (0.12f);
    g.setFont (font);
    g.setColour (metrics.powered ? palette::panel::qualityBadgeText : palette::panel::qualityBadgeTextOff);
    g.drawText (getTitle(), getLocalBounds(), juce::Justification::centred, false);
}

std::unique_ptr<juce::AccessibilityHandler> vantrel::QualityBadge::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::staticText);
}
