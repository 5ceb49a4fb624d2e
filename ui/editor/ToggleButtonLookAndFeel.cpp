/*
 * Paints the toggles as keys, lit with an accent gradient when selected while the panel is on.
 * fillKey and outlineKey take the same shape and corner from the button's connected edges, so fill
 * and edge line up. Nothing is kept per button: one look can serve many, and size and power are
 * read from the shared metrics at each paint.
 */
#include "ToggleButtonLookAndFeel.h"

#include "ui/style/Palette.h"

namespace palette = vantrel::palette;

namespace
{
bool isConnected (const juce::Button& button)
{
    return button.isConnectedOnLeft() || button.isConnectedOnRight();
}

juce::Path keyShape (const juce::Button& button, juce::Rectangle<float> area, float corner)
{
    const auto left = ! button.isConnectedOnLeft(), right = ! button.isConnectedOnRight();
    juce::Path path;
    // The flags are top left, top right, bottom left, bottom right. In a row of three the first
    // key is round on the left, the middle one square and the last round on the right.
    path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), corner, corner, left, right, left, right);
    return path;
}

float cornerOf (juce::Rectangle<float> area) { return 0.28f * area.getHeight(); }
} // namespace

void vantrel::ToggleButtonLookAndFeel::fillKey (juce::Graphics& g, const juce::Button& button, juce::Rectangle<float> area) const
{
    if (isConnected (button))
        g.fillPath (keyShape (button, area, cornerOf (area)));
    else
        g.fillRoundedRectangle (area, cornerOf (area));
}

void vantrel::ToggleButtonLookAndFeel::outlineKey (juce::Graphics& g, const juce::Button& button, juce::Rectangle<float> area) const
{
    if (isConnected (button))
        g.strokePath (keyShape (button, area, cornerOf (area)), juce::PathStrokeType (metrics.thickness (0.0012f)));
    else
        g.drawRoundedRectangle (area, cornerOf (area), metrics.thickness (0.0012f));
}

void vantrel::ToggleButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                                bool highlighted, bool down)
{
    // Half of the outline's width falls outside its path; the inset keeps it within the button.
    const auto area = button.getLocalBounds().toFloat().reduced (metrics.thickness (0.0012f));
    const auto on = button.getToggleState();

    if (on && metrics.powered)
    {
        auto fill = juce::ColourGradient (palette::accent, area.getX(), area.getY(),
                                          palette::secondaryAccent, area.getRight(), area.getBottom(), false);
        fill.multiplyOpacity (down ? 0.7f : (highlighted ? 0.95f : 0.85f));
        g.setGradientFill (fill);
        fillKey (g, button, area);
        g.setColour (palette::toggle::edgeLit);
        outlineKey (g, button, area);
        return;
    }

    // A selected key comes here too while the power is off, and takes a colour entry of its own
    // instead of the gradient.
    const auto base = on ? palette::toggle::selectedKeyOff : palette::toggle::key;
    g.setColour (down ? base.darker (0.3f) : (highlighted ? base.brighter (0.25f) : base));
    fillKey (g, button, area);
    g.setColour (highlighted && metrics.powered ? palette::toggle::edgeLit : palette::toggle::edge);
    outlineKey (g, button, area);
}

void vantrel::ToggleButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    const auto on = button.getToggleState();
    // Power is tested first, so with it off hovering leaves the text as it is; a selected key's
    // text ignores hovering as well.
    const auto colour = ! metrics.powered ? (on ? palette::toggle::textSelectedOff : palette::toggle::textOff)
                      : on                ? palette::toggle::textSelected
                      : highlighted       ? palette::toggle::textHovered
                                          : palette::toggle::text;

    g.setFont (getKeyFont());
    g.setColour (colour);
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, false);
}

juce::Font vantrel::ToggleButtonLookAndFeel::getKeyFont() const
{
    // Worked out from the present short side at each call, so a copy kept across a resize goes
    // stale. A fraction of 0.0175 at 600 gives a height of 10.5.
    auto font = juce::Font (std::max (1.0f, textHeight * metrics.shortSide), juce::Font::bold);
    font.setExtraKerningFactor (0.12f);
    return font;
}
