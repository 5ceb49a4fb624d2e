/*
 * Draws a vertical level meter as two layers: a base with the label, the body and all segments
 * dimmed, and the lit segments over it. Drawing and repaint bounds both start from layoutMeter, so
 * they agree on where each segment lies. LevelMeterCache keeps the base as an image, since it does
 * not depend on the level. Its show stores a new level and returns the rows to repaint; its draw
 * then paints the level last stored.
 */
#include "LevelMeter.h"

#include "engine/MeterLevels.h"
#include "ui/style/Palette.h"

#include <cmath>

namespace vantrel
{
namespace
{
constexpr float labelStripFraction = 0.11f;
// Compared with segment centres, from 0 at the bottom to 1 at the top. Of 10 segments, indices 0
// to 5 take the normal colour, 6 and 7 the warm one, 8 and 9 the hot one.
constexpr float hotPosition = 0.82f;
constexpr float warmPosition = 0.56f;

// The segment count follows the panel's height, not only the column's: a panel 500 high gives a
// pitch of 14, so a column of 200 holds 14 segments. Short columns, and a panel height of 0, get
// 4, so the count is never a zero divisor.
int segmentCountFor (float columnHeight, float panelHeight) noexcept
{
    const auto pitch = 0.028f * panelHeight;
    const auto count = pitch > 0.0f ? std::floor (columnHeight / pitch) : 0.0f;
    return count >= 5.0f ? (int) count : 4;
}

juce::uint8 glowAlpha (float position) noexcept
{
    if (position >= hotPosition)
        return 66;
    return position >= warmPosition ? 46 : 28;
}

void drawLabel (juce::Graphics& g, const MeterLayout& layout, float areaHeight, const juce::String& label, bool powered)
{
    g.setColour (powered ? palette::meter::label : palette::meter::labelOff);
    g.setFont (juce::Font (0.62f * labelStripFraction * areaHeight, juce::Font::bold));
    g.drawText (label, layout.labelStrip.toNearestInt(), juce::Justification::centred, false);
}

void drawBody (juce::Graphics& g, juce::Rectangle<float> body, float shortSide)
{
    const auto corner = 0.18f * body.getWidth();
    g.setGradientFill (juce::ColourGradient (palette::meter::bodyTop, body.getTopLeft(),
                                             palette::meter::bodyBottom, body.getBottomRight(), false));
    g.fillRoundedRectangle (body, corner);
    g.setColour (palette::meter::bodyEdge);
    g.drawRoundedRectangle (body, corner, std::max (1.0f, shortSide * 0.0014f));
}

void drawLitSegment (juce::Graphics& g, juce::Rectangle<float> segment, float position, juce::Colour colour)
{
    const auto w = segment.getWidth(), h = segment.getHeight();
    g.setColour (colour.withAlpha (glowAlpha (position)));
    // The glow goes first and is larger than the segment, which leaves a halo round it.
    g.fillRoundedRectangle (litSegmentBounds (segment), std::max (1.0f, 0.28f * h));
    g.setColour (colour);
    g.fillRoundedRectangle (segment, std::max (1.0f, 0.22f * h));

    if (position >= hotPosition)
    {
        const auto highlightHeight = std::max (1.0f, 0.28f * std::max (0.0f, h - 0.32f * h));
        const auto highlight = juce::Rectangle<float> (segment.getX() + 0.12f * w, segment.getY() + 0.16f * h,
                                                       std::max (0.0f, w - 0.24f * w), highlightHeight);
        g.setColour (palette::meter::hotHighlight);
        g.fillRoundedRectangle (highlight, std::max (1.0f, 0.5f * highlightHeight));
    }
}

// Only those the clip reaches: a repaint of a few segments' rows sets up no others.
void drawLitRange (juce::Graphics& g, const MeterLayout& layout, int lit)
{
    for (int i = 0; i < lit; ++i)
    {
        if (! g.clipRegionIntersects (litSegmentBounds (layout.segment (i)).getSmallestIntegerContainer()))
            continue;
        const auto position = segmentPosition (i, layout.segmentCount);
        drawLitSegment (g, layout.segment (i), position, segmentColour (position, true));
    }
}

// What the lit segments from `first` up to, not including, `end` reach, and a pixel round
// it, which a context that scales the image by a fraction blends with its neighbours.
juce::Rectangle<int> litRows (const MeterLayout& layout, int first, int end)
{
    // Segments count upwards, so `first` is the lowest and `end - 1` the highest; their union
    // covers those between. The range must not be empty.
    return litSegmentBounds (layout.segment (first)).getUnion (litSegmentBounds (layout.segment (end - 1)))
        .getSmallestIntegerContainer().expanded (1);
}
} // namespace

juce::Rectangle<float> MeterLayout::segment (int index) const noexcept
{
    // Index 0 sits at the bottom. With the bottom at 200, segments 10 high and gaps of 2, index 3
    // has its top at 200 - 40 - 6 = 154.
    const auto top = column.getBottom() - (float) (index + 1) * segmentHeight - (float) index * gap;
    return { column.getX(), top, std::max (0.0f, column.getWidth()), segmentHeight };
}

MeterLayout layoutMeter (juce::Rectangle<float> area, float panelHeight) noexcept
{
    MeterLayout layout;
    auto rest = area;
    layout.labelStrip = rest.removeFromTop (std::min (area.getHeight(), labelStripFraction * area.getHeight()));
    layout.body = rest.reduced (0.18f * area.getWidth(), 0.02f * rest.getHeight());

    const auto padding = 0.11f * std::min (layout.body.getWidth(), layout.body.getHeight());
    layout.column = layout.body.reduced (padding);

    const auto columnHeight = layout.column.getHeight();
    layout.segmentCount = segmentCountFor (columnHeight, panelHeight);
    layout.gap = 0.012f * columnHeight;
    const auto n = (float) layout.segmentCount;
    // The segments and the n - 1 gaps between them fill the column: at a height of 100 with 10
    // segments, gaps of 1.2 leave 8.92 for each. The minimum of one pixel keeps segments visible
    // in a tiny column.
    layout.segmentHeight = std::max (1.0f, (columnHeight - (n - 1.0f) * layout.gap) / n);
    return layout;
}

float segmentPosition (int index, int segmentCount) noexcept
{
    return ((float) index + 0.5f) / (float) segmentCount;
}

bool isSegmentLit (int index, int segmentCount, float level) noexcept
{
    // The early margin would light the bottom segment of a tall column at silence.
    return level > 0.0f && level >= (float) (index + 1) / (float) segmentCount - 0.08f;
}

juce::Colour segmentColour (float position, bool powered) noexcept
{
    if (! powered)
        return palette::meter::segmentOff;
    if (position >= hotPosition)
        return palette::meter::segmentHot;
    return position >= warmPosition ? palette::meter::segmentWarm : palette::meter::segment;
}

// Each reading is the mean of left and right, so 0.4 and 0.8 show as 0.6.
MeterReadings readMeterLevels (const MeterLevels& levels) noexcept
{
    return { 0.5f * (levels.inputLevelLeft.load() + levels.inputLevelRight.load()),
             0.5f * (levels.outputLevelLeft.load() + levels.outputLevelRight.load()) };
}

void drawMeterBase (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& label, const MeterLook& look)
{
    const auto layout = layoutMeter (area, look.panelHeight);
    drawLabel (g, layout, area.getHeight(), label, look.powered);
    drawBody (g, layout.body, look.shortSide);

    for (int i = 0; i < layout.segmentCount; ++i)
    {
        const auto segment = layout.segment (i);
        // Dimmed whatever the level is, which is what allows this layer to be cached.
        g.setColour (segmentColour (segmentPosition (i, layout.segmentCount), look.powered).withAlpha ((juce::uint8) 0x2e));
        g.fillRoundedRectangle (segment, std::max (1.0f, 0.22f * segment.getHeight()));
    }
}

void drawLitSegments (juce::Graphics& g, juce::Rectangle<float> area, float level, const MeterLook& look)
{
    const auto layout = layoutMeter (area, look.panelHeight);
    drawLitRange (g, layout, litSegmentCount (layout, level, look.powered));
}

juce::Rectangle<float> litSegmentBounds (juce::Rectangle<float> segment) noexcept
{
    // Grows on every side: a segment of 50 by 10 becomes 58 by 12.4. The glow, the clip test and
    // the repaint rows share this size; a larger glow drawn elsewhere would leave traces outside
    // the repainted rows.
    return segment.expanded (0.08f * segment.getWidth(), 0.12f * segment.getHeight());
}

int litSegmentCount (const MeterLayout& layout, float level, bool powered) noexcept
{
    if (! powered)
        return 0;

    // The threshold rises with the index, so the lit segments are one run from the bottom and the
    // count can stop at the first unlit one.
    int lit = 0;
    while (lit < layout.segmentCount && isSegmentLit (lit, layout.segmentCount, level))
        ++lit;
    return lit;
}

void drawSingleMeter (juce::Graphics& g, juce::Rectangle<float> area, float level,
                      const juce::String& label, const MeterLook& look)
{
    drawMeterBase (g, area, label, look);
    drawLitSegments (g, area, level, look);
}

bool MeterLook::operator== (const MeterLook& other) const noexcept
{
    return shortSide == other.shortSide && panelHeight == other.panelHeight && powered == other.powered;
}

// Compares the exact float area, since a shift within the same whole pixels still changes the
// base's edges.
bool LevelMeterCache::Base::operator== (const Base& other) const noexcept
{
    return area == other.area && label == other.label && look == other.look;
}

// Going from 3 lit segments to 6, or back, returns the rows of indices 3 to 5. Both counts use the
// given area and look, so the result covers a change of level only; a new size or power state
// needs its own repaint.
juce::Rectangle<int> LevelMeterCache::show (juce::Rectangle<float> area, float level, const MeterLook& look)
{
    const auto layout = layoutMeter (area, look.panelHeight);
    const auto before = litSegmentCount (layout, shownLevel, look.powered);
    const auto after = litSegmentCount (layout, level, look.powered);
    // Stored even when no segment changes, because a later draw reads it.
    shownLevel = level;
    if (area.isEmpty() || before == after)
        return {};
    return litRows (layout, std::min (before, after), std::max (before, after));
}

void LevelMeterCache::draw (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& label, const MeterLook& look)
{
    if (area.isEmpty())
        return;

    const auto drawn = base.draw (g, area.getSmallestIntegerContainer(), { area, label, look },
                                  [&] (juce::Graphics& offscreen) { drawMeterBase (offscreen, area, label, look); });
    // Nothing was drawn because the area misses the clip, so the lit segments would not show
    // either.
    if (! drawn)
        return;

    // Over what is on screen, as the painter draws them.
    const auto layout = layoutMeter (area, look.panelHeight);
    // Uses the stored level, so that what is painted matches the rows show returned.
    drawLitRange (g, layout, litSegmentCount (layout, shownLevel, look.powered));
}
} // namespace vantrel
