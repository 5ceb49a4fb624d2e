#include "UiTestHelpers.h"

namespace
{
using namespace vantrel::testing;

// Pixels in the accent colours' family: strongly saturated and not dark.
int countAccentPixels (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    auto count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto colour = pixels.getPixelColour (x, y);
            if (colour.getSaturation() > 0.45f && colour.getBrightness() > 0.45f)
                ++count;
        }
    return count;
}

struct PanelRendering : public PanelFixture
{
    juce::Image render() { return panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f); }
};

TEST_F (PanelRendering, PowerOffDrawsNoAccentColourAnywhere)
{
    tick (panel);
    EXPECT_GT (countAccentPixels (render()), 2000);

    processor.setParamValue ("power", 0.0f);
    tick (panel);
    EXPECT_EQ (countAccentPixels (render()), 0);
}

// The value arc is drawn only where the value lies: an empty knob has none of it.
TEST_F (PanelRendering, TheValueArcFollowsTheKnob)
{
    const auto knobArea = panel.getLayout().knobs[5];
    processor.setParamValue ("mix", 0.0f);
    tick (panel);
    const auto empty = countAccentPixels (render().getClippedImage (knobArea));

    processor.setParamValue ("mix", 100.0f);
    tick (panel);
    const auto full = countAccentPixels (render().getClippedImage (knobArea));

    EXPECT_GT (full, empty + 300);
}

// Fully covered glyph pixels carry the caption colour itself.
TEST_F (PanelRendering, CaptionsTakeTheirColourFromThePower)
{
    const auto brightestCaptionPixel = [this]
    {
        const auto image = render().getClippedImage (panel.getLayout().focusCaption.toNearestInt());
        auto brightest = juce::Colours::black;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > brightest.getBrightness())
                    brightest = image.getPixelAt (x, y);
        return brightest.getARGB();
    };

    EXPECT_EQ (brightestCaptionPixel(), 0xffdcdce4u);
    processor.setParamValue ("power", 0.0f);
    tick (panel);
    EXPECT_EQ (brightestCaptionPixel(), 0xff8a8a94u);
}
} // namespace
