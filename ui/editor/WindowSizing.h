#pragma once

#include "state/AppInfo.h"
#include "state/StateDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The editor's window-size arithmetic as plain functions of a display's user area,
// so that it can be checked without a display. Message thread, or anywhere.
namespace vantrel
{
struct PixelSize
{
    int width = 0;
    int height = 0;

    bool operator== (const PixelSize& other) const noexcept { return width == other.width && height == other.height; }
};

struct WindowLimits
{
    int minWidth = 1;
    int minHeight = 1;
    int maxWidth = 1;
    int maxHeight = 1;
};

// The factor of a scale preset, 0 (50 %) to 4 (150 %); anything else scales by 1.
float scaleFactorOf (int scalePreset) noexcept;

// The default window for a preset: keeps the aspect ratio unless the display is too
// low, and never exceeds the user area.
PixelSize defaultWindowSize (const AppInfo& info, juce::Rectangle<int> userArea, int scalePreset) noexcept;

// The scale preset whose default window `size` is, give or take the pixel that keeping the
// aspect ratio may round away; -1 for a size between them.
int scalePresetOfSize (const AppInfo& info, juce::Rectangle<int> userArea, PixelSize size) noexcept;

// What the editor shows in a window that its host sized in answer to a request for
// `asked`: the asked size where the window has room for it, else the largest scale's
// default size that fits, else the window itself, so that no control is out of reach.
// `scalePreset` is the scale shown, -1 for a size between them.
struct ShownSize
{
    PixelSize size;
    int scalePreset = -1;
};

ShownSize sizeShownInHostWindow (const AppInfo& info, juce::Rectangle<int> userArea, PixelSize asked, PixelSize window) noexcept;

WindowLimits windowLimits (const AppInfo& info, juce::Rectangle<int> userArea) noexcept;

// A remembered size, width and height clamped separately: the aspect ratio is not re-imposed.
PixelSize restoredWindowSize (const WindowSize& saved, const WindowLimits& limits) noexcept;

// Sizes below the minimum are laid out but not remembered.
bool isRememberedSize (const AppInfo& info, int width, int height) noexcept;

int menuBarHeight (const AppInfo& info, int editorHeight) noexcept;

// The user area of the display that overlaps `screenBounds` most; a later display
// wins a tie, so a window not yet on screen takes the last one. Empty list: none.
std::optional<juce::Rectangle<int>> userAreaOverlapping (const juce::Array<juce::Displays::Display>& displays,
                                                         juce::Rectangle<int> screenBounds);
} // namespace vantrel
