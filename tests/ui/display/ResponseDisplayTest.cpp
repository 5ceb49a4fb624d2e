/*
 * Checks that painting the response display through a cache renders only when the inputs change,
 * and that the right pixels reach the panel. The fixture holds one look and one cache, and its
 * draw function paints a new blank panel through that cache, so render counts build up from draw
 * to draw inside a test while gtest gives each test a fresh fixture. Tests compare counts around a
 * paint, or hand the images to the pixel helpers. The logo and badge text tests bypass the cache
 * and call the drawing code directly.
 */
#include "DisplayFixtures.h"
#include "PixelProbe.h"

#include "ui/display/ResponseDisplay.h"
#include "ui/display/ResponseDisplayCache.h"
#include "ui/display/ResponseGeometry.h"

#include <gtest/gtest.h>

namespace vantrel::testing
{
namespace
{
// Soft edges that overlap on the cache's transparent image round differently from the
// same edges drawn onto the panel; a misplaced image would differ by far more.
constexpr int maxCompositingError = 12;

// A panel-sized image with the display drawn through one cache.
class CachedDisplay : public ::testing::Test
{
protected:
    juce::Image draw (const GraphSettings& settings, juce::Rectangle<float> bounds = responseDisplayBounds)
    {
        // A new panel for each draw, so the pixels come from this paint alone even when the cache
        // has nothing to render.
        auto image = blankPanelImage();
        juce::Graphics g (image);
        cache.draw (g, bounds, settings, look);
        return image;
    }

    const DisplayLook look = panelDisplayLook();
    ResponseDisplayCache cache;
};

TEST_F (CachedDisplay, RendersOnceForTheFirstPaintAndReusesTheImage)
{
    const auto settings = defaultGraphSettings();
    EXPECT_FALSE (cache.isValidFor (settings));

    const auto first = draw (settings);
    EXPECT_EQ (cache.getRenderCount(), 1);
    EXPECT_TRUE (cache.isValidFor (settings));

    // The second panel starts blank, so a draw that skipped the image along with the render would
    // show up as a difference below.
    const auto second = draw (settings);
    EXPECT_EQ (cache.getRenderCount(), 1);
    EXPECT_EQ (largestDifference (first, second), 0);
}

TEST_F (CachedDisplay, EveryFieldOfTheSnapshotTriggersARender)
{
    // Each value must differ from its default, if only by a step: attack goes from 5 to 6,
    // sensitivity from 60 to 61.
    const std::pair<ParameterIndex, float> changes[] {
        { attackIndex, 6.0f }, { sustainIndex, 0.0f }, { sensitivityIndex, 61.0f },
        { punchIndex, 31.0f }, { clipIndex, 26.0f }, { mixIndex, 99.0f },
        { focusIndex, 2.0f }, { modeIndex, 0.0f }, { powerIndex, 0.0f },
    };

    const auto base = defaultGraphSettings();
    draw (base);

    for (const auto& [field, value] : changes)
    {
        auto changed = base;
        changed[field] = value;
        // A row equal to the defaults would demand a render for no change, so the test stops here
        // instead.
        ASSERT_NE (changed, base);
        EXPECT_FALSE (cache.isValidFor (changed));

        const auto before = cache.getRenderCount();
        draw (changed);
        EXPECT_EQ (cache.getRenderCount(), before + 1) << "value " << value;
        EXPECT_TRUE (cache.isValidFor (changed));
        // The cache holds one snapshot at a time: accepting the changed one means giving up the
        // base.
        EXPECT_FALSE (cache.isValidFor (base));

        // Puts the base snapshot back, so the next row again differs from the cached one in a
        // single field.
        draw (base);
    }
}

TEST_F (CachedDisplay, RendersAgainOnlyWhenTheIntegerRectangleChanges)
{
    struct Row { juce::Rectangle<float> bounds; bool renders; const char* what; };
    const auto& b = responseDisplayBounds;
    // The 0.05 shift only counts as no move while the fixture's bounds stay clear of a pixel
    // boundary; new bounds could turn that row's result around.
    const Row table[] {
        { b, false, "the same rectangle" },
        { b.translated (0.05f, 0.05f), false, "a shift within the same whole pixels" },
        { b.translated (1.0f, 0.0f), true, "moved by a pixel" },
        { b.withWidth (b.getWidth() + 2.0f), true, "wider" },
        { b.withHeight (b.getHeight() - 2.0f), true, "lower" },
    };

    const auto settings = defaultGraphSettings();
    for (const auto& row : table)
    {
        // Returns the cache to the standard rectangle before counting, so each row is compared
        // with that rectangle and not with the row before it.
        draw (settings);
        const auto before = cache.getRenderCount();
        draw (settings, row.bounds);
        EXPECT_EQ (cache.getRenderCount() - before, row.renders ? 1 : 0) << row.what;
    }
}

TEST_F (CachedDisplay, EmptyOrClippedOutDisplayDrawsNothingAndKeepsTheCache)
{
    const auto settings = defaultGraphSettings();
    draw (settings);
    // With the cached settings a count of 1 could simply mean reuse. Changed settings would need a
    // render, so an unchanged count shows that draw gave up before rendering.
    auto other = settings;
    other[attackIndex] = -4.0f;

    const auto empty = draw (other, responseDisplayBounds.withWidth (0.0f));
    EXPECT_EQ (largestDifference (empty, blankPanelImage()), 0);

    auto clippedOut = blankPanelImage();
    {
        juce::Graphics g (clippedOut);
        // Relies on the display lying wholly outside the panel's top left 100 by 100 pixels.
        g.reduceClipRegion (0, 0, 100, 100);
        cache.draw (g, responseDisplayBounds, other, look);
    }
    EXPECT_EQ (largestDifference (clippedOut, blankPanelImage()), 0);

    EXPECT_EQ (cache.getRenderCount(), 1);
    EXPECT_TRUE (cache.isValidFor (settings));
}

TEST_F (CachedDisplay, CachedImageLandsWhereADirectRenderWould)
{
    const auto settings = defaultGraphSettings();
    const auto cached = draw (settings);

    auto direct = blankPanelImage();
    {
        juce::Graphics g (direct);
        renderResponseDisplay (g, responseDisplayBounds, settings, look);
    }

    // The limit applies to each component separately, on the scale of 0 to 255.
    EXPECT_LE (largestDifference (cached, direct), maxCompositingError);
}

TEST_F (CachedDisplay, RendersAtTheContextsPixelDensity)
{
    const auto settings = defaultGraphSettings();
    // The image factor and the transform must agree: paint code keeps using panel coordinates
    // while each unit covers two pixels.
    const auto drawDoubled = [&] (const std::function<void (juce::Graphics&)>& paint)
    {
        auto image = blankPanelImage (2);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        paint (g);
        return image;
    };

    // A cached image rendered at single density would be stretched here and lose its sharp edges,
    // which the comparison with the direct render picks up.
    const auto cached = drawDoubled ([&] (juce::Graphics& g) { cache.draw (g, responseDisplayBounds, settings, look); });
    const auto direct = drawDoubled ([&] (juce::Graphics& g) { renderResponseDisplay (g, responseDisplayBounds, settings, look); });
    EXPECT_EQ (cache.getRenderCount(), 1);
    EXPECT_LE (largestDifference (cached, direct), maxCompositingError);

    // Settings and bounds are the same as before and only the scale drops from 2 to 1, so this
    // render shows that the density is part of the cache's key.
    draw (settings);
    EXPECT_EQ (cache.getRenderCount(), 2);
}

// Inclusive limits for the brightest component in the title: 192 to 214 when on, 96 to 132 when
// off. The ranges do not overlap, so neither state can pass as the other.
struct PowerRow
{
    bool powered;
    int titleBrightestLow, titleBrightestHigh;
};

// TEST_P needs both bases: the fixture brings in ::testing::Test, the interface brings GetParam.
class PowerRendering : public CachedDisplay, public ::testing::WithParamInterface<PowerRow>
{
};

// Power off leaves frame, background and a dimmed title: no grid, curves, logo text, legend or badges.
TEST_P (PowerRendering, ShowsTheGraphOnlyWhenPowered)
{
    const auto row = GetParam();
    auto settings = defaultGraphSettings();
    settings[powerIndex] = row.powered ? 1.0f : 0.0f;
    const auto image = draw (settings);

    const auto& d = responseDisplayBounds;
    const auto plot = layoutResponsePlot (d);
    const auto title = juce::Rectangle<float> (d.getX() + 0.02f * d.getWidth(), d.getY() + 0.004f * d.getHeight(),
                                               0.31f * d.getWidth(), 0.05f * d.getHeight())
                           .withTrimmedTop (3.0f).toNearestInt();
    // Taking 3 off the height as well as adding it to the top keeps the bottom edge at 0.09 of the
    // display height.
    const auto legend = juce::Rectangle<float> (d.getX() + 0.4f * d.getWidth(), d.getY() + 3.0f,
                                                0.38f * d.getWidth(), 0.09f * d.getHeight() - 3.0f).toNearestInt();
    // The inset keeps whatever is drawn along the plot's edge out of the sample.
    const auto plotInside = plot.area.reduced (4.0f).toNearestInt();

    const auto titleBrightest = brightestComponent (image, title);
    EXPECT_GE (titleBrightest, row.titleBrightestLow);
    EXPECT_LE (titleBrightest, row.titleBrightestHigh);

    // The plot's own background is never brighter than 0x18.
    EXPECT_EQ (brightestComponent (image, plotInside) > 0x20, row.powered);
    // Comparing the condition with the power flag tests both ways: on needs at least one component
    // above the limit, off allows none.
    EXPECT_EQ (brightestComponent (image, legend) > 0x40, row.powered);
}

INSTANTIATE_TEST_SUITE_P (PoweredAndNot, PowerRendering,
                          ::testing::Values (PowerRow { true, 0xc0, 0xd6 }, PowerRow { false, 0x60, 0x84 }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.powered ? "On" : "Off"); });

TEST_F (CachedDisplay, MixDecidesWhetherTheShapedCurveAndItsRegionsShow)
{
    const auto plot = layoutResponsePlot (responseDisplayBounds);
    // Cutting at the baseline and insetting by 2 pixels leaves out purple drawn below or along the
    // edges.
    const auto abovePlotBaseline = plot.area.withBottom (plot.baseline).reduced (2.0f).toNearestInt();

    for (const auto mix : { 0.0f, 50.0f, 100.0f })
    {
        auto settings = defaultGraphSettings();
        settings[mixIndex] = mix;
        const auto image = draw (settings);
        // The margin of 100 pixels lets a few blended pixels pass at mix 0, while a shaped curve
        // with its regions has to exceed it.
        EXPECT_EQ (countPixels (image, abovePlotBaseline, isPurple) > 100, mix > 0.0f) << "mix " << mix;
    }
}

TEST (ResponseDisplayLogo, IsAFaintWatermarkOnlyWhenPowered)
{
    // The look keeps only a pointer to this drawable, so it must outlive the renders below. A
    // filled square has no gaps for the sampled pixel to fall into.
    juce::DrawablePath logo;
    juce::Path square;
    square.addRectangle (0.0f, 0.0f, 100.0f, 100.0f);
    logo.setPath (square);
    logo.setFill (juce::Colours::white);

    const auto centreBrightness = [&] (bool withLogo, bool powered)
    {
        auto look = panelDisplayLook();
        look.logo = withLogo ? &logo : nullptr;
        auto settings = defaultGraphSettings();
        settings[powerIndex] = powered ? 1.0f : 0.0f;

        auto image = blankPanelImage();
        juce::Graphics g (image);
        renderResponseDisplay (g, responseDisplayBounds, settings, look);
        // Near the plot's centre, between grid lines and far above the curves' tails there.
        const auto plot = layoutResponsePlot (responseDisplayBounds);
        const auto centre = juce::Point<float> (plot.area.getCentreX() + 20.5f, plot.baseline - 1.25f * plot.unit).roundToInt();
        return (int) image.getPixelAt (centre.x, centre.y).getGreen();
    };

    // Both renders differ only in the logo, so the subtraction isolates it. Over a background of
    // 10, white at 0.03 adds about 7 and 0.016 of the rest about 4, so some 11 is expected.
    const auto watermark = centreBrightness (true, true) - centreBrightness (false, true);
    EXPECT_GE (watermark, 4);   // white at 0.03 and 0.016 over a background near 0x0a
    EXPECT_LE (watermark, 14);
    EXPECT_EQ (centreBrightness (true, false), centreBrightness (false, false));
}

TEST (BadgeValueText, UsesTheGeneralNumberFormat)
{
    // 33.3f is stored as roughly 33.2999992, so that row also checks that the text is rounded to a
    // few digits.
    const std::pair<float, const char*> table[] {
        { 0.0f, "0%" }, { 100.0f, "100%" }, { 62.5f, "62.5%" }, { 33.3f, "33.3%" }, { 0.01f, "0.01%" },
    };
    for (const auto& [percent, text] : table)
        EXPECT_EQ (badgeValueText (percent), text);
}
} // namespace
} // namespace vantrel::testing
