/*
 * Draws the round power switch: an accent glow when on, then a shaded plate with a ring, then the
 * power symbol on top. The lit look comes from the button's own toggle state, while the panel
 * metrics supply the line widths and the inset. They are held by reference, so they must outlive
 * the button.
 */
#include "PowerButton.h"

#include "ui/style/Palette.h"

namespace palette = vantrel::palette;

vantrel::PowerButton::PowerButton (const PanelMetrics& panelMetrics)
    : juce::Button ("Power"), metrics (panelMetrics)
{
    setRepaintsOnMouseActivity (true);
}

// The switch's own toggle state, which its attachment keeps equal to the power parameter.
void vantrel::PowerButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto on = getToggleState();
    const auto area = getLocalBounds().toFloat().reduced (metrics.thickness (0.002f)).reduced (down ? 0.03f * (float) getWidth() : 0.0f);
    const auto centre = area.getCentre();
    const auto radius = 0.5f * std::min (area.getWidth(), area.getHeight());

    if (on)
    {
        // The plate drawn next lies over all but the outer 12 % of the radius, which leaves the
        // glow as a rim around it.
        g.setColour (palette::accent.withAlpha (highlighted ? 0.32f : 0.2f));
        g.fillEllipse (area);
    }

    g.setGradientFill ({ palette::powerButton::plateTop, centre.x, area.getY(), palette::powerButton::plateBottom, centre.x, area.getBottom(), false });
    g.fillEllipse (area.reduced (0.12f * radius));
    g.setColour (on ? palette::accent.withAlpha (0.8f) : (highlighted ? palette::powerButton::ringOffHovered : palette::powerButton::ringOff));
    g.drawEllipse (area.reduced (0.12f * radius), metrics.thickness (0.0016f));

    const auto iconRadius = 0.36f * radius;
    const auto stroke = metrics.thickness (0.0042f);
    juce::Path icon;
    // Angles run clockwise from the top, so 0.2 pi to 1.8 pi leaves a gap of 72 degrees there for
    // the upright stroke.
    icon.addCentredArc (centre.x, centre.y, iconRadius, iconRadius, 0.0f, 0.2f * juce::MathConstants<float>::pi,
                        1.8f * juce::MathConstants<float>::pi, true);
    icon.startNewSubPath (centre.x, centre.y - 1.25f * iconRadius);
    icon.lineTo (centre.x, centre.y - 0.2f * iconRadius);

    const auto iconColour = on ? palette::powerButton::icon
                               : (highlighted ? palette::powerButton::iconOffHovered : palette::powerButton::iconOff);
    g.setColour (iconColour);
    g.strokePath (icon, juce::PathStrokeType (stroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
