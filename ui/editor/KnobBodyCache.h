#pragma once

#include "ui/display/ImageCache.h"

namespace vantrel
{
// Everything a knob body's pixels depend on, in the knob's own coordinates.
struct KnobBody
{
    juce::Point<float> centre;
    float radius = 0.0f;
    float shortSide = 0.0f;
    float brightness = 0.0f;

    bool operator== (const KnobBody& other) const noexcept;
};

// Knob bodies kept as images, one per distinct body: knobs of one size share an image,
// and a paint costs one image draw instead of four soft ellipses. A few sizes times the
// hover looks; a resize makes new bodies, so old ones are dropped. Owned by the knobs'
// look; message thread.
using KnobBodyCache = ImageCache<KnobBody, 8>;
} // namespace vantrel
