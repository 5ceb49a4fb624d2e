#pragma once

#include "DisplayLook.h"
#include "GraphSettings.h"

namespace vantrel
{
// Draws the "TRANSIENT RESPONSE" graph of `settings` into `bounds`, in the
// coordinates of `g`. The model and all paths are built afresh on each call, so
// the panel draws through ResponseDisplayCache. Message thread.
void renderResponseDisplay (juce::Graphics& g, juce::Rectangle<float> bounds,
                            const GraphSettings& settings, const DisplayLook& look);

// The display's frame, plot background and title, which every view of it draws first; with
// power off, all it shows.
void drawDisplayChrome (juce::Graphics& g, juce::Rectangle<float> bounds, const juce::String& title, bool powered,
                        const DisplayLook& look);

// One legend entry: a glowing colour bar and its name.
void drawLegendItem (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour,
                     const juce::String& text, const DisplayLook& look);

// A badge's value: the percent in the framework's general number format, "62.5%", "100%".
juce::String badgeValueText (float percent);
} // namespace vantrel
