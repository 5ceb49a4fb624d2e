#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// Questions the pixel tests ask of a rendered image, over a rectangle of it.
namespace vantrel::testing
{
inline int countPixels (const juce::Image& image, juce::Rectangle<int> area,
                        const std::function<bool (juce::Colour)>& matches)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const auto clipped = area.getIntersection (image.getBounds());
    int count = 0;
    for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (int x = clipped.getX(); x < clipped.getRight(); ++x)
            count += matches (pixels.getPixelColour (x, y)) ? 1 : 0;
    return count;
}

// The largest of the red, green and blue components over the area.
inline int brightestComponent (const juce::Image& image, juce::Rectangle<int> area)
{
    int brightest = 0;
    countPixels (image, area, [&] (juce::Colour c)
    {
        brightest = std::max ({ brightest, (int) c.getRed(), (int) c.getGreen(), (int) c.getBlue() });
        return false;
    });
    return brightest;
}

inline bool isPurple (juce::Colour c) { return c.getBlue() > c.getGreen() + 60 && c.getRed() > c.getGreen(); }

// The largest difference of any component, alpha included, between two images of one size.
inline int largestDifference (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto ca = pa.getPixelColour (x, y), cb = pb.getPixelColour (x, y);
            largest = std::max ({ largest, std::abs ((int) ca.getAlpha() - (int) cb.getAlpha()),
                                  std::abs ((int) ca.getRed() - (int) cb.getRed()),
                                  std::abs ((int) ca.getGreen() - (int) cb.getGreen()),
                                  std::abs ((int) ca.getBlue() - (int) cb.getBlue()) });
        }
    return largest;
}
} // namespace vantrel::testing
