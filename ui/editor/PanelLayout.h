#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where everything on the main panel goes, as a plain function of the panel's size
// so that the layout can be checked without components. Message thread, or anywhere.
namespace vantrel
{
// Knobs in the order attack, sustain, sensitivity, punch, clip, mix, output.
inline constexpr size_t numKnobs = 7;

struct PanelLayout
{
    juce::Rectangle<float> header, leftColumn, centreTop, knobRow, rightColumn;
    // The header above its underline: the logo, the title and the subtitle are centred on it.
    juce::Rectangle<float> headerLine;
    // On the header's line, between the subtitle and the listen caption: shown while HQ is on.
    juce::Rectangle<int> qualityBadge;
    juce::Rectangle<float> responseDisplayBounds;
    std::array<juce::Rectangle<float>, 3> leftCells;
    std::array<juce::Rectangle<float>, 4> rowCells;
    std::array<juce::Rectangle<int>, numKnobs> knobs;
    // Indexed by parameter value: focus LOW, FULL, HIGH (stacked HIGH on top); mode TIGHT, PUNCH, SMOOTH.
    std::array<juce::Rectangle<int>, 3> focusToggles, modeToggles;
    juce::Rectangle<float> focusCaption, modeCaption;
    juce::Rectangle<float> inputMeterBounds, outputMeterBounds;
    juce::Rectangle<int> powerButton;
    // Beside the power button: what is heard, one segment per choice, left to right; its caption before it.
    std::array<juce::Rectangle<int>, 4> listenSegments;
    juce::Rectangle<float> listenCaption;
    // In the display's title band, at its right: the response and the live view.
    std::array<juce::Rectangle<int>, 2> viewTabs;
};

PanelLayout layoutPanel (float width, float height);
} // namespace vantrel
