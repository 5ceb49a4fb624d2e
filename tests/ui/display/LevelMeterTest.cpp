/*
 * Checks the level meter from its rules to its pixels: which segments light at a level, their
 * colours and layout, and the painter that draws a whole meter. The second half checks a cache
 * that keeps the meter's layer as an image and must match that painter closely. There, show takes
 * the level and returns the region that changed, and draw then paints the level last shown, so
 * show has to come first.
 */
#include "DisplayFixtures.h"
#include "PixelProbe.h"

#include "engine/MeterLevels.h"
#include "ui/display/LevelMeter.h"

#include <gtest/gtest.h>

namespace vantrel::testing
{
namespace
{
// Asks the lighting rule about each segment in turn, so the result is a count and does not tell
// which segments are lit.
int litSegments (int segmentCount, float level)
{
    int lit = 0;
    for (int i = 0; i < segmentCount; ++i)
        lit += isSegmentLit (i, segmentCount, level) ? 1 : 0;
    return lit;
}

// Segment i lights from (i + 1) / count - 0.08 upwards. With 4 segments the first one needs 0.25 -
// 0.08 = 0.17, which 0.169 misses and 0.171 reaches; with 20 the second needs 0.1 - 0.08 = 0.02.
TEST (LevelMeter, SegmentsLightEightHundredthsEarly)
{
    struct Row { int segmentCount; float level; int lit; };
    const Row table[] {
        { 8, 0.0f, 0 },
        { 8, 0.044f, 0 },
        { 8, 0.046f, 1 },        // 1/8 - 0.08 = 0.045
        { 8, 0.5f, 4 },          // 4/8 - 0.08 <= 0.5 < 5/8 - 0.08
        { 8, 0.544f, 4 },
        { 8, 0.546f, 5 },
        { 8, 0.9199f, 7 },
        { 8, 0.92f, 8 },         // 1 - 0.08 lights the top segment
        { 8, 1.0f, 8 },
        { 4, 0.169f, 0 },
        { 4, 0.171f, 1 },
        { 4, 0.92f, 4 },
        { 20, 0.0f, 0 },         // 1/20 - 0.08 is below zero, yet silence lights nothing
        { 20, 0.001f, 1 },
        { 20, 0.021f, 2 },
    };

    for (const auto& row : table)
        EXPECT_EQ (litSegments (row.segmentCount, row.level), row.lit) << row.segmentCount << " segments, level " << row.level;
}

// The position q is the segment's centre as a fraction of the column, (index + 0.5) / 8. The
// powered rows take the outermost segments of each colour band, so a band limit moved past a
// neighbouring segment shows up here.
TEST (LevelMeter, ColoursFollowTheSegmentsPlaceAndPower)
{
    struct Row { int index; bool powered; juce::uint32 argb; };
    const Row table[] {
        { 0, true, 0xff7e48d6 }, { 3, true, 0xff7e48d6 },   // q 0.0625, 0.4375
        { 4, true, 0xffb869ff }, { 6, true, 0xffb869ff },   // q 0.5625, 0.8125
        { 7, true, 0xffe2c2ff },                            // q 0.9375
        { 0, false, 0xff585866 }, { 7, false, 0xff585866 },
    };

    for (const auto& row : table)
        EXPECT_EQ (segmentColour (segmentPosition (row.index, 8), row.powered).getARGB(), row.argb)
            << "segment " << row.index << (row.powered ? ", powered" : ", off");
}

TEST (LevelMeter, PanelMeterHasEightSegmentsStackedInItsColumn)
{
    const auto layout = layoutMeter (inputMeterBounds, (float) panelHeight);
    EXPECT_EQ (layout.segmentCount, 8);
    EXPECT_NEAR (layout.labelStrip.getHeight(), 0.11f * inputMeterBounds.getHeight(), 1.0e-4f);
    EXPECT_NEAR (layout.body.getX(), inputMeterBounds.getX() + 0.18f * inputMeterBounds.getWidth(), 1.0e-4f);
    EXPECT_TRUE (layout.body.contains (layout.column));

    // Segment 0 is the lowest and the index grows upwards, so the top of the last segment has to
    // meet the top of the column. The wider tolerance allows for float rounding over the stacked
    // heights and gaps.
    EXPECT_FLOAT_EQ (layout.segment (0).getBottom(), layout.column.getBottom());
    EXPECT_NEAR (layout.segment (layout.segmentCount - 1).getY(), layout.column.getY(), 1.0e-3f);
    for (int i = 1; i < layout.segmentCount; ++i)
        EXPECT_NEAR (layout.segment (i - 1).getY() - layout.segment (i).getBottom(), layout.gap, 1.0e-3f) << "segment " << i;
}

// The segment count is the number of whole pitches that fit in the column, a pitch being 0.028 of
// the panel's height, but at least four: 4.99 pitches give 4 and 5.01 give 5.
TEST (LevelMeter, ShortColumnStillShowsFourSegments)
{
    const auto columnHeight = layoutMeter (inputMeterBounds, (float) panelHeight).column.getHeight();
    // Solves for the panel height at which the column holds the wanted number of pitches. This
    // works only while the column's own height does not depend on the panel height.
    const auto panelHeightFor = [&] (float pitches) { return columnHeight / (0.028f * pitches); };

    struct Row { float pitches; int segmentCount; };
    for (const auto& row : { Row { 0.5f, 4 }, Row { 4.99f, 4 }, Row { 5.01f, 5 }, Row { 12.5f, 12 } })
        EXPECT_EQ (layoutMeter (inputMeterBounds, panelHeightFor (row.pitches)).segmentCount, row.segmentCount)
            << row.pitches << " pitches";

    // Four pitches of 18.06 pixels cannot fit in a meter 6 pixels high, so the segments shrink,
    // but not below one pixel. The empty meter on a panel of height zero has a pitch of zero and
    // must still get its four.
    const auto tiny = layoutMeter ({ 0.0f, 0.0f, 10.0f, 6.0f }, (float) panelHeight);
    EXPECT_EQ (tiny.segmentCount, 4);
    EXPECT_GE (tiny.segmentHeight, 1.0f);
    EXPECT_EQ (layoutMeter ({}, 0.0f).segmentCount, 4);
}

// The values tell a mean from a maximum: 0.2 and 0.6 must read 0.4, not 0.6, and 1 and 0 must read
// 0.5.
TEST (LevelMeter, ShowsTheMeanOfEachChannelPair)
{
    MeterLevels levels;
    levels.inputLevelLeft = 0.2f;
    levels.inputLevelRight = 0.6f;
    levels.outputLevelLeft = 1.0f;
    levels.outputLevelRight = 0.0f;

    const auto readings = readMeterLevels (levels);
    EXPECT_FLOAT_EQ (readings.input, 0.4f);
    EXPECT_FLOAT_EQ (readings.output, 0.5f);
}

// One drawn meter and the number of segments expected in full colour, which is 0 with the power
// off at whatever level.
struct MeterPixelRow
{
    bool powered;
    float level;
    int litSegments;
};

class MeterPixels : public ::testing::TestWithParam<MeterPixelRow>
{
};

// Counted on the image: a segment is lit when its centre shows its full colour.
TEST_P (MeterPixels, LightsSegmentsOnlyWhenPowered)
{
    const auto row = GetParam();
    auto image = blankPanelImage();
    {
        juce::Graphics g (image);
        drawSingleMeter (g, inputMeterBounds, row.level, "IN", panelMeterLook (row.powered));
    }

    const auto layout = layoutMeter (inputMeterBounds, (float) panelHeight);
    int lit = 0;
    for (int i = 0; i < layout.segmentCount; ++i)
    {
        const auto centre = layout.segment (i).getCentre().roundToInt();
        const auto colour = image.getPixelAt (centre.x, centre.y);
        // The blue channel separates the two states: the lit colours have 0xd6 or 0xff there, and
        // the grey of a meter without power only 0x66, even before it is dimmed.
        lit += colour.getAlpha() == 0xff && colour.getBlue() > 0xc0 ? 1 : 0;
    }
    EXPECT_EQ (lit, row.litSegments);

    // The label: 0xe4e4ec when powered, 0x868692 when not.
    const auto brightest = brightestComponent (image, layout.labelStrip.toNearestInt());
    // The powered label reaches 0xec and the unpowered one no more than 0x92, so this bound lies
    // between them. The lower bound that follows holds for both and fails if no label is drawn.
    EXPECT_EQ (brightest > 0x92, row.powered);
    EXPECT_GE (brightest, 0x70);
}

INSTANTIATE_TEST_SUITE_P (Levels, MeterPixels,
                          ::testing::Values (MeterPixelRow { true, 0.0f, 0 }, MeterPixelRow { true, 0.5f, 4 },
                                             MeterPixelRow { true, 1.0f, 8 }, MeterPixelRow { false, 1.0f, 0 },
                                             MeterPixelRow { false, 0.5f, 0 }),
                          [] (const auto& testInfo)
                          {
                              // GoogleTest accepts only letters, digits and underscores in these
                              // names, so the level is written as a whole percentage: 0.5 with the
                              // power on becomes OnAtLevel50.
                              return std::string (testInfo.param.powered ? "On" : "Off") + "AtLevel"
                                   + std::to_string (juce::roundToInt (100.0f * testInfo.param.level));
                          });

TEST (LevelMeter, PowerOffDrawsEverySegmentInDimGreyWhateverTheLevel)
{
    const auto drawOff = [] (float level)
    {
        auto image = blankPanelImage();
        juce::Graphics g (image);
        drawSingleMeter (g, inputMeterBounds, level, "IN", panelMeterLook (false));
        return image;
    };

    const auto full = drawOff (1.0f);
    EXPECT_EQ (largestDifference (full, drawOff (0.0f)), 0);
    EXPECT_EQ (largestDifference (full, drawOff (0.5f)), 0);

    // 0x585866 at alpha 0x2e over the dark body: a faint, neutral grey.
    const auto layout = layoutMeter (inputMeterBounds, (float) panelHeight);
    // At alpha 0x2e, or 46 of 255, the grey's red of 88 adds about 16; the body beneath supplies
    // the rest of the 27. Blue leads red by only 14 in the grey itself, about 2.5 after dimming,
    // so most of the expected 13 comes from the body's tint.
    for (int i = 0; i < layout.segmentCount; ++i)
    {
        const auto centre = layout.segment (i).getCentre().roundToInt();
        const auto grey = full.getPixelAt (centre.x, centre.y);
        EXPECT_NEAR ((int) grey.getRed(), 27, 5) << "segment " << i;
        EXPECT_NEAR ((int) grey.getGreen(), (int) grey.getRed(), 3) << "segment " << i;
        EXPECT_NEAR ((int) grey.getBlue() - (int) grey.getRed(), 13, 6) << "segment " << i;
    }
}
} // namespace
} // namespace vantrel::testing

namespace vantrel::testing
{
namespace
{
// Every call starts from a fresh background image, so two results differ only by what their paint
// functions drew.
juce::Image drawnMeter (const std::function<void (juce::Graphics&)>& paint)
{
    auto image = blankPanelImage();
    juce::Graphics g (image);
    paint (g);
    return image;
}

// Drops the region that show returns, because these callers paint the whole meter and not just its
// changed rows.
void showAndDraw (LevelMeterCache& cache, juce::Graphics& g, juce::Rectangle<float> area, float level,
                  const char* label, const MeterLook& look)
{
    cache.show (area, level, look);
    cache.draw (g, area, label, look);
}

TEST (LevelMeterCache, DrawsWhatThePainterDrawsAtEveryLevel)
{
    // Soft edges composited on the cache's transparent image round a little differently.
    constexpr int maxCompositingError = 12;
    LevelMeterCache cache;

    for (const auto powered : { true, false })
        for (const auto level : { 0.0f, 0.3f, 0.5f, 0.92f, 1.0f })
        {
            const auto look = panelMeterLook (powered);
            const auto cached = drawnMeter ([&] (juce::Graphics& g) { showAndDraw (cache, g, outputMeterBounds, level, "OUT", look); });
            const auto direct = drawnMeter ([&] (juce::Graphics& g) { drawSingleMeter (g, outputMeterBounds, level, "OUT", look); });
            EXPECT_LE (largestDifference (cached, direct), maxCompositingError) << (powered ? "on" : "off") << ", level " << level;
        }

    // Ten draws, but one render for each power state: the level is not part of what the layer
    // depends on, and the lit segments are added when drawing.
    EXPECT_EQ (cache.getRenderCount(), 2);
}

TEST (LevelMeterCache, RendersItsLayerAgainOnlyWhenAreaLabelOrLookChange)
{
    struct Row { juce::Rectangle<float> area; const char* label; MeterLook look; bool renders; const char* what; };
    const auto look = panelMeterLook (true);
    auto otherLook = look;
    // At 500 instead of 645 the pitch falls from 18.06 to 14 pixels, so the layer would no longer
    // fit the meter even though its rectangle is the same.
    otherLook.panelHeight = 500.0f;
    const Row table[] {
        { inputMeterBounds, "IN", look, false, "the same meter" },
        { inputMeterBounds.translated (0.25f, 0.0f), "IN", look, true, "moved by a quarter pixel" },
        { inputMeterBounds, "OUT", look, true, "another label" },
        { inputMeterBounds, "IN", panelMeterLook (false), true, "power off" },
        { inputMeterBounds, "IN", otherLook, true, "another panel height" },
    };

    LevelMeterCache cache;
    for (const auto& row : table)
    {
        // Brings the cache back to the base meter before every row, so each row differs from the
        // last drawn state in one respect.
        drawnMeter ([&] (juce::Graphics& g) { showAndDraw (cache, g, inputMeterBounds, 0.7f, "IN", look); });
        const auto before = cache.getRenderCount();
        drawnMeter ([&] (juce::Graphics& g) { showAndDraw (cache, g, row.area, 0.7f, row.label, row.look); });
        EXPECT_EQ (cache.getRenderCount() - before, row.renders ? 1 : 0) << row.what;
    }

    // An empty area must leave the background untouched, even at full level.
    const auto empty = drawnMeter ([&] (juce::Graphics& g) { showAndDraw (cache, g, {}, 1.0f, "IN", look); });
    EXPECT_EQ (largestDifference (empty, blankPanelImage()), 0);
}

// What a tick asks to repaint is where the meter's pixels changed: nothing while the same
// segments stay lit, and otherwise the rows of those that lit or went dark, which, painted
// over the previous picture, leave what a full paint of the new level draws.
TEST (LevelMeterCache, ShowingALevelRepaintsOnlyTheSegmentsThatChanged)
{
    // The changed segments run from firstChanged up to but not including endChanged; equal numbers
    // mean none. From 0.5 to 0.3 the lit count falls from 4 to 3, as the fourth segment needs
    // 0.42, so only index 3 changes. At 0.51 the fifth, which needs 0.545, is still dark.
    struct Row { float from, to; bool powered; int firstChanged, endChanged; const char* what; };
    const Row table[] {
        { 0.0f, 0.0f, true, 0, 0, "silence" },
        { 0.5f, 0.51f, true, 0, 0, "a steady level" },
        { 0.0f, 0.5f, true, 0, 4, "a hit from silence" },
        { 0.5f, 0.3f, true, 3, 4, "a fall by one segment" },
        { 0.3f, 1.0f, true, 3, 8, "a rise to the top" },
        { 1.0f, 0.0f, true, 0, 8, "back to silence" },
        { 0.0f, 1.0f, false, 0, 0, "a hit while powered off" },
    };

    const auto layout = layoutMeter (inputMeterBounds, (float) panelHeight);
    for (const auto& row : table)
    {
        SCOPED_TRACE (row.what);
        const auto look = panelMeterLook (row.powered);
        LevelMeterCache cache;
        auto screen = drawnMeter ([&] (juce::Graphics& g) { showAndDraw (cache, g, inputMeterBounds, row.from, "IN", look); });

        const auto changed = cache.show (inputMeterBounds, row.to, look);
        for (int i = 0; i < layout.segmentCount; ++i)
        {
            const auto expected = i >= row.firstChanged && i < row.endChanged;
            // A changed segment must be covered whole, with its bounds rounded outwards. For an
            // unchanged one this check would pass even if the region covered part of it, so the
            // next check also requires its centre to lie outside.
            EXPECT_EQ (changed.contains (litSegmentBounds (layout.segment (i)).getSmallestIntegerContainer()), expected) << "segment " << i;
            EXPECT_EQ (changed.contains (layout.segment (i).getCentre().toInt()), expected) << "segment " << i;
        }

        {
            // As the panel repaints it: its background first.
            juce::Graphics g (screen);
            // Only the reported region is painted over the old picture. If show left out a row
            // that changed, its old pixels would stay on the screen and the comparison with a full
            // paint would find them.
            g.reduceClipRegion (changed);
            g.drawImageAt (blankPanelImage(), 0, 0);
            cache.draw (g, inputMeterBounds, "IN", look);
        }
        const auto full = drawnMeter ([&] (juce::Graphics& g) { cache.draw (g, inputMeterBounds, "IN", look); });
        EXPECT_EQ (largestDifference (screen, full), 0);
    }
}
} // namespace
} // namespace vantrel::testing
