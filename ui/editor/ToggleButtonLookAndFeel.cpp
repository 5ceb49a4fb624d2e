#include "VantrelGUI.h"

#include "ui/style/Palette.h"

namespace palette = vantrel::palette;

void VantrelGUI::ToggleButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                                bool highlighted, bool down)
{
    const auto area = button.getLocalBounds().toFloat().reduced (metrics.thickness (0.0012f));
    const auto corner = 0.28f * area.getHeight();
    const auto on = button.getToggleState();

    if (on && metrics.powered)
    {
        auto fill = juce::ColourGradient (palette::accent, area.getX(), area.getY(),
                                          palette::secondaryAccent, area.getRight(), area.getBottom(), false);
        fill.multiplyOpacity (down ? 0.7f : (highlighted ? 0.95f : 0.85f));
        g.setGradientFill (fill);
        g.fillRoundedRectangle (area, corner);
        g.setColour (palette::toggle::edgeLit);
        g.drawRoundedRectangle (area, corner, metrics.thickness (0.0012f));
        return;
    }

    const auto base = on ? palette::toggle::selectedKeyOff : palette::toggle::key;
    g.setColour (down ? base.darker (0.3f) : (highlighted ? base.brighter (0.25f) : base));
    g.fillRoundedRectangle (area, corner);
    g.setColour (highlighted && metrics.powered ? palette::toggle::edgeLit : palette::toggle::edge);
    g.drawRoundedRectangle (area, corner, metrics.thickness (0.0012f));
}

void VantrelGUI::ToggleButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    const auto on = button.getToggleState();
    const auto colour = ! metrics.powered ? (on ? palette::toggle::textSelectedOff : palette::toggle::textOff)
                      : on                ? palette::toggle::textSelected
                      : highlighted       ? palette::toggle::textHovered
                                          : palette::toggle::text;

    auto font = juce::Font (std::max (1.0f, 0.0175f * metrics.shortSide), juce::Font::bold);
    font.setExtraKerningFactor (0.12f);
    g.setFont (font);
    g.setColour (colour);
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, false);
}
