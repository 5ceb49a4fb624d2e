#include "VantrelGUI.h"

void VantrelGUI::ToggleButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                                bool highlighted, bool down)
{
    const auto area = button.getLocalBounds().toFloat().reduced (metrics.thickness (0.0012f));
    const auto corner = 0.28f * area.getHeight();
    const auto on = button.getToggleState();

    if (on && metrics.powered)
    {
        auto fill = juce::ColourGradient (juce::Colour (accentA), area.getX(), area.getY(),
                                          juce::Colour (accentB), area.getRight(), area.getBottom(), false);
        fill.multiplyOpacity (down ? 0.7f : (highlighted ? 0.95f : 0.85f));
        g.setGradientFill (fill);
        g.fillRoundedRectangle (area, corner);
        g.setColour (juce::Colour (0x40ffffff));
        g.drawRoundedRectangle (area, corner, metrics.thickness (0.0012f));
        return;
    }

    const auto base = on ? juce::Colour (0xff3a3c48) : juce::Colour (0xff141723);
    g.setColour (down ? base.darker (0.3f) : (highlighted ? base.brighter (0.25f) : base));
    g.fillRoundedRectangle (area, corner);
    g.setColour (juce::Colour (highlighted && metrics.powered ? 0x40ffffff : 0x1cffffff));
    g.drawRoundedRectangle (area, corner, metrics.thickness (0.0012f));
}

void VantrelGUI::ToggleButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    const auto on = button.getToggleState();
    const auto colour = ! metrics.powered ? juce::Colour (on ? 0xffb4b4be : 0xff6e7080)
                      : on                ? juce::Colour (0xffffffff)
                      : highlighted       ? juce::Colour (0xffd0d3e2)
                                          : juce::Colour (0xff8f94a8);

    auto font = juce::Font (std::max (1.0f, 0.0175f * metrics.shortSide), juce::Font::bold);
    font.setExtraKerningFactor (0.12f);
    g.setFont (font);
    g.setColour (colour);
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, false);
}
