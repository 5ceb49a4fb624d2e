#pragma once

#include "ui/display/ImageCache.h"

namespace vantrel
{
// The parts of the main panel that change only with its size, the physical pixel scale
// and the power state, kept as one opaque image keyed by whether the panel is powered:
// a paint then costs a plain copy instead of the gradients, plates and text. Its paint
// must cover every pixel of the area, as the image has no transparency. Owned by the
// panel; message thread.
using PanelBackdrop = ImageCache<bool, 1, juce::Image::RGB>;
} // namespace vantrel
