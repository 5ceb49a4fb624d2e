#include "VantrelGUI.h"

#include "ui/style/Palette.h"

namespace palette = vantrel::palette;

namespace
{
void drawSpacedText (juce::Graphics& g, const juce::String& text, juce::Font font, juce::Rectangle<float> area,
                     juce::Justification justification, float spacing)
{
    font.setExtraKerningFactor (spacing);
    g.setFont (font);
    g.drawText (text, area, justification, false);
}
} // namespace

void VantrelGUI::paint (juce::Graphics& g)
{
    {
        // The live picture is opaque: what lies under it is never seen, so a tick that repaints
        // only the picture draws nothing else.
        const juce::Graphics::ScopedSaveState saved (g);
        if (shownView == vantrel::DisplayView::live && metrics.powered)
            g.excludeClipRegion (vantrel::LiveView::pictureArea (layout.responseDisplayBounds));
        backdrop.draw (g, getLocalBounds(), metrics.powered, [this] (juce::Graphics& image) { paintBackdrop (image); });
    }
    paintDisplay (g);
    paintMeters (g);
}

// Everything that changes only with the size and the power; the captions clear the display
// and the meters, so drawing them before those changes no pixel.
void VantrelGUI::paintBackdrop (juce::Graphics& g) const
{
    paintBackground (g);
    paintFrame (g);
    paintSections (g);
    paintHeader (g);
    paintKnobCaptions (g);
    paintToggleCaptions (g);
    paintHeaderCaption (g);
}

vantrel::GraphSettings VantrelGUI::getGraphSettings() const noexcept
{
    return vantrel::makeGraphSettings (readPlainValues());
}

void VantrelGUI::paintDisplay (juce::Graphics& g)
{
    vantrel::DisplayLook look;
    look.shortSide = metrics.shortSide;
    look.scaledFont = [this] (float fraction, int style) { return scaledFont (fraction, style); };
    look.logo = logo.get();
    if (shownView == vantrel::DisplayView::live)
        liveView.draw (g, layout.responseDisplayBounds, metrics.powered, look);
    else
        displayCache.draw (g, layout.responseDisplayBounds, getGraphSettings(), look);
}

void VantrelGUI::paintMeters (juce::Graphics& g)
{
    const auto look = meterLook();
    // Each within its own rectangle: the renderer sizes every shape it fills by the clip's
    // bounds, which a tick that also repaints the live picture makes large.
    const auto drawClipped = [&g] (juce::Rectangle<float> area, auto&& draw)
    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (area.getSmallestIntegerContainer());
        draw();
    };
    drawClipped (layout.inputMeterBounds, [&] { inputMeter.draw (g, layout.inputMeterBounds, "IN", look); });
    drawClipped (layout.outputMeterBounds, [&] { outputMeter.draw (g, layout.outputMeterBounds, "OUT", look); });
}

vantrel::MeterLook VantrelGUI::meterLook() const noexcept
{
    return { metrics.shortSide, (float) getHeight(), metrics.powered };
}

juce::Colour VantrelGUI::captionColour() const
{
    return metrics.powered ? palette::panel::caption : palette::panel::captionOff;
}

juce::Rectangle<float> VantrelGUI::frameBounds() const
{
    return getLocalBounds().toFloat().reduced (0.01f * (float) getWidth(), 0.02f * (float) getHeight());
}

float VantrelGUI::frameCorner() const
{
    return std::max (1.0f, 0.024f * metrics.shortSide);
}

// Only the margin around the frame shows the gradient, so the frame's solid inside is left out
// of it: a gradient costs far more per pixel than a solid fill.
void VantrelGUI::paintBackground (juce::Graphics& g) const
{
    const juce::Graphics::ScopedSaveState saved (g);
    g.excludeClipRegion (frameBounds().reduced (frameCorner()).getSmallestIntegerContainer().reduced (1));
    g.setGradientFill ({ palette::panel::backgroundTop, 0.0f, 0.0f, palette::panel::backgroundBottom, 0.0f, (float) getHeight(), false });
    g.fillAll();
}

void VantrelGUI::paintFrame (juce::Graphics& g) const
{
    const auto frame = frameBounds();
    const auto corner = frameCorner();

    {
        // The section plates cover most of it; their insides are not filled twice.
        const juce::Graphics::ScopedSaveState saved (g);
        for (const auto& section : sections())
            g.excludeClipRegion (section.reduced (sectionCorner()).getSmallestIntegerContainer().reduced (1));
        g.setColour (palette::panel::frame);
        g.fillRoundedRectangle (frame, corner);
    }

    const auto edge = metrics.powered ? palette::accent.withAlpha (0.3f) : palette::panel::frameEdgeOff;
    g.setColour (edge);
    g.drawRoundedRectangle (frame, corner, metrics.thickness (0.0016f));
}

std::array<juce::Rectangle<float>, 4> VantrelGUI::sections() const
{
    return { layout.leftColumn, layout.centreTop, layout.knobRow, layout.rightColumn };
}

float VantrelGUI::sectionCorner() const
{
    return std::max (1.0f, 0.016f * metrics.shortSide);
}

// Recessed plates behind the three areas of controls and the display.
void VantrelGUI::paintSections (juce::Graphics& g) const
{
    const auto corner = sectionCorner();
    for (const auto& section : sections())
    {
        g.setColour (palette::panel::section);
        g.fillRoundedRectangle (section, corner);
        g.setColour (palette::panel::sectionEdge);
        g.drawRoundedRectangle (section, corner, metrics.thickness (0.0012f));
    }
}

void VantrelGUI::paintHeader (juce::Graphics& g) const
{
    auto area = layout.headerLine;
    const auto iconSide = 0.62f * area.getHeight();

    if (logo != nullptr)
    {
        // Clipped first: a drawable with opacity renders through a layer the size of the clip.
        const auto icon = area.removeFromLeft (iconSide).withSizeKeepingCentre (iconSide, iconSide);
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (icon.getSmallestIntegerContainer());
        logo->drawWithin (g, icon, juce::RectanglePlacement::centred, metrics.powered ? 0.9f : 0.45f);
        area.removeFromLeft (0.35f * iconSide);
    }

    const auto titleFont = scaledFont (0.036f, 1);
    const auto titleWidth = 1.12f * (float) titleFont.getStringWidth ("VANTREL Q7");
    g.setColour (metrics.powered ? palette::panel::title : palette::panel::titleOff);
    drawSpacedText (g, "VANTREL Q7", titleFont, area.removeFromLeft (titleWidth), juce::Justification::centredLeft, 0.06f);

    const auto divider = area.removeFromLeft (0.03f * metrics.shortSide);
    g.setColour ((metrics.powered ? palette::accent : palette::panel::dividerOff).withAlpha (0.7f));
    g.fillRect (juce::Rectangle<float> (metrics.thickness (0.0016f), 0.42f * area.getHeight()).withCentre (divider.getCentre()));

    g.setColour (metrics.powered ? palette::panel::subtitle : palette::panel::subtitleOff);
    drawSpacedText (g, "TRANSIENT SHAPER", scaledFont (0.02f, 0), area, juce::Justification::centredLeft, 0.22f);

    if (metrics.powered)
    {
        const auto line = layout.header.withY (layout.header.getBottom() - 0.09f * layout.header.getHeight())
                              .withHeight (metrics.thickness (0.0014f))
                              .withWidth (0.3f * layout.header.getWidth());
        g.setGradientFill ({ palette::accent.withAlpha (0.55f), line.getX(), line.getY(),
                             palette::secondaryAccent.withAlpha (0.0f), line.getRight(), line.getY(), false });
        g.fillRect (line);
    }
}

// Each knob's parameter name in capitals.
void VantrelGUI::paintKnobCaptions (juce::Graphics& g) const
{
    for (size_t k = 0; k < knobs.size(); ++k)
        drawKnobCaption (g, layout.knobs[k], juce::String (knobParameter (k).name).toUpperCase());
}

// Above the knob, centred on it.
void VantrelGUI::drawKnobCaption (juce::Graphics& g, juce::Rectangle<int> knobBounds, const juce::String& text) const
{
    const auto knob = knobBounds.toFloat();
    const auto height = 0.03f * metrics.shortSide;
    const auto area = juce::Rectangle<float> (knob.getX() - 0.5f * knob.getWidth(), knob.getY() - 1.05f * height,
                                              2.0f * knob.getWidth(), height);
    g.setColour (captionColour());
    drawSpacedText (g, text, scaledFont (0.0175f, 1), area, juce::Justification::centred, 0.14f);
}

void VantrelGUI::paintToggleCaptions (juce::Graphics& g) const
{
    forEachKeyGroup ([this, &g] (const vantrel::ParameterPlace& entry, const vantrel::KeyStack& group)
                     { drawStripCaption (g, group.caption, juce::String (vantrel::definitionOf (entry).name).toUpperCase()); });
}

void VantrelGUI::paintHeaderCaption (juce::Graphics& g) const
{
    g.setColour (captionColour());
    drawSpacedText (g, juce::String (vantrel::parameterTable[vantrel::headerChoice()].name).toUpperCase(), scaledFont (0.0155f, 1),
                    layout.headerCaption, juce::Justification::centredRight, 0.14f);
}

// The caption between two hairlines that run to the strip's edges.
void VantrelGUI::drawStripCaption (juce::Graphics& g, juce::Rectangle<float> strip, const juce::String& text) const
{
    auto font = scaledFont (0.0175f, 1);
    font.setExtraKerningFactor (0.14f);
    const auto textWidth = (float) font.getStringWidth (text) + 0.03f * metrics.shortSide;
    const auto textArea = strip.withSizeKeepingCentre (textWidth, strip.getHeight());
    const auto lineThickness = metrics.thickness (0.0012f);

    g.setColour (palette::panel::stripLine);
    for (const auto& side : { strip.withRight (textArea.getX()), strip.withLeft (textArea.getRight()) })
        g.fillRect (side.withSizeKeepingCentre (side.getWidth(), lineThickness));

    g.setColour (captionColour());
    g.setFont (font);
    g.drawText (text, textArea, juce::Justification::centred, false);
}
