#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrel
{
// The product's logo, in the panel's light blue-grey; null if the embedded SVG cannot be read.
// Message thread.
std::unique_ptr<juce::Drawable> createLogoDrawable();
} // namespace vantrel
