#pragma once

#include "ui/display/DisplayLook.h"
#include "ui/display/GraphSettings.h"
#include "ui/display/LevelMeter.h"

// The 1000 x 645 panel of the worked layout example, as the display tests and
// benchmarks draw it: its rectangles, its look, and the parameters' defaults.
namespace vantrel::testing
{
inline constexpr int panelWidth = 1000;
inline constexpr int panelHeight = 645;
inline const juce::Rectangle<float> responseDisplayBounds { 189.1f, 100.4f, 562.5f, 369.1f };
inline const juce::Rectangle<float> inputMeterBounds { 796.6f, 390.5f, 67.8f, 199.5f };
inline const juce::Rectangle<float> outputMeterBounds { 882.9f, 390.5f, 67.8f, 199.5f };

// The panel's scaledFont: a fraction of the panel's height.
inline DisplayLook panelDisplayLook()
{
    DisplayLook look;
    look.shortSide = (float) std::min (panelWidth, panelHeight);
    look.scaledFont = [] (float heightFraction, int style)
    {
        return juce::Font (std::max (1.0f, heightFraction * (float) panelHeight), style);
    };
    return look;
}

inline MeterLook panelMeterLook (bool powered)
{
    return { (float) std::min (panelWidth, panelHeight), (float) panelHeight, powered };
}

// The snapshot of a freshly made processor.
inline GraphSettings defaultGraphSettings()
{
    return makeGraphSettings (defaultPlainValues());
}

// A panel-sized software image in the panel's darkest background colour, so that
// everything drawn on it is composited as on screen.
inline juce::Image blankPanelImage (int scale = 1)
{
    juce::Image image (juce::Image::ARGB, scale * panelWidth, scale * panelHeight, false, juce::SoftwareImageType());
    image.clear (image.getBounds(), juce::Colour (0xff090a12));
    return image;
}
} // namespace vantrel::testing
