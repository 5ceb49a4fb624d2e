#pragma once

#include "ImageCache.h"

namespace vantrel
{
struct MeterLevels;

// The IN and OUT segment meters of the main panel: layout and lighting as pure
// functions, and the painter the panel calls for each meter from its paint.
// Stateless; message thread.

// What a meter takes from the panel that draws it.
struct MeterLook
{
    float shortSide = 0.0f;    // min (panel width, panel height)
    float panelHeight = 0.0f;
    bool powered = true;

    bool operator== (const MeterLook& other) const noexcept;
};

// One meter's label strip, body and segment column, from its area and the panel's height.
struct MeterLayout
{
    juce::Rectangle<float> labelStrip;
    juce::Rectangle<float> body;
    juce::Rectangle<float> column;
    int segmentCount = 4;
    float gap = 0.0f;
    float segmentHeight = 1.0f;

    // Segment 0 is the bottom one.
    juce::Rectangle<float> segment (int index) const noexcept;
};

MeterLayout layoutMeter (juce::Rectangle<float> area, float panelHeight) noexcept;

// A segment's place in the column, 0..1 from the bottom, which decides its colour.
float segmentPosition (int index, int segmentCount) noexcept;

// Segments light a little early, so that a full-scale level lights the top one.
bool isSegmentLit (int index, int segmentCount, float level) noexcept;

juce::Colour segmentColour (float position, bool powered) noexcept;

// The levels the two meters show: the mean of each channel pair.
struct MeterReadings
{
    float input = 0.0f;
    float output = 0.0f;
};

MeterReadings readMeterLevels (const MeterLevels& levels) noexcept;

// Draws one meter with its label ("IN" or "OUT") into `area`; `level` is 0 (empty) to 1 (full).
void drawSingleMeter (juce::Graphics& g, juce::Rectangle<float> area, float level,
                      const juce::String& label, const MeterLook& look);

// The same picture in two layers: what does not move with the level (label, body,
// the dim segments), then the lit segments with their glow.
void drawMeterBase (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& label, const MeterLook& look);
void drawLitSegments (juce::Graphics& g, juce::Rectangle<float> area, float level, const MeterLook& look);

// The rectangle a lit segment's drawing reaches: the segment and its glow.
juce::Rectangle<float> litSegmentBounds (juce::Rectangle<float> segment) noexcept;

// How many segments, from the bottom, `level` lights; none powered off.
int litSegmentCount (const MeterLayout& layout, float level, bool powered) noexcept;

// One meter as drawSingleMeter draws it, at the level it was last shown, with its unchanging
// layer kept as an image. A tick that changes no segment's state repaints nothing, and one
// that does repaints only the rows of the segments that changed: one copy of the image there
// and the lit segments those rows reach. The image is rendered again when the area, the look,
// the label or the context's pixel scale change. The panel owns one per meter. Message thread.
class LevelMeterCache
{
public:
    // Takes `level` (0 to 1) for the paints that follow, and returns the part of `area` whose
    // pixels that changes: empty while the same segments stay lit.
    juce::Rectangle<int> show (juce::Rectangle<float> area, float level, const MeterLook& look);

    // Draws the meter at the level last shown (none lit until the first show).
    void draw (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& label, const MeterLook& look);

    // How many times the unchanging layer has been rendered, for tests and diagnostics.
    int getRenderCount() const noexcept { return base.getRenderCount(); }

private:
    // What the unchanging layer is drawn from besides its integer area and pixel scale.
    struct Base
    {
        juce::Rectangle<float> area;
        juce::String label;
        MeterLook look;

        bool operator== (const Base& other) const noexcept;
    };

    ImageCache<Base> base;
    float shownLevel = 0.0f;

    JUCE_LEAK_DETECTOR (LevelMeterCache)
};
} // namespace vantrel
