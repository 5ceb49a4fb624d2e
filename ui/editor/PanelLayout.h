#pragma once

#include "PanelPlaces.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// Where everything on the main panel goes, as a plain function of the panel's size
// so that the layout can be checked without components. Message thread, or anywhere.
namespace vantrel
{
// A caption between hairlines over keys, one per choice, indexed by choice: a stack or a row.
struct KeyStack
{
    juce::Rectangle<float> caption;
    std::vector<juce::Rectangle<int>> keys;
};

struct PanelLayout
{
    juce::Rectangle<float> header, leftColumn, centreTop, knobRow, rightColumn;
    // The header above its underline: the logo, the title and the subtitle are centred on it.
    juce::Rectangle<float> headerLine;
    // On the header's line, between the subtitle and the listen caption: shown while HQ is on.
    juce::Rectangle<int> qualityBadge;
    juce::Rectangle<float> responseDisplayBounds;
    std::array<juce::Rectangle<float>, countPlaced (PanelPlace::leftColumn)> leftCells;
    std::array<juce::Rectangle<float>, countPlaced (PanelPlace::knobRow)> rowCells;
    // In the order of knobParameters().
    std::array<juce::Rectangle<int>, numKnobs> knobs;
    // The right column's, top to bottom as placed.
    std::array<KeyStack, countPlaced (PanelPlace::rightColumn)> keyStacks;
    // Under the stacks, top to bottom as placed; each row's keys left to right.
    std::array<KeyStack, countPlaced (PanelPlace::rightRows)> keyRows;
    juce::Rectangle<float> inputMeterBounds, outputMeterBounds;
    juce::Rectangle<int> powerButton;
    // Right of the power button, on its centre line, a key as high as the header's segments.
    juce::Rectangle<int> compareButton;
    // Beside the power button: the header's choice, one segment per choice, left to right; its caption before it.
    std::vector<juce::Rectangle<int>> headerSegments;
    juce::Rectangle<float> headerCaption;
    // In the display's title band, at its right: the response and the live view.
    std::array<juce::Rectangle<int>, viewTabTable.size()> viewTabs;
};

PanelLayout layoutPanel (float width, float height);
} // namespace vantrel
