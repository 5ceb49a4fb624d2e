#pragma once

#include <juce_graphics/juce_graphics.h>

// A font for text the panel's typeface may lack characters of, such as a preset name in
// Chinese, Japanese or Korean: JUCE 7 draws a missing character as an empty box. Where the
// typeface has every character it is the font itself; else a system typeface with all of
// them, which fontconfig chooses, at the same height and style. Message thread only.
namespace vantrel
{
juce::Font fontCovering (const juce::Font& font, const juce::String& text);
} // namespace vantrel
