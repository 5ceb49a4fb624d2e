#pragma once

#include "state/PresettableProcessor.h"

namespace vantrel::render
{
// Applies the factory preset of exactly this name, else the user preset of exactly
// this name; any other name is refused with the valid ones, and changes nothing.
juce::Result applyPreset (PresettableProcessor& processor, const juce::String& presetName);

// The factory presets in menu order, then the user presets, under a heading each.
juce::String presetListText (const PresettableProcessor& processor);

// Fails with the reason when the user presets cannot be listed.
juce::Result checkUserPresetsListed (const PresettableProcessor& processor);
} // namespace vantrel::render
