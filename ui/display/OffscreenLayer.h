#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace vantrel
{
// Offscreen images of a rectangle of the panel, rendered at the screen's own pixel
// density so that a high-density display stays sharp, and drawn back in place.
// The rendering under ImageCache; message thread.

// The physical pixels per logical pixel of `g`, never below 1.
float pixelScaleOf (juce::Graphics& g);

// A cleared image of `area` at `scale`; `paint` draws into it in the panel's coordinates.
// An RGB image suits a `paint` that covers every pixel: drawing it back is a plain copy.
juce::Image renderOffscreen (juce::Rectangle<int> area, float scale, const std::function<void (juce::Graphics&)>& paint,
                             juce::Image::PixelFormat format = juce::Image::ARGB);

// Draws an image from renderOffscreen back onto `area`.
void drawOffscreen (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area, float scale);
} // namespace vantrel
