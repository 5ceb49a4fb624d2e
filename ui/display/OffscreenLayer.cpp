#include "OffscreenLayer.h"

#include <cmath>

namespace vantrel
{
float pixelScaleOf (juce::Graphics& g)
{
    return std::max (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
}

juce::Image renderOffscreen (juce::Rectangle<int> area, float scale, const std::function<void (juce::Graphics&)>& paint,
                             juce::Image::PixelFormat format)
{
    juce::Image image (format,
                       (int) std::ceil ((float) area.getWidth() * scale),
                       (int) std::ceil ((float) area.getHeight() * scale),
                       true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()).scaled (scale));
    paint (g);
    return image;
}

void drawOffscreen (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area, float scale)
{
    // At one pixel per pixel a plain copy, the cheapest draw the renderer has, of the visible
    // part only: the renderer would build its edge table for the whole image otherwise.
    if (scale == 1.0f)
    {
        const auto visible = area.getIntersection (g.getClipBounds());
        if (! visible.isEmpty())
            g.drawImageAt (image.getClippedImage (visible - area.getPosition()), visible.getX(), visible.getY());
        return;
    }

    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale)
                                       .translated ((float) area.getX(), (float) area.getY()));
}
} // namespace vantrel
