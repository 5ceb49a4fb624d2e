#include "DisplayFixtures.h"
#include "PixelProbe.h"

#include "ui/display/LiveView.h"
#include "ui/display/ResponseGeometry.h"
#include "ui/display/ResponseDisplayCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace vantrel::testing
{
namespace
{
const int historyFrames = (int) std::lround (LiveView::historySeconds / LiveView::frameSeconds);

LiveFrame frameOf (float input, float output, float gain = 1.0f, bool onset = false)
{
    return { input, output, gain, onset };
}

float fromDb (float db) { return std::pow (10.0f, db / 20.0f); }

bool isWarm (juce::Colour c) { return c.getRed() > c.getBlue() + 60 && c.getRed() > c.getGreen(); }

// The shaped colour at the alphas the output's fill has in the upper part of the picture.
bool isShaped (juce::Colour c) { return c.getBlue() > c.getGreen() + 25 && c.getRed() > c.getGreen() + 8; }

int brightness (juce::Colour c) { return std::max ({ (int) c.getRed(), (int) c.getGreen(), (int) c.getBlue() }); }

// A drum-like history: hits every 250 ms that decay, the shaper boosting their fronts
// and cutting their tails.
LiveFrame drumFrame (int index)
{
    const auto sinceHit = index % 125;
    const auto decay = std::exp (-(float) sinceHit / 20.0f);
    const auto gainDb = sinceHit < 8 ? 9.0f : -6.0f * decay;
    return frameOf (0.02f + 0.8f * decay, (0.02f + 0.8f * decay) * fromDb (gainDb), fromDb (gainDb), sinceHit == 0);
}

// The view drawn onto the worked panel at one pixel per pixel; the picture's columns are
// its pixel columns, the newest at the right.
class LiveViewOnPanel : public ::testing::Test
{
protected:
    juce::Image draw (bool powered = true) { return drawView (view, powered); }

    juce::Image drawView (LiveView& target, bool powered = true)
    {
        auto image = blankPanelImage();
        juce::Graphics g (image);
        target.draw (g, responseDisplayBounds, powered, look);
        return image;
    }

    void add (int count, const LiveFrame& frame)
    {
        for (int i = 0; i < count; ++i)
            view.add (frame);
    }

    juce::Image pictureOf (const juce::Image& image) const { return image.getClippedImage (picture).createCopy(); }

    // The panel column that shows the frame `framesAgo` before the newest, to within a column.
    int columnOf (int framesAgo) const { return picture.getRight() - 1 - framesAgo * picture.getWidth() / historyFrames; }

    const DisplayLook look = panelDisplayLook();
    const juce::Rectangle<int> picture = LiveView::pictureArea (responseDisplayBounds);
    LiveView view;
};

// The picture is drawn as an opaque rectangle: it must cover nothing but the plot's background.
TEST_F (LiveViewOnPanel, ThePictureSitsInsideThePlotsRoundedCorners)
{
    const auto plot = layoutResponsePlot (responseDisplayBounds).area;
    juce::Path background;
    background.addRoundedRectangle (plot.reduced (1.0f), 0.06f * plot.getHeight());
    const auto p = picture.toFloat();
    for (const auto corner : { p.getTopLeft(), p.getTopRight(), p.getBottomLeft(), p.getBottomRight() })
        EXPECT_TRUE (background.contains (corner)) << corner.toString();

    EXPECT_EQ (picture, LiveView::pictureArea (responseDisplayBounds.translated (0.01f, 0.01f)));
    // A column for every 3 to 4 frames: about 470 columns for the 1500 frames of the history.
    EXPECT_GT (picture.getWidth(), 420);
    EXPECT_LT (picture.getWidth(), historyFrames / 3);
    EXPECT_GT (picture.getHeight(), 220);
}

TEST_F (LiveViewOnPanel, LoudFramesFillTheirColumnsToTheTopWhileSilentOnesShowOnlyBackgroundAndGrid)
{
    const auto silence = frameOf (0.0f, 0.0f);
    add (historyFrames, silence);
    add (300, frameOf (1.0f, 1.0f));
    add (450, silence);
    const auto image = draw();

    LiveView silentView;
    for (int i = 0; i < historyFrames; ++i)
        silentView.add (silence);
    const auto silentImage = drawView (silentView);

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData silentPixels (silentImage, juce::Image::BitmapData::readOnly);
    const auto rowsOff = [&] (int x, const juce::Image::BitmapData& other)
    {
        int count = 0;
        for (int y = picture.getY(); y < picture.getBottom(); ++y)
            count += pixels.getPixelColour (x, y) != other.getPixelColour (x, y) ? 1 : 0;
        return count;
    };

    for (const auto framesAgo : { 470, 600, 730 })
    {
        const auto x = columnOf (framesAgo);
        EXPECT_TRUE (isShaped (pixels.getPixelColour (x, picture.getY()))) << framesAgo;
        const auto bottom = picture.getBottom() - 2;
        EXPECT_GE (brightness (pixels.getPixelColour (x, bottom)), brightness (silentPixels.getPixelColour (x, bottom)) + 12)
            << framesAgo;
    }

    for (const auto framesAgo : { 10, 420, 780, 1400 })
        EXPECT_EQ (rowsOff (columnOf (framesAgo), silentPixels), 0) << framesAgo;

    // Silence draws the background, the grid and the gain's 0 dB line, all dark.
    const auto centreRow = picture.getCentreY();
    const auto column = juce::Rectangle<int> (columnOf (200), picture.getY(), 1, picture.getHeight());
    EXPECT_LE (brightestComponent (silentImage, column.withBottom (centreRow - 3)), 0x28);
    EXPECT_LE (brightestComponent (silentImage, column.withTop (centreRow + 3)), 0x28);
}

// Input and output fill up from the bottom to their levels, -60 dBFS at the bottom and
// 0 at the top; output over input, so that the shaped colour shows where output is louder.
TEST_F (LiveViewOnPanel, EachLevelFillsUpToItsRowAndTheOutputShowsInTheShapedColour)
{
    struct Row { float inputDb, outputDb; };
    const Row table[] { { -6.0f, -6.0f }, { -40.0f, -10.0f }, { -10.0f, -40.0f }, { -54.0f, -54.0f } };

    LiveView nothing;
    const auto empty = drawView (nothing);

    for (const auto& row : table)
    {
        LiveView levels;
        for (int i = 0; i < historyFrames; ++i)
            levels.add (frameOf (fromDb (row.inputDb), fromDb (row.outputDb)));
        const auto image = drawView (levels);

        const auto x = picture.getCentreX() + 40;
        const auto rowOf = [&] (float db) { return picture.getY() + (int) std::lround ((float) picture.getHeight() * db / -60.0f); };
        const auto added = [&] (int y) { return brightness (image.getPixelAt (x, y)) - brightness (empty.getPixelAt (x, y)); };
        const auto inputRow = rowOf (row.inputDb), outputRow = rowOf (row.outputDb);
        const auto what = juce::String (row.inputDb) + " dB in, " + juce::String (row.outputDb) + " dB out";

        EXPECT_EQ (image.getPixelAt (x, std::min (inputRow, outputRow) - 4), empty.getPixelAt (x, std::min (inputRow, outputRow) - 4)) << what;
        EXPECT_GE (added (std::max (inputRow, outputRow) + 4), 12) << what;
        EXPECT_GE (added (picture.getBottom() - 2), 12) << what;

        if (row.inputDb != row.outputDb)
        {
            const auto between = (inputRow + outputRow) / 2;
            EXPECT_EQ (isShaped (image.getPixelAt (x, between)), row.outputDb > row.inputDb) << what;
            EXPECT_GE (added (between), 12) << what;
        }
    }
}

// Frames alternate between a full-scale hit boosted by 12 dB and silence cut by 12 dB:
// each column shows the loudest of its peaks, and the mean of its gains in dB, 0 dB over
// a stretch (their mean as linear gains would sit 6.5 dB up).
TEST_F (LiveViewOnPanel, AColumnShowsTheLoudestPeakAndTheMeanGainOfItsFrames)
{
    for (int i = 0; i < historyFrames; ++i)
        view.add (i % 2 == 0 ? frameOf (1.0f, 1.0f, fromDb (12.0f)) : frameOf (0.0f, 0.0f, fromDb (-12.0f)));
    const auto image = draw();

    double rowSum = 0.0;
    int warmRows = 0;
    for (int x = picture.getX() + 100; x < picture.getX() + 200; ++x)
    {
        EXPECT_TRUE (isShaped (image.getPixelAt (x, picture.getY()))) << x;
        for (int y = picture.getY(); y < picture.getBottom(); ++y)
            if (isWarm (image.getPixelAt (x, y)))
            {
                rowSum += y + 0.5;
                ++warmRows;
            }
    }

    ASSERT_GT (warmRows, 0);
    EXPECT_NEAR (rowSum / warmRows, picture.getY() + 0.5 * picture.getHeight(), 4.0);
}

// The gain line: +24 dB at the top, 0 dB at the centre, -24 dB at the bottom, beyond them
// at the edge, and no line where the gains say nothing.
TEST_F (LiveViewOnPanel, TheGainLineSitsAtTheRowOfItsDecibels)
{
    struct Row { float gain; float expectedDb; bool drawn; };
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const Row table[] {
        { fromDb (12.0f), 12.0f, true }, { 1.0f, 0.0f, true }, { fromDb (-12.0f), -12.0f, true },
        { fromDb (24.0f), 24.0f, true }, { fromDb (-30.0f), -24.0f, true }, { 0.0f, -24.0f, true },
        { std::numeric_limits<float>::infinity(), 24.0f, true }, { nan, 0.0f, false },
    };

    for (const auto& row : table)
    {
        LiveView gains;
        for (int i = 0; i < historyFrames; ++i)
            gains.add (frameOf (0.0f, 0.0f, row.gain));
        const auto image = drawView (gains);

        const auto x = picture.getCentreX() - 60;
        double rowSum = 0.0;
        int warmRows = 0;
        for (int y = picture.getY(); y < picture.getBottom(); ++y)
            if (isWarm (image.getPixelAt (x, y)))
            {
                rowSum += y + 0.5;
                ++warmRows;
            }

        const auto what = "gain " + juce::String (row.gain);
        if (! row.drawn)
        {
            EXPECT_EQ (warmRows, 0) << what;
            continue;
        }

        ASSERT_GT (warmRows, 0) << what;
        EXPECT_LE (warmRows, 4) << what;
        const auto expectedRow = picture.getY() + picture.getHeight() * (0.5 - row.expectedDb / 48.0);
        EXPECT_NEAR (rowSum / warmRows, expectedRow, 1.5) << what;
    }
}

TEST_F (LiveViewOnPanel, AnOnsetIsMarkedAtTheTopOfItsColumnOnly)
{
    const auto framesAgo = 700;
    add (historyFrames - framesAgo - 1, frameOf (0.0f, 0.0f));
    add (1, frameOf (0.0f, 0.0f, 1.0f, true));
    add (framesAgo, frameOf (0.0f, 0.0f));
    const auto image = draw();

    std::vector<int> marked;
    for (int x = picture.getX(); x < picture.getRight(); ++x)
        if (brightestComponent (image, { x, picture.getY(), 1, 3 }) > 0x60)
            marked.push_back (x);

    ASSERT_EQ (marked.size(), 1u);
    EXPECT_NEAR (marked.front(), columnOf (framesAgo), 1);
}

// A tick scrolls the picture left by the columns its frames complete and draws only those,
// and what it leaves is what a rebuild from the whole history draws, also over the ticks of
// a host's timer that scroll it by several times its width.
TEST_F (LiveViewOnPanel, NewFramesScrollThePictureAndDrawOnlyTheirColumns)
{
    std::vector<LiveFrame> history;
    const auto addDrums = [&] (int count)
    {
        for (int i = 0; i < count; ++i)
        {
            history.push_back (drumFrame ((int) history.size()));
            view.add (history.back());
        }
    };

    addDrums (historyFrames + 200);
    auto before = pictureOf (draw());
    EXPECT_EQ (view.getRebuildCount(), 1);
    EXPECT_FALSE (view.hasNewColumns());

    const auto width = picture.getWidth();
    std::vector<int> ticks { 17, 1, 2, 3, 40, 17, historyFrames + 100 };
    ticks.insert (ticks.end(), 3 * historyFrames / 17, 17);
    for (const auto tick : ticks)
    {
        const auto columnsBefore = view.getColumnsDrawn();
        addDrums (tick);
        const auto expectedColumns = (double) tick * width / historyFrames;
        if (expectedColumns >= 1.0)
        {
            EXPECT_TRUE (view.hasNewColumns()) << tick;
        }

        const auto after = pictureOf (draw());
        const auto drawn = view.getColumnsDrawn() - columnsBefore;
        EXPECT_FALSE (view.hasNewColumns());
        EXPECT_EQ (view.getRebuildCount(), 1) << tick;
        EXPECT_GE (drawn, std::min (width, (int) std::floor (expectedColumns))) << tick;
        EXPECT_LE (drawn, std::min (width, (int) std::ceil (expectedColumns))) << tick;

        if (drawn < width)
        {
            EXPECT_EQ (largestDifference (after.getClippedImage ({ 0, 0, width - drawn, after.getHeight() }),
                                          before.getClippedImage ({ drawn, 0, width - drawn, before.getHeight() })), 0)
                << tick;
        }

        LiveView rebuilt;
        for (const auto& frame : history)
            rebuilt.add (frame);
        EXPECT_EQ (largestDifference (after, pictureOf (drawView (rebuilt))), 0) << tick;
        before = after;
    }
}

// Drawn only when it says the picture changes, tick by tick, as the panel draws it: a picture
// of nothing but alike columns stops asking, and the picture it keeps is the one that a view
// given the same history draws.
TEST_F (LiveViewOnPanel, ColumnsThatScrollIntoAPictureOfTheirLikesChangeNothing)
{
    constexpr int framesPerTick = 17;
    const auto width = picture.getWidth();
    struct Row { std::function<LiveFrame (int)> frame; int ticks; int ticksAskingAtTheEnd; const char* what; };
    const Row table[] {
        { [] (int) { return frameOf (0.0f, 0.0f); }, 300, 0, "silence" },
        { [] (int) { return frameOf (0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()); }, 300, 0, "silence without a gain" },
        { [] (int) { return frameOf (0.25f, 0.4f, 1.6f); }, 300, 0, "a steady tone" },
        { [] (int i) { return i < 400 ? drumFrame (i) : frameOf (0.0f, 0.0f); }, 300, 0, "drums, then silence" },
        { [] (int i) { return drumFrame (i); }, 300, 30, "drums" },
        { [] (int i) { return frameOf (0.0f, 0.0f, 1.0f, i % 500 == 0); }, 300, 30, "silence with an onset every second" },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.what);
        LiveView shown;
        std::vector<LiveFrame> history;
        auto screen = drawView (shown);
        int asking = 0;
        for (int tick = 0; tick < row.ticks; ++tick)
        {
            for (int i = 0; i < framesPerTick; ++i)
            {
                history.push_back (row.frame ((int) history.size()));
                shown.add (history.back());
            }
            const auto asks = shown.hasNewColumns();
            asking += tick >= row.ticks - 30 && asks ? 1 : 0;
            if (asks)
                screen = drawView (shown);
        }

        EXPECT_EQ (asking, row.ticksAskingAtTheEnd);
        EXPECT_EQ (largestDifference (pictureOf (screen), pictureOf (drawView (shown))), 0);
        LiveView rebuilt;
        for (const auto& frame : history)
            rebuilt.add (frame);
        EXPECT_EQ (largestDifference (pictureOf (screen), pictureOf (drawView (rebuilt))), 0);
        ASSERT_GT (row.ticks * framesPerTick, 2 * historyFrames + width);
    }
}

TEST_F (LiveViewOnPanel, AChangedPictureAreaOrPixelScaleRebuildsThePicture)
{
    for (int i = 0; i < historyFrames; ++i)
        view.add (drumFrame (i));

    struct Row { juce::Rectangle<float> bounds; float scale; bool rebuilds; const char* what; };
    const auto& b = responseDisplayBounds;
    const Row table[] {
        { b, 1.0f, false, "the same rectangle" },
        { b.withWidth (b.getWidth() + 40.0f), 1.0f, true, "wider" },
        { b.translated (1.0f, 0.0f), 1.0f, true, "moved by a pixel" },
        { b, 2.0f, true, "twice the pixel density" },
        { b, 2.0f, false, "the same again" },
    };

    draw();
    for (const auto& row : table)
    {
        const auto rebuildsBefore = view.getRebuildCount();
        const auto columnsBefore = view.getColumnsDrawn();
        auto image = blankPanelImage ((int) row.scale);
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (row.scale));
            view.draw (g, row.bounds, true, look);
        }

        EXPECT_EQ (view.getRebuildCount() - rebuildsBefore, row.rebuilds ? 1 : 0) << row.what;
        const auto physicalWidth = (int) std::ceil ((float) LiveView::pictureArea (row.bounds).getWidth() * row.scale);
        EXPECT_EQ (view.getColumnsDrawn() - columnsBefore, row.rebuilds ? physicalWidth : 0) << row.what;
    }
}

// Values the engine should never send still draw: as silence, as the edge of the gain's range,
// or as their nearest sensible value.
TEST_F (LiveViewOnPanel, NonFiniteAndZeroValuesDrawAsTheirSensibleLikes)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto infinity = std::numeric_limits<float>::infinity();
    const std::pair<LiveFrame, LiveFrame> alike[] {
        { frameOf (nan, nan), frameOf (0.0f, 0.0f) },
        { frameOf (-1.0f, -0.5f), frameOf (0.0f, 0.0f) },
        { frameOf (1.0e-9f, 1.0e-9f), frameOf (0.0f, 0.0f) },
        { frameOf (infinity, infinity), frameOf (1.0f, 1.0f) },
        { frameOf (0.5f, 0.5f, 0.0f), frameOf (0.5f, 0.5f, 1.0e-6f) },
        { frameOf (0.5f, 0.5f, -infinity), frameOf (0.5f, 0.5f, 1.0e-6f) },
        { frameOf (0.5f, 0.5f, infinity), frameOf (0.5f, 0.5f, 1.0e6f) },
    };

    for (const auto& [odd, sensible] : alike)
    {
        LiveView oddView, sensibleView;
        for (int i = 0; i < historyFrames; ++i)
        {
            oddView.add (odd);
            sensibleView.add (sensible);
        }
        EXPECT_EQ (largestDifference (pictureOf (drawView (oddView)), pictureOf (drawView (sensibleView))), 0)
            << odd.inputPeak << ", " << odd.outputPeak << ", " << odd.gain;
    }
}

// Powered off, the view is the power-off response display but for its title: no picture,
// legend or scales, and no columns drawn.
TEST_F (LiveViewOnPanel, PoweredOffItDrawsWhatTheResponseDisplayDrawsButTheTitle)
{
    for (int i = 0; i < historyFrames; ++i)
        view.add (frameOf (1.0f, 1.0f, 4.0f, true));
    auto live = draw (false);

    auto settings = defaultGraphSettings();
    settings[powerIndex] = 0.0f;
    ResponseDisplayCache response;
    auto responseImage = blankPanelImage();
    {
        juce::Graphics g (responseImage);
        response.draw (g, responseDisplayBounds, settings, look);
    }

    EXPECT_EQ (largestDifference (pictureOf (live), pictureOf (responseImage)), 0);
    EXPECT_EQ (view.getColumnsDrawn(), 0);

    const auto& d = responseDisplayBounds;
    const auto title = juce::Rectangle<float> (d.getX() + 0.02f * d.getWidth(), d.getY() + 0.004f * d.getHeight(),
                                               0.31f * d.getWidth(), 0.05f * d.getHeight()).toNearestInt();
    EXPECT_GT (largestDifference (live.getClippedImage (title), responseImage.getClippedImage (title)), 0x30);
    live.clear (title);
    responseImage.clear (title);
    EXPECT_EQ (largestDifference (live, responseImage), 0);
}
} // namespace
} // namespace vantrel::testing
