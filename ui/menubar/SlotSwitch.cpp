/*
 * Paints a two-letter switch and keeps the accessible description in step with it. A click does
 * not change bActive here: only showActive does, so the owner has to call it after switching slots
 * for the display to follow.
 */
#include "SlotSwitch.h"

#include "ui/style/Palette.h"

namespace palette = vantrel::palette;

SlotSwitch::SlotSwitch() : Button ("A/B Switch")
{
    setTitle ("A/B Switch");
    setDescription ("A is active");
}

void SlotSwitch::showActive (bool bIsActive)
{
    if (bIsActive == bActive)
        return;

    bActive = bIsActive;
    setDescription (bActive ? "B is active" : "A is active");
    repaint();
}

void SlotSwitch::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto opacity = isEnabled() ? 1.0f : 0.35f;
    // The half-pixel inset centres the one-pixel outline on whole pixels, and the clamp keeps a
    // tiny button from giving a negative size.
    const juce::Rectangle<float> area { 0.5f, 0.5f, std::max (0.0f, (float) getWidth() - 1.0f), std::max (0.0f, (float) getHeight() - 1.0f) };
    const auto corner = 5.0f;

    auto plate = palette::chrome::buttonPlate.withAlpha (opacity);
    if (highlighted || down)
        plate = plate.brighter (down ? 0.18f : 0.12f);
    g.setColour (plate);
    g.fillRoundedRectangle (area, corner);

    // In a switch 61 wide the area is 60, so each half is 30 and the lit key, inset by 2, is 26
    // wide. The letters use the same halves.
    const auto lit = bActive ? area.withTrimmedLeft (area.getWidth() / 2.0f) : area.withTrimmedRight (area.getWidth() / 2.0f);
    // Multiplying keeps whatever alpha the palette colour has of its own, where withAlpha would
    // replace it.
    g.setColour (palette::slotSwitch::activeKey.withMultipliedAlpha (opacity));
    g.fillRoundedRectangle (lit.reduced (2.0f), corner - 2.0f);

    g.setColour (palette::chrome::outline.withAlpha (opacity));
    g.drawRoundedRectangle (area, corner, 1.0f);

    g.setFont (juce::Font (std::max (11.0f, 0.5f * (float) getHeight()), juce::Font::bold));
    const auto letter = [&] (const char* name, juce::Rectangle<float> half, bool active)
    {
        g.setColour ((active ? palette::chrome::text : palette::slotSwitch::inactiveText).withMultipliedAlpha (opacity));
        g.drawText (name, half, juce::Justification::centred, false);
    };
    letter ("A", area.withTrimmedRight (area.getWidth() / 2.0f), ! bActive);
    letter ("B", area.withTrimmedLeft (area.getWidth() / 2.0f), bActive);
}
