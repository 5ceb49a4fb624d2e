#pragma once

#include "DisplayLook.h"
#include "ImageCache.h"

#include "engine/LiveFrames.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace vantrel
{
// The display's "LIVE" view: the last historySeconds of the signal path's frames as a
// picture that scrolls from the right, input and output levels in dBFS with the shaper's
// gain over them, and a tinted band where Compare was on. The picture is kept as an opaque
// image, the newest part of a strip twice its width: a tick's question or a draw appends the
// columns that new frames completed, each drawn once, and a draw shows the picture that ends
// with them, so a timer tick costs a few columns and one image copy, and the strip's columns
// move back to its start only once in every picture's width of them. The frame history is
// allocated once, at construction. Message thread.
class LiveView
{
public:
    static constexpr double historySeconds = 3.0;
    static constexpr double frameSeconds = 0.002; // one LiveFrame per 2 ms

    LiveView();

    // Appends a frame to the history of the last historySeconds. Never allocates.
    void add (const LiveFrame& frame) noexcept;

    // Draws the whole view into `bounds`, the display's rectangle in the coordinates of `g`
    // (the one renderResponseDisplay takes): its frame, plot, "LIVE" title, legend, scales
    // and the picture. Powered off, it draws what the power-off response display draws,
    // with "LIVE" for its title. An empty rectangle draws nothing.
    void draw (juce::Graphics& g, juce::Rectangle<float> bounds, bool powered, const DisplayLook& look);

    // The part of `bounds` that new frames change: the picture, inside the plot's rounded
    // corners, which a tick repaints when hasNewColumns().
    static juce::Rectangle<int> pictureArea (juce::Rectangle<float> bounds);

    // Whether frames completed columns since the last draw that change the picture: columns
    // that scroll into a picture of nothing but their likes, as silence does, change none.
    // Once there is a picture, the columns are drawn into it here, each once, so that a draw
    // after it costs only the image copy.
    // A draw powered off draws no columns: they stay new until a powered draw.
    bool hasNewColumns() noexcept;

    // For tests and diagnostics: the columns drawn in all, and the full rebuilds of the picture.
    int getColumnsDrawn() const noexcept { return columnsDrawn; }
    int getRebuildCount() const noexcept { return rebuildCount; }

private:
    // What the picture's columns are drawn with, in the picture's physical pixels.
    struct Strokes
    {
        float gainLine = 1.0f;
        float outputEdge = 1.0f;
        float onsetTick = 1.0f;
    };

    // What one column shows, from the frames it covers.
    struct Column
    {
        float input = 0.0f;  // levels as fractions of the picture's height
        float output = 0.0f;
        float gainDb = 0.0f; // the mean over the frames with a gain
        int gains = 0;       // how many frames have one
        bool onset = false;
        bool compared = false; // the matched dry input was heard in any of its frames
    };

    // What the unchanging layer is drawn from besides its integer area and pixel scale.
    struct Chrome
    {
        juce::Rectangle<float> bounds;
        bool powered = false;

        bool operator== (const Chrome& other) const noexcept;
    };

    void rebuild (juce::Rectangle<float> bounds, float scale, const DisplayLook& look);
    void drawNewestColumns();
    // Joined to `leftGainY`, the gain row of the column on its left.
    void drawColumn (const juce::Image::BitmapData& pixels, int x, const Column& column, float leftGainY);
    Column summarise (std::int64_t column) const noexcept;
    // The gain line's row in the picture; NaN for a column without a gain.
    float gainRowOf (const Column& column) const noexcept;

    std::vector<LiveFrame> frames;
    std::int64_t frameCount = 0;

    juce::Image strip;
    int pictureWidth = 0; // in the strip's pixels
    int stripEnd = 0;     // where the picture ends in the strip: after its newest column
    juce::Image emptyColumn;
    juce::Rectangle<int> pictureBounds;
    float pictureScale = 0.0f;
    Strokes strokes;
    std::vector<juce::PixelARGB> outputFill; // a colour for each row
    std::int64_t completedColumns = 0; // as of the last draw, counted from the first frame
    float previousGainY = std::numeric_limits<float>::quiet_NaN(); // the picture's last column's
    std::int64_t runStart = 0; // the oldest column of the newest run of columns of equal pixels

    // Powered and not, so that the power switch renders nothing.
    ImageCache<Chrome, 2> chrome;
    int columnsDrawn = 0;
    int rebuildCount = 0;

    JUCE_LEAK_DETECTOR (LiveView)
};
} // namespace vantrel
