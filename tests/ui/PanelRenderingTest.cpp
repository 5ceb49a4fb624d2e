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

// The value arc runs from the start of the range, or from 0 dB for the gains that go both
// ways, to the value: a knob at its origin shows next to none of it.
TEST_F (PanelRendering, TheValueArcRunsFromTheOriginToTheValue)
{
    const struct
    {
        const char* id;
        size_t knob;
        float origin;
        std::array<float, 2> elsewhere;
    } cases[] {
        { "mix", 5, 0.0f, { 50.0f, 100.0f } },
        { "output", 6, 0.0f, { -12.0f, 12.0f } },
        { "attack", 0, 0.0f, { -6.0f, 12.0f } },
    };

    const auto arcPixels = [this] (const char* id, size_t knob, float value)
    {
        processor.setParamValue (id, value);
        tick (panel);
        return countAccentPixels (render().getClippedImage (panel.getLayout().knobs[knob]));
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        const auto atOrigin = arcPixels (c.id, c.knob, c.origin);
        for (const auto value : c.elsewhere)
            EXPECT_GT (arcPixels (c.id, c.knob, value), atOrigin + 150) << value;
    }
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
