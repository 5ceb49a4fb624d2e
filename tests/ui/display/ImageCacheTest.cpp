/*
 * Checks when a cache of rendered images renders again, what it keeps and what it puts on the
 * screen. The tests draw through the cache onto small transparent software images with a picture
 * whose colour and place depend on the settings, and read the cache's render count before and
 * after. Comparing the result with the same picture painted directly shows whether a kept image is
 * stale, shifted or wrongly scaled.
 */
#include "PixelProbe.h"

#include "ui/display/ImageCache.h"

#include <gtest/gtest.h>

namespace vantrel::testing
{
namespace
{
constexpr int side = 64;
// The area ends at 40, 32, well inside the 64-pixel image, so the moved and the taller variants
// are not cut off by its edge.
const juce::Rectangle<int> area { 10, 12, 30, 20 };

// A picture whose colour says which settings drew it, in a corner of its area, so that a
// stale or misplaced image shows.
void paintSettings (juce::Graphics& g, juce::Rectangle<int> paintedArea, int settings)
{
    // Each step of settings adds 0x10 to all three channels: 1 gives 0x1f3050 and 5 gives
    // 0x5f7090. Up to 11 no channel carries into the next, so the colours stay distinct.
    g.setColour (juce::Colour (0xff000000 | (juce::uint32) (0x0f2040 + 0x101010 * settings)));
    g.fillRect (paintedArea.withTrimmedLeft (3).withTrimmedTop (2).withTrimmedRight (5));
}

// The software image a paint at `scale` physical pixels per pixel leaves.
template <typename Paint>
juce::Image drawn (int scale, Paint&& paint)
{
    juce::Image image (juce::Image::ARGB, scale * side, scale * side, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale ((float) scale));
    paint (g);
    return image;
}

template <typename Cache>
int rendersOf (Cache& cache, juce::Rectangle<int> drawnArea, int settings, int scale = 1)
{
    // The count runs over the cache's whole life, so only the difference tells what this one draw
    // cost.
    const auto before = cache.getRenderCount();
    drawn (scale, [&] (juce::Graphics& g)
    {
        cache.draw (g, drawnArea, settings, [&] (juce::Graphics& image) { paintSettings (image, drawnArea, settings); });
    });
    return cache.getRenderCount() - before;
}

TEST (ImageCache, RendersAgainOnlyWhenTheAreaTheScaleOrTheSettingsChange)
{
    struct Row { juce::Rectangle<int> area; int settings; int scale; bool renders; const char* what; };
    const Row table[] {
        { area, 1, 1, false, "the same key" },
        { area.translated (1, 0), 1, 1, true, "moved by a pixel" },
        { area.withHeight (area.getHeight() + 1), 1, 1, true, "taller" },
        { area, 2, 1, true, "other settings" },
        { area, 1, 2, true, "twice the pixel density" },
    };

    ImageCache<int> cache;
    for (const auto& row : table)
    {
        // Draws the base key before every row, so that each row is compared with it and not with
        // the row above.
        rendersOf (cache, area, 1);
        EXPECT_EQ (rendersOf (cache, row.area, row.settings, row.scale), row.renders ? 1 : 0) << row.what;
    }
}

TEST (ImageCache, KeepsAsManyImagesAsItsCapacityAndDropsTheOldestFirst)
{
    struct Row { int settings; bool renders; };
    const Row sequence[] {
        { 1, true }, { 2, true }, { 3, true },
        { 1, false }, { 3, false }, { 2, false },
        { 4, true },
        { 2, false }, { 3, false }, { 4, false },
        { 1, true },
        { 3, false }, { 4, false }, { 1, false },
        { 2, true },
    };

    // With three places, settings 4 pushes out 1, then 1 pushes out 2, and 2 pushes out 3, which
    // leaves 4, 1 and 2. The draws between these steps show that the other images survived.
    ImageCache<int, 3> cache;
    for (size_t i = 0; i < std::size (sequence); ++i)
    {
        const auto& row = sequence[i];
        EXPECT_EQ (rendersOf (cache, area, row.settings), row.renders ? 1 : 0) << "step " << i << ", settings " << row.settings;
        EXPECT_TRUE (cache.holds (row.settings)) << "step " << i;
    }
    EXPECT_FALSE (cache.holds (3));
}

TEST (ImageCache, DrawsWhatItsPaintDrawsAtEachScaleFromTheFirstPaintOn)
{
    for (const auto scale : { 1, 2, 3 })
    {
        ImageCache<int> cache;
        const auto paint = [] (juce::Graphics& g) { paintSettings (g, area, 5); };
        const auto direct = drawn (scale, paint);
        // The first pass renders and the second must reuse that image; both have to match the
        // direct painting to the last bit, with one render in total.
        for (const auto* when : { "rendering", "from the kept image" })
        {
            const auto cached = drawn (scale, [&] (juce::Graphics& g) { EXPECT_TRUE (cache.draw (g, area, 5, paint)); });
            EXPECT_EQ (largestDifference (cached, direct), 0) << "scale " << scale << ", " << when;
        }
        EXPECT_EQ (cache.getRenderCount(), 1) << "scale " << scale;
    }
}

TEST (ImageCache, AnEmptyOrClippedOutAreaDrawsNothingAndKeepsTheImage)
{
    ImageCache<int> cache;
    rendersOf (cache, area, 1);

    const juce::Rectangle<int> outside { 0, 0, 8, 8 };
    const auto paintOther = [] (juce::Graphics& g) { g.fillAll (juce::Colours::white); };
    const auto image = drawn (1, [&] (juce::Graphics& g)
    {
        // The empty area comes first, while the clip is still the whole image, because the reduced
        // clip stays in force afterwards. Neither draw may run the white paint or give up the
        // image kept for settings 1.
        EXPECT_FALSE (cache.draw (g, area.withWidth (0), 2, paintOther));
        g.reduceClipRegion (outside);
        EXPECT_FALSE (cache.draw (g, area, 2, paintOther));
    });

    EXPECT_EQ (countPixels (image, image.getBounds(), [] (juce::Colour c) { return ! c.isTransparent(); }), 0);
    EXPECT_EQ (cache.getRenderCount(), 1);
    EXPECT_TRUE (cache.holds (1));
    EXPECT_FALSE (cache.holds (2));
}
} // namespace
} // namespace vantrel::testing
