/*
 * Paints the transient response graph, and supplies the frame, plot background, title and legend
 * item that the live view also uses. renderResponseDisplay draws the chrome first and stops there
 * when powered off; otherwise it layers logo, grid, axis, curves, legend, badges and time labels
 * over it. Positions derive from the display's rectangle and the plot that layoutResponsePlot
 * places in it, stroke and font sizes from the DisplayLook, so a change of size needs no other
 * adjustment here. Nothing is kept between calls, but the colour and font set on the graphics
 * context carry over from one helper to the next, and a few helpers draw with what their caller
 * set.
 */
#include "ResponseDisplay.h"

#include "ResponseGeometry.h"

#include "ui/style/Palette.h"

#include <cmath>

namespace vantrel
{
namespace
{
constexpr int plain = juce::Font::plain;
constexpr int bold = juce::Font::bold;

// The colours the display derives from the panel's two accents.
struct DisplayColours
{
    // A fifth of the way from the first accent to the second. LiveColours in the live view repeats
    // this mix for its output level, so the two must change together to keep matching.
    juce::Colour shaped = palette::accent.interpolatedWith (palette::secondaryAccent, 0.2f);
    juce::Colour fill = palette::display::cream.interpolatedWith (shaped, 0.55f);
};

juce::Colour grid (juce::uint8 alpha) { return palette::display::grid.withAlpha (alpha); }

// Halves go away from zero: 10.5 becomes 11 and -10.5 becomes -11. Coordinates passed through here
// are whole before roundedRect converts them, which leaves it no ties to settle.
float roundAway (float value) { return std::round (value); }

juce::Rectangle<int> roundedRect (float x, float y, float w, float h)
{
    return juce::Rectangle<float> (x, y, w, h).toNearestInt();
}

void drawFrame (juce::Graphics& g, juce::Rectangle<float> bounds, bool powered, const DisplayLook& look)
{
    // Inset by half the stroke, so that the frame stays within the cached image of the rectangle.
    const auto thickness = look.thickness (0.0014f);
    // The cast picks the 0 to 255 overload of withAlpha, here 46 of 255 or about 18%; a plain int
    // would be ambiguous with the 0 to 1 float overload.
    g.setColour (powered ? palette::accent.withAlpha ((juce::uint8) 0x2e) : palette::display::frameOff);
    g.drawRoundedRectangle (bounds.reduced (0.5f * thickness), 0.04f * bounds.getHeight(), thickness);
}

void drawPlotBackground (juce::Graphics& g, juce::Rectangle<float> plot, const DisplayLook& look)
{
    // LiveView::pictureArea repeats this 0.06 to keep its opaque picture clear of the rounded
    // corners. A larger radius here alone could let the picture cover them.
    const auto corner = 0.06f * plot.getHeight();
    // Runs diagonally from corner to corner. The live view rebuilds the same gradient in
    // plotGradient to colour its empty columns, so colours or end points changed only here would
    // make its picture stand out from the plot around it.
    g.setGradientFill (juce::ColourGradient (palette::display::plotTop, plot.getTopLeft(),
                                             palette::display::plotBottom, plot.getBottomRight(), false));
    g.fillRoundedRectangle (plot, corner);
    g.setColour (palette::display::plotEdge);
    g.drawRoundedRectangle (plot, corner, look.thickness (0.001f));
}

void drawTitle (juce::Graphics& g, juce::Rectangle<float> bounds, const juce::String& title, bool powered, const DisplayLook& look)
{
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    g.setColour (powered ? palette::display::title : palette::display::titleOff);
    g.setFont (look.scaledFont (0.014f, bold));
    // The title's box ends at 0.33 of the width, ahead of the legend, which starts at 0.4: on a
    // display 1000 wide, 330 against 400.
    g.drawText (title, roundedRect (x + 0.02f * w, y + 0.004f * h, 0.31f * w, 0.05f * h),
                juce::Justification::centredLeft, false);
}

void drawLogo (juce::Graphics& g, const ResponsePlot& plot, const DisplayLook& look)
{
    // The logo is optional; without one the plot simply has no watermark.
    if (look.logo == nullptr)
        return;

    const auto side = 0.72f * plot.area.getHeight();
    const auto square = juce::Rectangle<float> (side, side).withCentre (plot.area.getCentre());
    const auto shadowOffset = look.thickness (0.0015f);
    // The shadow goes first, offset right and down and at about half the logo's opacity, so that
    // the logo lies over it.
    look.logo->drawWithin (g, square.translated (shadowOffset, shadowOffset), juce::RectanglePlacement::centred, 0.016f);
    look.logo->drawWithin (g, square, juce::RectanglePlacement::centred, 0.03f);
}

void drawTimeGrid (juce::Graphics& g, const ResponsePlot& plot)
{
    const auto top = plot.area.getY();
    // A baseline at or above the plot's top leaves no height to draw in, and the line's height
    // below would be zero or negative.
    if (plot.baseline <= top)
        return;

    // Nine lines bound eight equal steps. With the axis labelled 0 to 500 ms, a step is 62.5 ms,
    // and the brighter even lines fall every 125 ms.
    for (int k = 0; k <= 8; ++k)
    {
        g.setColour (grid (k % 2 == 0 ? 0x27 : 0x11));
        // A whole coordinate keeps the one-unit line from being smeared across two pixel columns
        // at a scale of 1.
        const auto x = roundAway (plot.area.getX() + plot.area.getWidth() * (float) k / 8.0f);
        g.fillRect (juce::Rectangle<float> (x, top, 1.0f, plot.baseline - top));
    }
}

// Uses the colour already set on `g`, as drawTick does, so callers choose it before each pair of
// calls.
void drawHorizontalLine (juce::Graphics& g, const ResponsePlot& plot, float y)
{
    if (plot.area.getWidth() > 0.0f)
        g.fillRect (juce::Rectangle<float> (plot.area.getX(), roundAway (y), plot.area.getWidth(), 1.0f));
}

void drawTick (juce::Graphics& g, const ResponsePlot& plot, float y, float length, const DisplayLook& look)
{
    const auto px = plot.area.getX();
    g.drawLine (px - length, y, px, y, look.thickness (0.0013f));
}

// Sets its own colour but relies on the caller's font. The box ends 0.008 of the width left of the
// plot: on a display 1000 wide it starts 61 before the plot and is 53 wide, which leaves 8 for the
// gap.
void drawGainLabel (juce::Graphics& g, juce::Rectangle<float> bounds, const ResponsePlot& plot,
                    float y, const juce::String& text)
{
    const auto w = bounds.getWidth();
    const auto labelHeight = roundAway (0.042f * bounds.getHeight());
    g.setColour (palette::display::gainLabel);
    g.drawText (text, roundedRect (roundAway (plot.area.getX() - 0.061f * w), roundAway (y - labelHeight / 2.0f),
                                   roundAway (0.053f * w), labelHeight),
                juce::Justification::centredRight, false);
}

void drawGainAxis (juce::Graphics& g, juce::Rectangle<float> bounds, const ResponsePlot& plot, const DisplayLook& look)
{
    g.setColour (grid (0x4f));
    drawHorizontalLine (g, plot, plot.baseline);
    drawTick (g, plot, plot.baseline, look.thickness (0.007f), look);

    g.setFont (look.scaledFont (0.0126f, plain));
    drawGainLabel (g, bounds, plot, plot.baseline, "0x");

    // Steps of half a gain: k = 1 is 0.5x and k = 6 is 3x. Even k are whole gains, with a brighter
    // line, a longer tick and a label, so k = 4 is marked "2x". The height goes through
    // compressedGain, so equal steps of gain need not be equally far apart.
    for (int k = 1; k <= 6; ++k)
    {
        const bool whole = k % 2 == 0;
        const auto y = plot.baseline - compressedGain (0.5f * (float) k) * plot.unit;
        // Needed on every pass, because drawGainLabel leaves the label colour set on `g`.
        g.setColour (grid (whole ? 0x2f : 0x15));
        drawHorizontalLine (g, plot, y);
        drawTick (g, plot, y, look.thickness (whole ? 0.007f : 0.004f), look);

        if (whole)
            drawGainLabel (g, bounds, plot, y, juce::String (k / 2) + "x");
    }
}

// Starts on the baseline at the plot's left edge and then passes through every point. The path
// stays open, as it is only stroked; closing it would draw an extra line back to the start.
juce::Path curvePath (const ResponseSeries& x, const ResponseSeries& y, const ResponsePlot& plot)
{
    juce::Path path;
    // A path element takes three floats, a marker and two coordinates: one for the start and one
    // for each point.
    path.preallocateSpace (3 * (responsePointCount + 1));
    path.startNewSubPath (plot.area.getX(), plot.baseline);
    for (size_t i = 0; i < (size_t) responsePointCount; ++i)
        path.lineTo (x[i], y[i]);
    return path;
}

// The area under whichever curve is lower at each point, closed along the baseline.
juce::Path lowerAreaPath (const ScreenCurves& curves, const ResponsePlot& plot)
{
    juce::Path path;
    path.preallocateSpace (3 * (responsePointCount + 3));
    for (size_t i = 0; i < (size_t) responsePointCount; ++i)
    {
        // Screen y grows downwards, so the larger y is the lower curve: of 120 and 90, 120 is
        // taken.
        const auto y = std::max (curves.dryY[i], curves.shapedY[i]);
        if (i == 0)
            path.startNewSubPath (curves.x[i], y);
        else
            path.lineTo (curves.x[i], y);
    }
    path.lineTo (plot.area.getRight(), plot.baseline);
    path.lineTo (plot.area.getX(), plot.baseline);
    path.closeSubPath();
    return path;
}

void strokeCurve (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float thickness)
{
    g.setColour (colour);
    // Curved joints keep sharp turns in the curve from growing spikes.
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// Paints from back to front: the shared area, the differences, the dry curve, then the shaped
// curve on top. What belongs to the shaped signal fades with the mix, while the dry curve keeps
// its strength.
void drawCurves (juce::Graphics& g, const GraphSettings& settings, const ResponsePlot& plot,
                 const DisplayColours& colours, const DisplayLook& look)
{
    const auto screen = toScreen (computeResponseCurves (settings), plot);
    const auto dryPath = curvePath (screen.x, screen.dryY, plot);
    const auto shapedPath = curvePath (screen.x, screen.shapedY, plot);
    // From percent to a fraction that scales the opacities below: a mix of 50 gives 0.5, and the
    // shared area is filled at 0.09. It has to stay within 0 to 1, the range withAlpha takes.
    const auto mix = settings[mixIndex] * 0.01f;
    // At a mix of 0.1% or less the shaped layers would be all but invisible, so finding the
    // regions and stroking the curve are skipped.
    const bool showsShaped = mix > 0.001f;

    g.setColour (colours.fill.withAlpha (0.18f * mix));
    g.fillPath (lowerAreaPath (screen, plot));

    if (showsShaped)
    {
        const auto regions = findDifferenceRegions (screen);
        g.setColour (palette::display::cream.withAlpha (0.168f * mix));
        g.fillPath (regions.cut);
        g.setColour (colours.shaped.withAlpha (0.46f * mix));
        g.fillPath (regions.boost);
    }

    // A wide, faint stroke beneath a narrow, strong one reads as a soft glow; in the other order
    // the glow would veil the line.
    strokeCurve (g, dryPath, palette::display::cream.withAlpha ((juce::uint8) 0x27), look.thickness (0.008f));
    strokeCurve (g, dryPath, palette::display::cream.withAlpha ((juce::uint8) 0xc1), look.thickness (0.0028f));

    if (showsShaped)
    {
        // Mode 1 is the punchy one: its glow grows faster with the punch amount.
        const auto glow = juce::jlimit (0.0f, 1.0f, settings[punchIndex] * 0.01f * (settings[modeIndex] == 1.0f ? 1.15f : 1.0f));
        // A punch of 80 gives a glow of 0.92 in mode 1 and 0.8 otherwise, so at full mix the
        // opacity is about 0.40 or 0.38. In mode 1 the limit is reached at a punch of about 87.
        // With no punch this stroke is only as wide as the line drawn over it, so no halo shows.
        strokeCurve (g, shapedPath, colours.shaped.withAlpha ((0.22f * glow + 0.2f) * mix),
                     glow * look.thickness (0.01f) + look.thickness (0.0032f));
        strokeCurve (g, shapedPath, colours.shaped.brighter (0.22f).withAlpha (0.94f * mix), look.thickness (0.0032f));
    }
}

void drawBadge (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& label,
                const juce::String& value, juce::Colour colour, const DisplayLook& look)
{
    const auto corner = 0.28f * area.getHeight();
    g.setGradientFill (juce::ColourGradient (palette::display::badgeTop, area.getTopLeft(),
                                             palette::display::badgeBottom, area.getBottomRight(), false));
    g.fillRoundedRectangle (area, corner);
    g.setColour (colour.withAlpha ((juce::uint8) 0x57));
    g.drawRoundedRectangle (area, corner, look.thickness (0.0012f));

    auto inner = area.reduced (0.035f * area.getWidth(), 0.06f * area.getHeight());
    // removeFromLeft also shortens `inner`, so after this line it holds only the value's part, the
    // remaining 54%.
    const auto labelArea = inner.removeFromLeft (0.46f * inner.getWidth());

    // Three fifths of the badge's height, starting a fifth down: in a badge 20 high, 12 long and 4
    // from the top.
    const auto dividerHeight = area.getHeight() - 0.4f * area.getHeight();
    if (dividerHeight > 0.0f)
    {
        g.setColour (palette::display::badgeDivider);
        g.fillRect (juce::Rectangle<float> (roundAway (labelArea.getRight()), area.getY() + 0.2f * area.getHeight(),
                                            1.0f, dividerHeight));
    }

    g.setColour (palette::display::badgeLabel);
    g.setFont (look.scaledFont (0.0135f, bold));
    g.drawText (label, labelArea.toNearestInt(), juce::Justification::centred, false);

    g.setColour (colour.brighter (0.1f).withAlpha (colour.getAlpha()));
    g.setFont (look.scaledFont (0.0155f, bold));
    g.drawText (value, inner.toNearestInt(), juce::Justification::centred, false);
}

void drawLegend (juce::Graphics& g, juce::Rectangle<float> bounds, const DisplayColours& colours, const DisplayLook& look)
{
    const auto w = bounds.getWidth();
    auto band = juce::Rectangle<float> (bounds.getX() + 0.4f * w, bounds.getY(), 0.38f * w, 0.09f * bounds.getHeight());
    const auto gap = 0.018f * w;
    // The width is read before removeFromLeft shortens the band, so both items come out equal: on
    // a display 1000 wide the band is 380 and the gap 18, which gives 181 each. The live view
    // splits the same band in three.
    drawLegendItem (g, band.removeFromLeft ((band.getWidth() - gap) / 2.0f), colours.shaped, "SHAPED", look);
    band.removeFromLeft (gap);
    drawLegendItem (g, band, palette::display::cream, "DRY", look);
}

void drawBadges (juce::Graphics& g, juce::Rectangle<float> bounds, const ResponsePlot& plot,
                 const GraphSettings& settings, const DisplayColours& colours, const DisplayLook& look)
{
    const auto w = bounds.getWidth(), h = bounds.getHeight();
    // The band ends 0.02 of the width short of the plot's right edge. On a display 1000 wide it is
    // 320 across, which makes two badges of 155 with 10 between them.
    auto band = juce::Rectangle<float> (plot.area.getRight() - 0.34f * w, plot.baseline + 0.026f * h, 0.32f * w, 0.055f * h);
    const auto gap = 0.01f * w;
    drawBadge (g, band.removeFromLeft ((band.getWidth() - gap) / 2.0f), "MIX", badgeValueText (settings[mixIndex]), colours.shaped, look);
    band.removeFromLeft (gap);
    drawBadge (g, band, "CLIP", badgeValueText (settings[clipIndex]), palette::display::clipBadge, look);
}

void drawTimeLabels (juce::Graphics& g, juce::Rectangle<float> bounds, const ResponsePlot& plot, const DisplayLook& look)
{
    const auto labelWidth = roundAway (0.12f * bounds.getWidth());
    const auto labelHeight = roundAway (0.055f * bounds.getHeight());
    const auto y = roundAway (plot.baseline + 0.01f * bounds.getHeight());
    g.setColour (palette::display::timeLabel);
    g.setFont (look.scaledFont (0.0118f, plain));
    // The box starts a tenth of its width left of the plot, and the one for "500 ms" ends a fifth
    // of its width past the plot's right edge: 12 and 24 for a box of 120.
    g.drawText ("0 ms", roundedRect (roundAway (plot.area.getX() - 0.1f * labelWidth), y, labelWidth, labelHeight),
                juce::Justification::centredLeft, false);
    g.drawText ("500 ms", roundedRect (roundAway (plot.area.getRight() - 0.8f * labelWidth), y, labelWidth, labelHeight),
                juce::Justification::centredRight, false);
}
} // namespace

// Complete by itself when powered off. The live view keeps this layer in an image and draws its
// scrolling picture over the plot, so nothing that changes with the signal belongs here.
void drawDisplayChrome (juce::Graphics& g, juce::Rectangle<float> bounds, const juce::String& title, bool powered,
                        const DisplayLook& look)
{
    drawFrame (g, bounds, powered, look);
    drawPlotBackground (g, layoutResponsePlot (bounds).area, look);
    drawTitle (g, bounds, title, powered, look);
}

void renderResponseDisplay (juce::Graphics& g, juce::Rectangle<float> bounds,
                            const GraphSettings& settings, const DisplayLook& look)
{
    const auto plot = layoutResponsePlot (bounds);
    const bool powered = settings.isPowered();

    drawDisplayChrome (g, bounds, "TRANSIENT RESPONSE", powered, look);
    if (! powered)
        return;

    const DisplayColours colours;
    // The order is the stacking: the logo lies beneath the grid and the axis, and the curves go
    // over all three.
    drawLogo (g, plot, look);
    drawTimeGrid (g, plot);
    drawGainAxis (g, bounds, plot, look);
    drawCurves (g, settings, plot, colours, look);
    drawLegend (g, bounds, colours, look);
    drawBadges (g, bounds, plot, settings, colours, look);
    drawTimeLabels (g, bounds, plot, look);
}

void drawLegendItem (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour,
                     const juce::String& text, const DisplayLook& look)
{
    const auto swatchPart = area.withWidth (0.22f * area.getWidth());
    // Sized from the item's height alone, so the swatch looks the same whether two or three items
    // share the band: an item 30 high gets a bar of 24 by 6.
    const auto bar = juce::Rectangle<float> (0.8f * area.getHeight(), 0.2f * area.getHeight()).withCentre (swatchPart.getCentre());
    const auto glowX = look.thickness (0.0035f);

    g.setColour (colour.withAlpha ((juce::uint8) 0x4c));
    // Painted before the bar, which then covers the middle and leaves only a rim of glow.
    g.fillRoundedRectangle (bar.expanded (glowX, look.thickness (0.0015f)), 0.55f * bar.getHeight());
    g.setColour (colour);
    g.fillRoundedRectangle (bar, 0.5f * bar.getHeight());

    // The text starts a glow's width clear of the glow, wherever the legend sits on the panel.
    const auto textLeft = bar.getRight() + 2.0f * glowX;
    g.setColour (palette::display::legendText);
    g.setFont (look.scaledFont (0.0135f, bold));
    g.drawText (text, roundedRect (textLeft, area.getY(), area.getRight() - textLeft, area.getHeight()),
                juce::Justification::centredLeft, false);
}

juce::String badgeValueText (float percent)
{
    return juce::String ((double) percent, 0) + "%";
}
} // namespace vantrel
