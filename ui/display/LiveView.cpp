#include "LiveView.h"

#include "ResponseDisplay.h"
#include "ResponseGeometry.h"

#include "ui/style/Palette.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace vantrel
{
namespace
{
constexpr int plain = juce::Font::plain;

constexpr std::int64_t historyFrames = (std::int64_t) (LiveView::historySeconds / LiveView::frameSeconds + 0.5);
// The oldest column a rebuild draws may start up to a column's frames before the history.
constexpr std::int64_t ringFrames = 2 * historyFrames;

constexpr float levelFloorDb = -60.0f;
constexpr float levelGridStepDb = 12.0f;
constexpr float gainRangeDb = 24.0f;
constexpr float noGain = std::numeric_limits<float>::quiet_NaN();

struct LiveColours
{
    // The response display's shaped curve.
    juce::Colour shaped = palette::accent.interpolatedWith (palette::secondaryAccent, 0.2f);
    juce::Colour input = palette::display::cream.withAlpha (0.1f);
    juce::Colour outputTop = shaped.withAlpha (0.34f);
    juce::Colour outputBottom = shaped.withAlpha (0.07f);
    juce::Colour outputEdge = shaped.brighter (0.22f).withAlpha (0.9f);
    juce::Colour gain = palette::display::gainTrace.withAlpha (0.9f);
    juce::Colour gainCentre = palette::display::gainTrace.withAlpha ((juce::uint8) 0x30);
    juce::Colour levelGrid = palette::display::grid.withAlpha ((juce::uint8) 0x16);
    juce::Colour onsetLine = palette::display::legendText.withAlpha ((juce::uint8) 0x16);
    juce::Colour onsetTick = palette::display::legendText.withAlpha ((juce::uint8) 0xb0);
    // Behind the columns heard compared, and a bar along their foot.
    juce::Colour comparedBand = palette::secondaryAccent.withAlpha ((juce::uint8) 0x2a);
    juce::Colour comparedBar = palette::secondaryAccent.withAlpha ((juce::uint8) 0xc0);
};

const LiveColours& liveColours()
{
    static const LiveColours colours;
    return colours;
}

// Columns are counted from the first frame. A column covers the frames that start within
// its share of the history or, where columns are shorter than frames, the one its share starts in.
std::int64_t firstFrameOf (std::int64_t column, int width) noexcept
{
    return column * historyFrames / width;
}

std::int64_t endFrameOf (std::int64_t column, int width) noexcept
{
    return std::max (firstFrameOf (column, width) + 1, firstFrameOf (column + 1, width));
}

std::int64_t completeColumns (std::int64_t frameCount, int width) noexcept
{
    auto count = frameCount * width / historyFrames;
    while (endFrameOf (count, width) <= frameCount)
        ++count;
    return count;
}

// A peak's height in the picture, 0 to 1; silence, and a peak that is not a number, draw nothing.
float levelHeight (float peak) noexcept
{
    if (! (peak > 0.0f))
        return 0.0f;
    return juce::jlimit (0.0f, 1.0f, 1.0f - 20.0f * std::log10 (peak) / levelFloorDb);
}

// Within the picture's range, so that a mean over a column stays finite; NaN says nothing.
float gainDbOf (float gain) noexcept
{
    if (std::isnan (gain))
        return noGain;
    return gain > 0.0f ? juce::jlimit (-gainRangeDb, gainRangeDb, 20.0f * std::log10 (gain)) : -gainRangeDb;
}

float rowOfLevelDb (float db, float height) noexcept { return height * db / levelFloorDb; }

float rowOfGainDb (float db, float height) noexcept { return height * (0.5f - 0.5f * db / gainRangeDb); }

juce::Rectangle<int> roundedRect (float x, float y, float w, float h)
{
    return juce::Rectangle<float> (x, y, w, h).toNearestInt();
}

juce::ColourGradient plotGradient (juce::Rectangle<float> plot)
{
    return { palette::display::plotTop, plot.getTopLeft(), palette::display::plotBottom, plot.getBottomRight(), false };
}

// The plot's colour at `point` as its diagonal gradient paints it.
juce::Colour plotColourAt (juce::Rectangle<float> plot, juce::Point<float> point)
{
    const auto span = plot.getBottomRight() - plot.getTopLeft();
    const auto along = (point - plot.getTopLeft()).getDotProduct (span) / span.getDotProduct (span);
    return plotGradient (plot).getColourAtPosition ((double) along);
}

void drawLegend (juce::Graphics& g, juce::Rectangle<float> bounds, const DisplayLook& look)
{
    const auto w = bounds.getWidth();
    auto band = juce::Rectangle<float> (bounds.getX() + 0.4f * w, bounds.getY(), 0.38f * w, 0.09f * bounds.getHeight());
    const auto gap = 0.018f * w;
    const auto itemWidth = (band.getWidth() - 2.0f * gap) / 3.0f;
    const std::pair<juce::Colour, const char*> items[] {
        { palette::display::cream, "IN" }, { liveColours().shaped, "OUT" }, { palette::display::gainTrace, "GAIN" },
    };
    for (const auto& [colour, text] : items)
    {
        drawLegendItem (g, band.removeFromLeft (itemWidth), colour, text, look);
        band.removeFromLeft (gap);
    }
}

// A scale's label beside the picture, centred on `y`: to the left of `x`, or to its right.
void drawScaleLabel (juce::Graphics& g, juce::Rectangle<float> bounds, float x, float y, bool toTheLeft,
                     const juce::String& text)
{
    const auto w = bounds.getWidth();
    const auto labelWidth = std::round (0.053f * w);
    const auto labelHeight = std::round (0.042f * bounds.getHeight());
    const auto gap = 0.008f * w;
    g.drawText (text, roundedRect (std::round (toTheLeft ? x - gap - labelWidth : x + gap), std::round (y - labelHeight / 2.0f),
                                   labelWidth, labelHeight),
                toTheLeft ? juce::Justification::centredRight : juce::Justification::centredLeft, false);
}

void drawScales (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Rectangle<float> picture, const DisplayLook& look)
{
    g.setFont (look.scaledFont (0.0126f, plain));
    g.setColour (palette::display::gainLabel);
    for (auto db = 0.0f; db > levelFloorDb; db -= levelGridStepDb)
        drawScaleLabel (g, bounds, picture.getX(), picture.getY() + rowOfLevelDb (db, picture.getHeight()), true,
                        db == 0.0f ? juce::String ("0 dB") : juce::String ((int) db));

    g.setColour (palette::display::gainTrace.withAlpha (0.75f));
    for (const auto db : { gainRangeDb, 0.0f, -gainRangeDb })
        drawScaleLabel (g, bounds, picture.getRight(), picture.getY() + rowOfGainDb (db, picture.getHeight()), false,
                        db > 0.0f ? "+" + juce::String ((int) db) : juce::String ((int) db));
}

void drawTimeLabels (juce::Graphics& g, juce::Rectangle<float> bounds, const ResponsePlot& plot,
                     juce::Rectangle<float> picture, const DisplayLook& look)
{
    const auto labelWidth = std::round (0.12f * bounds.getWidth());
    const auto labelHeight = std::round (0.055f * bounds.getHeight());
    const auto y = std::round (plot.area.getBottom() + 0.004f * bounds.getHeight());
    g.setColour (palette::display::timeLabel);
    g.setFont (look.scaledFont (0.0118f, plain));

    const std::pair<float, const char*> marks[] { { 0.0f, "-3 s" }, { 1.0f / 3.0f, "-2 s" }, { 2.0f / 3.0f, "-1 s" }, { 1.0f, "now" } };
    for (const auto& [along, text] : marks)
    {
        const auto justification = along == 0.0f ? juce::Justification::centredLeft
                                 : along == 1.0f ? juce::Justification::centredRight : juce::Justification::centred;
        const auto left = picture.getX() + along * (picture.getWidth() - labelWidth);
        g.drawText (text, roundedRect (std::round (left), y, labelWidth, labelHeight), justification, false);
    }
}

void drawChrome (juce::Graphics& g, juce::Rectangle<float> bounds, bool powered, const DisplayLook& look)
{
    const auto plot = layoutResponsePlot (bounds);
    drawDisplayChrome (g, bounds, "LIVE", powered, look);

    if (! powered)
        return;

    const auto picture = LiveView::pictureArea (bounds).toFloat();
    drawLegend (g, bounds, look);
    drawScales (g, bounds, picture, look);
    drawTimeLabels (g, bounds, plot, picture, look);
}

// A column with nothing in it, `height` physical pixels high: the plot's background,
// as it is at the picture's centre, with the level grid and the gain's 0 dB line.
juce::Image makeEmptyColumn (int height, float scale, juce::Colour top, juce::Colour bottom)
{
    juce::Image column (juce::Image::RGB, 1, height, false);
    juce::Graphics g (column);
    const auto h = (float) height;
    g.setGradientFill (juce::ColourGradient::vertical (top, 0.0f, bottom, h));
    g.fillAll();

    const auto line = std::max (1.0f, std::round (scale));
    g.setColour (liveColours().levelGrid);
    for (auto db = -levelGridStepDb; db > levelFloorDb; db -= levelGridStepDb)
        g.fillRect (juce::Rectangle<float> (0.0f, std::round (rowOfLevelDb (db, h)), 1.0f, line));

    g.setColour (liveColours().gainCentre);
    g.fillRect (juce::Rectangle<float> (0.0f, std::round (rowOfGainDb (0.0f, h)), 1.0f, line));
    return column;
}

// The output's fill, row by row: brighter near the top, so that a loud column stands out.
std::vector<juce::PixelARGB> makeOutputFill (int height)
{
    const auto gradient = juce::ColourGradient::vertical (liveColours().outputTop, 0.0f, liveColours().outputBottom, (float) height);
    std::vector<juce::PixelARGB> rows ((size_t) height);
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = gradient.getColourAtPosition (((double) y + 0.5) / height).getPixelARGB();
    return rows;
}

// A column's spans are written straight into the picture's pixels: for a span one pixel
// wide, the renderer's set-up for each call costs many times the pixels it fills.
void copyColumn (const juce::Image& source, const juce::Image::BitmapData& pixels, int x)
{
    const juce::Image::BitmapData column (source, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < pixels.height; ++y)
        reinterpret_cast<juce::PixelRGB*> (pixels.getPixelPointer (x, y))
            ->set (*reinterpret_cast<const juce::PixelRGB*> (column.getPixelPointer (0, y)));
}

bool sameColumns (const juce::Image::BitmapData& pixels, int x, int otherX)
{
    for (int y = 0; y < pixels.height; ++y)
        if (std::memcmp (pixels.getPixelPointer (x, y), pixels.getPixelPointer (otherX, y), (size_t) pixels.pixelStride) != 0)
            return false;
    return true;
}

auto solid (juce::Colour colour)
{
    return [pixel = colour.getPixelARGB()] (int) { return pixel; };
}

// Blends the colour `colourOfRow` gives each row over the rows from `top` to `bottom` of
// column x, a row the span part covers by the part it covers.
template <typename ColourOfRow>
void blendSpan (const juce::Image::BitmapData& pixels, int x, float top, float bottom, const ColourOfRow& colourOfRow)
{
    top = std::max (top, 0.0f);
    bottom = std::min (bottom, (float) pixels.height);
    for (auto y = (int) top; (float) y < bottom; ++y)
    {
        const auto coverage = std::min (bottom, (float) y + 1.0f) - std::max (top, (float) y);
        auto* pixel = reinterpret_cast<juce::PixelRGB*> (pixels.getPixelPointer (x, y));
        if (coverage >= 1.0f)
            pixel->blend (colourOfRow (y));
        else
            pixel->blend (colourOfRow (y), (juce::uint32) (255.0f * coverage));
    }
}
} // namespace

bool LiveView::Chrome::operator== (const Chrome& other) const noexcept
{
    return bounds == other.bounds && powered == other.powered;
}

LiveView::LiveView() : frames ((size_t) ringFrames)
{
}

void LiveView::add (const LiveFrame& frame) noexcept
{
    frames[(size_t) (frameCount % ringFrames)] = frame;
    ++frameCount;
}

void LiveView::draw (juce::Graphics& g, juce::Rectangle<float> bounds, bool powered, const DisplayLook& look)
{
    if (bounds.isEmpty())
        return;

    const auto area = pictureArea (bounds);
    const auto scale = pixelScaleOf (g);
    const bool showsPicture = powered && ! area.isEmpty();
    {
        // The picture is opaque, so nothing under it is drawn but, at a fractional
        // pixel scale, its edge, which the picture's pixels there only part cover.
        const juce::Graphics::ScopedSaveState state (g);
        if (showsPicture)
            g.excludeClipRegion (scale == std::round (scale) ? area : area.reduced (1));
        chrome.draw (g, bounds.getSmallestIntegerContainer(), Chrome { bounds, powered },
                     [&] (juce::Graphics& offscreen) { drawChrome (offscreen, bounds, powered, look); });
    }

    if (! showsPicture || ! g.clipRegionIntersects (area))
        return;

    if (! strip.isValid() || area != pictureBounds || scale != pictureScale)
        rebuild (bounds, scale, look);
    else
        drawNewestColumns();

    drawOffscreen (g, strip.getClippedImage ({ stripEnd - pictureWidth, 0, pictureWidth, strip.getHeight() }), area, scale);
}

juce::Rectangle<int> LiveView::pictureArea (juce::Rectangle<float> bounds)
{
    // Clear of the plot's edge and of its rounded corners (the plot background's radius,
    // less a radius over the square root of two, is where a corner's arc crosses its
    // diagonal), so that the picture's rectangle covers only the plot's background.
    const auto plot = layoutResponsePlot (bounds).area;
    const auto corner = 0.06f * plot.getHeight();
    const auto inside = plot.reduced (0.3f * corner + 1.0f);
    if (inside.isEmpty())
        return {};
    return juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (inside.getX()), (int) std::ceil (inside.getY()),
                                                     (int) std::floor (inside.getRight()), (int) std::floor (inside.getBottom()));
}

// The picture stays the same when it showed nothing but columns of the same pixels as the
// new ones before the scroll, as it will after.
bool LiveView::hasNewColumns() noexcept
{
    if (! strip.isValid())
        return frameCount > 0;

    const auto shownBefore = completedColumns;
    drawNewestColumns();
    return completedColumns > shownBefore && runStart > shownBefore - pictureWidth;
}

void LiveView::rebuild (juce::Rectangle<float> bounds, float scale, const DisplayLook& look)
{
    const auto area = pictureArea (bounds);
    const auto plot = layoutResponsePlot (bounds).area;
    const auto centre = (float) area.getCentreX();

    pictureWidth = (int) std::ceil ((float) area.getWidth() * scale);
    strip = juce::Image (juce::Image::RGB, 2 * pictureWidth, (int) std::ceil ((float) area.getHeight() * scale), false);
    emptyColumn = makeEmptyColumn (strip.getHeight(), scale,
                                   plotColourAt (plot, { centre, (float) area.getY() }),
                                   plotColourAt (plot, { centre, (float) area.getBottom() }));
    outputFill = makeOutputFill (strip.getHeight());
    strokes = { look.thickness (0.0024f) * scale, look.thickness (0.0026f) * scale, 0.06f * (float) strip.getHeight() };
    pictureBounds = area;
    pictureScale = scale;

    // Every column of the picture counts as new.
    completedColumns = completeColumns (frameCount, pictureWidth) - pictureWidth;
    drawNewestColumns();
    ++rebuildCount;
}

void LiveView::drawNewestColumns()
{
    const auto width = pictureWidth;
    const auto newest = completeColumns (frameCount, width);
    const auto count = (int) std::min<std::int64_t> (newest - completedColumns, width);
    if (count <= 0)
        return;

    if (count == width)
    {
        previousGainY = gainRowOf (summarise (newest - width - 1));
        stripEnd = 0;
    }
    else if (stripEnd + count > strip.getWidth())
    {
        // The columns that stay go back to the strip's start, once in every width of columns.
        strip.moveImageSection (0, 0, stripEnd - (width - count), 0, width - count, strip.getHeight());
        stripEnd = width - count;
    }

    const juce::Image::BitmapData pixels (strip, juce::Image::BitmapData::readWrite);
    for (int i = 0; i < count; ++i)
    {
        const auto x = stripEnd + i;
        const auto column = summarise (newest - count + i);
        drawColumn (pixels, x, column, previousGainY);
        previousGainY = gainRowOf (column);
        // The strip's columns are the picture's in order: the one on the left is the column before.
        if (x == 0 || ! sameColumns (pixels, x - 1, x))
            runStart = newest - count + i;
    }

    stripEnd += count;
    completedColumns = newest;
    columnsDrawn += count;
}

void LiveView::drawColumn (const juce::Image::BitmapData& pixels, int x, const Column& column, float leftGainY)
{
    const auto& colours = liveColours();
    const auto height = (float) pixels.height;
    copyColumn (emptyColumn, pixels, x);
    if (column.compared)
    {
        blendSpan (pixels, x, 0.0f, height, solid (colours.comparedBand));
        blendSpan (pixels, x, height - 0.5f * strokes.onsetTick, height, solid (colours.comparedBar));
    }

    if (column.onset)
        blendSpan (pixels, x, 0.0f, height, solid (colours.onsetLine));

    const auto inputTop = height * (1.0f - column.input);
    const auto outputTop = height * (1.0f - column.output);
    blendSpan (pixels, x, inputTop, height, solid (colours.input));
    blendSpan (pixels, x, outputTop, height, [this] (int y) { return outputFill[(size_t) y]; });
    if (column.output > 0.0f)
        blendSpan (pixels, x, outputTop, outputTop + strokes.outputEdge, solid (colours.outputEdge));

    const auto gainY = gainRowOf (column);
    if (! std::isnan (gainY))
    {
        // Joined to the previous column's, so that a jump in the gain stays one line.
        const auto from = std::isnan (leftGainY) ? gainY : leftGainY;
        const auto half = 0.5f * strokes.gainLine;
        blendSpan (pixels, x, std::min (from, gainY) - half, std::max (from, gainY) + half, solid (colours.gain));
    }

    if (column.onset)
        blendSpan (pixels, x, 0.0f, strokes.onsetTick, solid (colours.onsetTick));
}

float LiveView::gainRowOf (const Column& column) const noexcept
{
    return column.gains > 0 ? rowOfGainDb (column.gainDb, (float) strip.getHeight()) : noGain;
}

LiveView::Column LiveView::summarise (std::int64_t column) const noexcept
{
    Column result;
    if (column < 0)
        return result;

    const auto width = pictureWidth;
    auto gainSum = 0.0f;
    for (auto i = std::max (firstFrameOf (column, width), frameCount - ringFrames); i < endFrameOf (column, width); ++i)
    {
        const auto& frame = frames[(size_t) (i % ringFrames)];
        result.input = std::max (result.input, levelHeight (frame.inputPeak));
        result.output = std::max (result.output, levelHeight (frame.outputPeak));
        result.onset = result.onset || frame.onset;
        result.compared = result.compared || frame.compared;

        const auto db = gainDbOf (frame.gain);
        if (! std::isnan (db))
        {
            gainSum += db;
            ++result.gains;
        }
    }

    if (result.gains > 0)
        result.gainDb = gainSum / (float) result.gains;
    return result;
}
} // namespace vantrel
